/*
 * Builds the three ranking lists (week totals, one mode's week best, tournament) on a live scene
 * and checks what the nodes of each row show. A test first writes its data into the manager
 * singletons, then AddList() hangs the list on the scene and creates its table, and Row() fetches
 * a cell by index to inspect its nodes. Data changed after that shows only once Reload() has
 * refilled the rows. The week and mode lists borrow raw pointers to their entries, so the fixture
 * owns the friends it hands out. Taps are judged by the popups they leave in the queue.
 */
#include <gtest/gtest.h>

#include <initializer_list>
#include <memory>
#include <string>
#include <vector>

#include "Engine/graphics/Sprite.h"
#include "Engine/graphics/Texture.h"
#include "Engine/lists/TableView.h"
#include "Engine/platform/Application.h"
#include "Engine/runtime/Director.h"
#include "Engine/text/BitmapFontLabel.h"
#include "Engine/text/SystemFontLabel.h"
#include "Framework/CGameScene.h"
#include "Framework/CPopupCBLayer.h"
#include "Framework/CSceneManager.h"
#include "Framework/CSingleton.h"
#include "Framework/CSpriteManager.h"
#include "Framework/CTextManager.h"
#include "Scenes/MenuScene/CRequestFacebook_PopupDelegate.h"
#include "Scenes/MenuScene/Tables/CModeRankTableLayer.h"
#include "Scenes/MenuScene/Tables/CModeRankTableLayerCell.h"
#include "Scenes/MenuScene/Tables/CRankTableLayer.h"
#include "Scenes/MenuScene/Tables/CRankTableLayerCell.h"
#include "Scenes/MenuScene/Tables/CTourTableLayer.h"
#include "Scenes/MenuScene/Tables/CTourTableLayerCell.h"
#include "Services/CSocialManager.h"
#include "Services/CTourManager.h"
#include "Services/CUserDataManager.h"
#include "scenes/support/ScreenTest.h"

namespace {

using engine::Color3;
using engine::Point;
using engine::Size;
using Info = CUserDataManager::stUserInfo;

constexpr Color3 kOwnRow{177, 95, 255};
// Rows are counted from one here, so indexes 0, 2 and 4 take the odd colour and 1 and 3 the even
// one. The player's own row takes its own colour whatever its index.
constexpr Color3 kOddRow{217, 241, 255};
constexpr Color3 kEvenRow{166, 219, 255};
constexpr Color3 kInviteRow{255, 235, 87};
// Name colours: white on the player's row, blue on the others.
constexpr Color3 kWhite{255, 255, 255};
constexpr Color3 kBlue{0, 102, 204};

// Every owner builds its ranking like this.
const Point kPosition{14, 112};
// The window is 250 high and a row 50, so five whole rows fit. A test that needs the sixth has to
// scroll first.
const Size kView{293, 250};
const Size kRow{293, 50};

// Looking the text up by id keeps the expectations independent of its wording.
std::string Text(const int id)
{
    return CSingleton<CTextManager>::GetSingleton()->GetText(id);
}

// A null node counts as not shown, so a row kind that lacks a node and one that hides it look the
// same here. Tests that care about the difference compare with nullptr.
bool Shown(const engine::Node* node)
{
    return node != nullptr && node->isVisible();
}

// Shown() comes first because it also guards against a null medal before the frame is compared.
// The sprite frames must be loaded, which SetUp() does.
bool MedalIs(const stRankRowNodes& row, const int spriteId)
{
    return Shown(row.m_pMedal) && row.m_pMedal->isFrameDisplayed(
                                      CSingleton<CSpriteManager>::GetSingleton()->GetSpriteFrame(spriteId));
}

// The application a phone or tablet would be, for the photo's scale.
class PlatformApplication : public engine::Application
{
public:
    bool applicationDidFinishLaunching() override { return true; }
    void applicationDidEnterBackground() override {}
    void applicationWillEnterForeground() override {}
};

class RankTablesTest : public screens_test::ScreenTest
{
protected:
    // The scene has to be entered before a test calls AddList(), which attaches to the current
    // scene. The "Menu" frames are loaded because MedalIs() looks the medals up among the sprite
    // frames.
    void SetUp() override
    {
        ScreenTest::SetUp();
        EnterScene(CSceneManager::eSCENE_ID_LOGO);
        CSingleton<CSpriteManager>::GetSingleton()->CreateSpriteFrames("Menu", false);
        Social().m_nSocialType = eSOCIAL_TYPE_FACEBOOK;  // no back-end: no friend has a photo
        User().m_MyInfo.strFBID = "me";
        User().m_MyInfo.strName = "Me";
        // The tournament tests recognise the player by this server id, as in the entry "700"; the
        // other rankings hold a pointer to m_MyInfo itself.
        User().m_MyInfo.strDBID = "700";
        // The list holds borrowed pointers in a singleton that outlives the fixture, so each test
        // starts by dropping them.
        User().m_listRank.clear();
    }

    static CUserDataManager& User() { return *CSingleton<CUserDataManager>::GetSingleton(); }
    static CSocialManager& Social() { return *CSingleton<CSocialManager>::GetSingleton(); }

    // A friend kept by the test; the rank list borrows it as it borrows the manager's records.
    Info* Friend(const std::string& id, const std::string& name, const int rank, const int total)
    {
        // Each record is allocated separately so that its address stays valid when the vector
        // grows; the scrolling test adds 97 friends while earlier pointers are already in use.
        m_friends.push_back(std::make_unique<Info>());
        Info* const info = m_friends.back().get();
        info->strFBID = id;
        info->strName = name;
        info->nRank = rank;
        info->nTotal = total;
        return info;
    }

    // The count is the number of rows, not of entries. Tests pass one more than the entries to get
    // the invite row, or to prove that a surplus row stays invisible.
    template <typename Layer>
    Layer* AddList(Layer* const list, const unsigned int count)
    {
        CurrentScene()->addChild(list, 50);
        list->CreateTableView(count, kPosition, kView, kRow, engine::ScrollDirection::Vertical);
        return list;
    }

    // Both casts are unchecked: the table must be the list's first child, and Cell must be the
    // cell class of that list. The row should be in the window when it is asked for.
    template <typename Cell>
    static Cell* Row(const CGameTableLayer& list, const unsigned int index)
    {
        const auto* table = static_cast<const engine::TableView*>(list.childAt(0));
        return static_cast<Cell*>(table->cellAtIndex(index));
    }

    // The design point in the middle of row `index` of a list at the top of its window.
    static Point RowCentre(const unsigned int index) { return {14 + 146.5f, 112 + 250 - 25 - 50.0f * index}; }

    // A scene without a popup layer counts as an empty queue, so this can be called before
    // anything was asked.
    static std::size_t QueuedPopups()
    {
        const CPopupCBLayer* const popup = Popup();
        return popup != nullptr ? popup->m_listPopup.size() : 0;
    }

    // Null when the scene has no child with the popup tag or the child is of another class.
    // Callers that dereference it first assert that a popup is queued.
    static CPopupCBLayer* Popup()
    {
        return dynamic_cast<CPopupCBLayer*>(CurrentScene()->childByTag(CGameScene::eLAYER_TAG_POPUP));
    }

    // Owns the records the rank list points to, so they stay alive until the test body has ended.
    std::vector<std::unique_ptr<Info>> m_friends;
};

}  // namespace

// Three entries with the player second at 1200, then the row that invites friends.
TEST_F(RankTablesTest, LoggedInRowsShowOwnOddEvenAndInviteRows)
{
    User().m_MyInfo.nRank = 2;
    User().m_MyInfo.nTotal = 1200;
    User().m_MyInfo.nLevel = 12;
    // The third entry has rank 1 but a total of -1. Without a score the rank must turn into a dash
    // and the medal must go, although the rank alone would earn one.
    User().m_listRank = {Friend("a", "Ann", 1, 3000), &User().m_MyInfo, Friend("c", "Cid", 1, -1)};
    CRankTableLayer* const list = AddList(CRankTableLayer::create(), 4);

    struct Case
    {
        unsigned int index;
        Color3 background;
        Color3 name;
        int medalSprite;  // 0 none
        const char* rank;
        const char* score;  // null: the no-score text shows instead
    };
    const Case cases[] = {
        {0, kOddRow, kBlue, 33, " 1", "3,000"},
        {1, kOwnRow, kWhite, 34, " 2", "1,200"},
        {2, kOddRow, kBlue, 0, " -", nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.index);
        const CRankTableLayerCell* const cell = Row<CRankTableLayerCell>(*list, c.index);
        ASSERT_NE(cell, nullptr);
        const stRankRowNodes& row = cell->Nodes();
        EXPECT_TRUE(cell->isVisible());
        EXPECT_EQ(cell->tag(), static_cast<int>(c.index));
        EXPECT_EQ(row.m_pBackground->color(), c.background);
        EXPECT_EQ(row.m_pNameLabel->color(), c.name);
        EXPECT_EQ(row.m_pRankLabel->string(), c.rank);
        EXPECT_EQ(Shown(row.m_pMedal), c.medalSprite != 0);
        if (c.medalSprite != 0) {
            EXPECT_TRUE(MedalIs(row, c.medalSprite));
        }
        EXPECT_EQ(Shown(row.m_pScoreLabel), c.score != nullptr);
        EXPECT_EQ(Shown(row.m_pNoScoreLabel), c.score == nullptr);
        if (c.score != nullptr) {
            EXPECT_EQ(row.m_pScoreLabel->string(), c.score);
        } else {
            EXPECT_EQ(row.m_pNoScoreLabel->string(), Text(25));
        }
        EXPECT_TRUE(Shown(row.m_pLevelLabel));
        EXPECT_FALSE(Shown(row.m_pInviteLabel));
        // Without a back-end there is no photo: the photo hides, its frame stays.
        EXPECT_FALSE(Shown(row.m_pPhoto));
        EXPECT_TRUE(Shown(row.m_pPhotoFrame));
    }
    EXPECT_EQ(Row<CRankTableLayerCell>(*list, 1)->Nodes().m_pLevelLabel->string(), "Lv.12");
    EXPECT_EQ(Row<CRankTableLayerCell>(*list, 0)->Nodes().m_pNameLabel->string(), "Ann");

    // Index 3 is one past the three entries, which makes it the invite row.
    const stRankRowNodes& invite = Row<CRankTableLayerCell>(*list, 3)->Nodes();
    EXPECT_EQ(invite.m_pBackground->color(), kInviteRow);
    EXPECT_TRUE(Shown(invite.m_pInviteLabel));
    EXPECT_EQ(invite.m_pInviteLabel->string(), Text(89));
    EXPECT_EQ(invite.m_pInviteLabel->color(), kWhite);
    for (const engine::Node* hidden : std::initializer_list<const engine::Node*>{
             invite.m_pRankLabel, invite.m_pMedal, invite.m_pNameLabel, invite.m_pLevelLabel,
             invite.m_pScoreLabel, invite.m_pNoScoreLabel, invite.m_pPhoto, invite.m_pPhotoFrame}) {
        EXPECT_FALSE(Shown(hidden));
    }

    // No row of a logged-in player reacts, the invite row included.
    for (unsigned int i = 0; i < 4; ++i) {
        Tap(RowCentre(i));
    }
    // A row that reacted would have queued a popup, so an empty queue shows that none of the four
    // taps did anything.
    EXPECT_EQ(QueuedPopups(), 0u);
}

// One entry is rewritten for each case, so the same row also has to lose the medal or the text of
// the case before.
TEST_F(RankTablesTest, RankLabelsArePaddedToTwoAndMedalsOnlyForOneToThree)
{
    Info* const entry = Friend("x", "Xan", 1, 500);
    User().m_listRank = {entry};
    CRankTableLayer* const list = AddList(CRankTableLayer::create(), 2);
    struct Case
    {
        int rank;
        int total;
        const char* label;
        int medalSprite;
    };
    // Padding only widens: 7 becomes " 7", 12 and -1 already fill two places, and 123 is not cut.
    // A total of 0 is still a score, so rank 3 keeps its medal, while a total of -1 gives the dash
    // and no medal even at rank 1.
    const Case cases[] = {
        {1, 500, " 1", 33},   {3, 0, " 3", 35},  {7, 500, " 7", 0},  {12, 500, "12", 0},
        {123, 500, "123", 0}, {0, 500, " 0", 0}, {-1, 500, "-1", 0}, {1, -1, " -", 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.rank);
        entry->nRank = c.rank;
        entry->nTotal = c.total;
        // The list points at this very entry, so changing it in place and reloading is enough. The
        // row is fetched after the reload because the index may then be served by another cell.
        list->Reload();
        const stRankRowNodes& row = Row<CRankTableLayerCell>(*list, 0)->Nodes();
        EXPECT_EQ(row.m_pRankLabel->string(), c.label);
        EXPECT_EQ(Shown(row.m_pMedal), c.medalSprite != 0);
        if (c.medalSprite != 0) {
            EXPECT_TRUE(MedalIs(row, c.medalSprite));
        }
    }
}

// The null entry keeps its index instead of closing the gap, so the invite row still comes at
// index 2, after both entries.
TEST_F(RankTablesTest, NullRankEntryGivesAnInvisibleRowInItsPlace)
{
    User().m_listRank = {Friend("a", "Ann", 1, 10), nullptr};
    CRankTableLayer* const list = AddList(CRankTableLayer::create(), 3);
    EXPECT_TRUE(Row<CRankTableLayerCell>(*list, 0)->isVisible());
    EXPECT_FALSE(Row<CRankTableLayerCell>(*list, 1)->isVisible());
    EXPECT_TRUE(Shown(Row<CRankTableLayerCell>(*list, 2)->Nodes().m_pInviteLabel));
}

// The rank list is empty here: a guest's first row is filled from m_MyInfo alone and the second is
// the log-in prompt. The third row is asked for only to show that a surplus one is invisible.
TEST_F(RankTablesTest, GuestRowsShowThePlayerAndTheLogInPromptAndOnlyThePromptAsks)
{
    Social().m_nSocialType = eSOCIAL_TYPE_GUEST;
    User().m_MyInfo.nLevel = 4;
    User().m_MyInfo.nTotal = -1;
    CRankTableLayer* const list = AddList(CRankTableLayer::create(), 3);

    const stRankRowNodes& own = Row<CRankTableLayerCell>(*list, 0)->Nodes();
    EXPECT_EQ(own.m_pBackground->color(), kOwnRow);
    EXPECT_TRUE(Shown(own.m_pLevelLabel));
    EXPECT_EQ(own.m_pLevelLabel->string(), "Lv.4");
    EXPECT_FLOAT_EQ(own.m_pLevelLabel->scale(), 0.4f);
    EXPECT_FLOAT_EQ(own.m_pLevelLabel->position().x, 90.0f);
    EXPECT_TRUE(Shown(own.m_pNoScoreLabel));
    EXPECT_FLOAT_EQ(own.m_pNoScoreLabel->position().x, 130.0f);
    EXPECT_FALSE(Shown(own.m_pScoreLabel));
    EXPECT_TRUE(Shown(own.m_pPhotoFrame));
    EXPECT_FLOAT_EQ(own.m_pPhotoFrame->position().x, 50.0f);
    EXPECT_FLOAT_EQ(own.m_pPhoto->position().x, 50.0f);
    const engine::Texture* const placeholder = Social().GetPhotoTexture("");
    // The expectation follows from the texture the manager returns: a null or empty one must hide
    // the photo, another one must show it.
    EXPECT_EQ(Shown(own.m_pPhoto), placeholder != nullptr && !placeholder->isEmpty());
    for (const engine::Node* hidden : std::initializer_list<const engine::Node*>{
             own.m_pRankLabel, own.m_pMedal, own.m_pNameLabel, own.m_pInviteLabel}) {
        EXPECT_FALSE(Shown(hidden));
    }

    const stRankRowNodes& prompt = Row<CRankTableLayerCell>(*list, 1)->Nodes();
    EXPECT_EQ(prompt.m_pBackground->color(), kEvenRow);
    EXPECT_TRUE(Shown(prompt.m_pInviteLabel));
    EXPECT_EQ(prompt.m_pInviteLabel->string(), Text(98));
    EXPECT_EQ(prompt.m_pInviteLabel->color(), kWhite);
    EXPECT_FLOAT_EQ(prompt.m_pInviteLabel->position().x, 146.5f);
    EXPECT_FLOAT_EQ(prompt.m_pInviteLabel->anchorPoint().x, 0.5f);
    EXPECT_FALSE(Shown(prompt.m_pPhotoFrame));
    EXPECT_FALSE(Row<CRankTableLayerCell>(*list, 2)->isVisible());

    // A week total shows in thousands at x 130.
    User().m_MyInfo.nTotal = 45600;
    // The row was filled while the total was -1, so the new total needs a reload, and the nodes
    // are fetched again afterwards.
    list->Reload();
    const stRankRowNodes& scored = Row<CRankTableLayerCell>(*list, 0)->Nodes();
    EXPECT_TRUE(Shown(scored.m_pScoreLabel));
    EXPECT_EQ(scored.m_pScoreLabel->string(), "45,600");
    EXPECT_FLOAT_EQ(scored.m_pScoreLabel->position().x, 130.0f);
    EXPECT_FALSE(Shown(scored.m_pNoScoreLabel));

    // The rows that must stay silent are tapped first, so the single popup counted later can only
    // come from the prompt at index 1.
    Tap(RowCentre(0));
    Tap(RowCentre(2));
    EXPECT_EQ(QueuedPopups(), 0u);
    Tap(RowCentre(1));
    // This has to stop the test on failure, because front() on an empty queue is undefined.
    ASSERT_EQ(QueuedPopups(), 1u);
    const CPopupCBLayer::stPopupInfo& asked = *Popup()->m_listPopup.front();
    EXPECT_EQ(asked.nType, CSceneManager::ePOPUP_TYPE_OK_CANCEL);
    EXPECT_EQ(asked.strText, Text(94));
    // Its OK is the shared answer: log in with the network.
    EXPECT_NE(dynamic_cast<const CRequestFacebook_PopupDelegate*>(asked.pDelegate), nullptr);
    // The handler is called directly instead of tapping the button. The references into the queue
    // are read before this point, since answering may remove the entry.
    Popup()->_btOK(nullptr, engine::ControlEvent::TouchUpInside);
    EXPECT_EQ(User().m_nFacebookLogin, 1);
    EXPECT_EQ(CSingleton<CSceneManager>::GetSingleton()->m_nCurSceneID, CSceneManager::eSCENE_ID_LOGIN);
}

// Column 1 shows nItemWeekBestScore and column 2 nBombWeekBestScore; column 3 matches neither, so
// both rows fall back to the no-score text. Both week totals are 0, so a row that used the total
// by mistake would not match the expected values.
TEST_F(RankTablesTest, ModeRankingShowsTheScoreColumnsWeekBest)
{
    Info* const first = Friend("a", "Ann", 1, 0);
    first->nItemWeekBestScore = 2500;
    first->nBombWeekBestScore = 900;
    Info* const second = Friend("b", "Bo", 2, 0);
    second->nItemWeekBestScore = -1;
    second->nBombWeekBestScore = 40;
    User().m_listRank = {first, second};
    struct Case
    {
        int column;
        const char* firstScore;   // null: text 25
        const char* secondScore;  // null: text 25
    };
    const Case cases[] = {{1, "2,500", nullptr}, {2, "900", "40"}, {3, nullptr, nullptr}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.column);
        CModeRankTableLayer* const list = CModeRankTableLayer::create();
        // The column is set before the table is created, because the rows are read afterwards
        // without a reload.
        list->m_nScoreColumn = c.column;
        AddList(list, 3);
        const char* const want[] = {c.firstScore, c.secondScore};
        for (unsigned int i = 0; i < 2; ++i) {
            const stRankRowNodes& row = Row<CModeRankTableLayerCell>(*list, i)->Nodes();
            EXPECT_EQ(Shown(row.m_pScoreLabel), want[i] != nullptr);
            EXPECT_EQ(Shown(row.m_pNoScoreLabel), want[i] == nullptr);
            if (want[i] != nullptr) {
                EXPECT_EQ(row.m_pScoreLabel->string(), want[i]);
            } else {
                EXPECT_EQ(row.m_pRankLabel->string(), " -");
            }
            EXPECT_EQ(Shown(row.m_pMedal), want[i] != nullptr);
            // This row kind has no invite label at all, so the pointer itself is compared rather
            // than its visibility.
            EXPECT_EQ(row.m_pInviteLabel, nullptr);
        }
        EXPECT_FALSE(Row<CModeRankTableLayerCell>(*list, 2)->isVisible());
        // Each case adds a list of its own, so the old one has to leave the scene first.
        list->removeFromParent();
    }
}

// Entries carry only a server id. It is matched against the friends' and the player's strDBID to
// find a name, and an entry that matches nobody keeps its place as an invisible row.
TEST_F(RankTablesTest, TournamentRowsNameFriendsAndThePlayerOnly)
{
    Info ann;
    ann.strFBID = "a";
    ann.strDBID = "11";
    ann.strName = "Ann";
    User().AddPlayFriendInfo(ann);
    // Sets the id on the stored record itself, so the matching does not depend on what
    // AddPlayFriendInfo() takes over.
    User().GetPlayFriendInfoAtFBID("a")->strDBID = "11";
    CTourManager& tour = *CSingleton<CTourManager>::GetSingleton();
    tour.m_vecBestScoreInfo.clear();
    const auto entry = [&tour](const std::string& id, const int rank, const int total) {
        auto info = std::make_unique<CTourManager::stTourBestScoreInfo>();
        info->strID = id;
        info->nRank = rank;
        info->nTotal = total;
        tour.m_vecBestScoreInfo.push_back(std::move(info));
    };
    entry("11", 1, 800);  // a friend
    entry("700", 2, -5);  // the player, a negative total
    entry("99", 3, 10);   // a friend who left
    entry("11", 0, -1);   // never ranked, no score
    entry("11", -1, 30);  // a negative rank
    CTourTableLayer* const list = AddList(CTourTableLayer::create(), 6);

    struct Case
    {
        unsigned int index;
        bool visible;
        const char* name;
        Color3 background;
        const char* rank;
        const char* total;  // null: text 25
        int medalSprite;
    };
    // Only -1 means no score, so -5 is printed, yet a negative total earns no medal even at rank
    // 2. A rank of 0 leaves the label blank, while -1 is printed as it is. The invisible row 2
    // still counts for the colours: row 3 is even and row 4 odd.
    const Case cases[] = {
        {0, true, "Ann", kOddRow, " 1", "800", 33}, {1, true, "Me", kOwnRow, " 2", "-5", 0},
        {2, false, "", kWhite, "", nullptr, 0},     {3, true, "Ann", kEvenRow, "", nullptr, 0},
        {4, true, "Ann", kOddRow, "-1", "30", 0},   {5, false, "", kWhite, "", nullptr, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.index);
        if (c.index == 5) {
            // The sixth row lies below the window.
            auto* const table = static_cast<engine::TableView*>(list->childAt(0));
            // Six rows are 300 high in a window of 250, and the largest offset shows the end of
            // the list. This case stays last because scrolling moves the first row out of the
            // window.
            table->setContentOffset(Point(0, table->maxContentOffset().y));
        }
        const CTourTableLayerCell* const cell = Row<CTourTableLayerCell>(*list, c.index);
        ASSERT_NE(cell, nullptr);
        EXPECT_EQ(cell->isVisible(), c.visible);
        if (!c.visible) {
            continue;
        }
        const stRankRowNodes& row = cell->Nodes();
        EXPECT_EQ(row.m_pNameLabel->string(), c.name);
        EXPECT_EQ(row.m_pBackground->color(), c.background);
        EXPECT_EQ(row.m_pRankLabel->string(), c.rank);
        EXPECT_EQ(Shown(row.m_pScoreLabel), c.total != nullptr);
        EXPECT_EQ(Shown(row.m_pNoScoreLabel), c.total == nullptr);
        if (c.total != nullptr) {
            EXPECT_EQ(row.m_pScoreLabel->string(), c.total);
        }
        EXPECT_EQ(Shown(row.m_pMedal), c.medalSprite != 0);
        if (c.medalSprite != 0) {
            EXPECT_TRUE(MedalIs(row, c.medalSprite));
        }
        EXPECT_EQ(row.m_pLevelLabel, nullptr);
        EXPECT_FLOAT_EQ(row.m_pNameLabel->position().x, 130.0f);
        EXPECT_FLOAT_EQ(row.m_pScoreLabel->scale(), 0.65f);
    }
}

// An entry of nobody known must never become the player, whatever "no server id" looks like.
TEST_F(RankTablesTest, TournamentEntryWithoutServerIdIsNeverThePlayer)
{
    CTourManager& tour = *CSingleton<CTourManager>::GetSingleton();
    for (const char* const id : {"0", ""}) {
        SCOPED_TRACE(id);
        // The player and the entry get the same id in each round, so a bare comparison of the two
        // would match. The row must stay invisible all the same.
        User().m_MyInfo.strDBID = id;
        tour.m_vecBestScoreInfo.clear();
        tour.m_vecBestScoreInfo.push_back(std::make_unique<CTourManager::stTourBestScoreInfo>());
        tour.m_vecBestScoreInfo.back()->strID = id;
        tour.m_vecBestScoreInfo.back()->nTotal = 100;
        CTourTableLayer* const list = AddList(CTourTableLayer::create(), 1);
        EXPECT_FALSE(Row<CTourTableLayerCell>(*list, 0)->isVisible());
        list->removeFromParent();
    }
}

TEST_F(RankTablesTest, NullOrEmptyPhotoHidesThePhotoAndKeepsTheFrame)
{
    CTourTableLayerCell* const cell = new CTourTableLayerCell(Point(146.5f, 25));
    cell->autorelease();
    struct Case
    {
        const char* name;
        engine::Texture* texture;
        bool shown;
    };
    // One cell is refilled in this order, so the null and empty cases also prove that the picture
    // set before them disappears.
    const Case cases[] = {
        {"picture", engine::Texture::createBlank(4, 4), true},
        {"null", nullptr, false},
        {"empty", engine::Texture::create(std::nullopt), false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        cell->SetData(1, "Ann", c.texture, 1, 10, false);
        EXPECT_EQ(Shown(cell->Nodes().m_pPhoto), c.shown);
        EXPECT_TRUE(Shown(cell->Nodes().m_pPhotoFrame));
        EXPECT_FLOAT_EQ(cell->Nodes().m_pPhoto->position().x, 85.0f);
        if (c.shown) {
            EXPECT_EQ(cell->Nodes().m_pPhoto->texture(), c.texture);
        }
    }
}

TEST_F(RankTablesTest, PhotoScaleFollowsThePlatformAndAContentScaleOfExactlyTwo)
{
    PlatformApplication application;
    struct Case
    {
        engine::TargetPlatform platform;
        float contentScale;
        float photoScale;
    };
    // A tablet gets 1.5 at either content scale. A phone gets it only at exactly 2: both 1.99 and
    // 3 give 0.75, so the rule is an equality and not a threshold.
    const Case cases[] = {
        {engine::TargetPlatform::Tablet, 1.0f, 1.5f},  {engine::TargetPlatform::Tablet, 2.0f, 1.5f},
        {engine::TargetPlatform::Phone, 2.0f, 1.5f},   {engine::TargetPlatform::Phone, 1.0f, 0.75f},
        {engine::TargetPlatform::Phone, 1.99f, 0.75f}, {engine::TargetPlatform::Phone, 3.0f, 0.75f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.contentScale);
        engine::Application::setDevicePlatform(c.platform);
        engine::Director::shared().setContentScaleFactor(c.contentScale);
        // The scale is read straight after construction, with no data set, so the platform and
        // content scale must be in place before the cell is made.
        CRankTableLayerCell* const cell = new CRankTableLayerCell(Point(146.5f, 25));
        EXPECT_FLOAT_EQ(cell->Nodes().m_pPhoto->scale(), c.photoScale);
        cell->release();
    }
    // Both settings are global and would carry over into later tests. A failed EXPECT does not
    // leave the function, so these lines are still reached.
    engine::Application::setDevicePlatform(engine::TargetPlatform::Phone);
    engine::Director::shared().setContentScaleFactor(1.0f);
}

// Rows of every kind pass through the same few cells; each fill must leave nothing of the row before.
TEST_F(RankTablesTest, ScrollingAHundredRowsNeverShowsANodeOfAnotherRowKind)
{
    std::vector<Info*> rank;
    for (int i = 0; i < 99; ++i) {
        // Every fourth row from index 2 has no score, while the ranks run from 0 to 4. The two
        // periods combine over 20 rows, so cells are reused between rows with and without a score
        // and with and without a medal.
        const int total = i % 4 == 2 ? -1 : 1000 - i;
        rank.push_back(i == 40 ? &User().m_MyInfo
                               : Friend("f" + std::to_string(i), "F" + std::to_string(i), i % 5, total));
    }
    User().m_MyInfo.nRank = 2;
    User().m_MyInfo.nTotal = 300;
    // One gap in the middle makes a cell turn invisible and then serve a visible row again.
    rank[17] = nullptr;
    User().m_listRank = rank;
    CRankTableLayer* const list = AddList(CRankTableLayer::create(), 100);
    auto* const table = static_cast<engine::TableView*>(list->childAt(0));

    int checked = 0;
    // The step of 37 is less than a row's 50, so no row is skipped and rows are seen at different
    // partial positions. The way is 4,750 long (100 rows of 50 less the window), about 129 stops.
    // The extra 0.5 absorbs rounding in the summed floats.
    for (float y = table->minContentOffset().y; y <= table->maxContentOffset().y + 0.5f; y += 37.0f) {
        table->setContentOffset(Point(0, y));
        for (engine::TableViewCell* const view : table->cellsInView()) {
            const auto* const cell = static_cast<const CRankTableLayerCell*>(view);
            const unsigned int i = cell->idx();
            const stRankRowNodes& row = cell->Nodes();
            SCOPED_TRACE(i);
            ++checked;
            // Index 99 is the invite row and lies past the 99 entries, so it must be handled
            // before rank[i] is read.
            if (i == 99) {
                EXPECT_TRUE(cell->isVisible());
                EXPECT_TRUE(Shown(row.m_pInviteLabel));
                EXPECT_FALSE(Shown(row.m_pNameLabel) || Shown(row.m_pPhotoFrame) || Shown(row.m_pMedal) ||
                             Shown(row.m_pScoreLabel) || Shown(row.m_pNoScoreLabel) ||
                             Shown(row.m_pRankLabel));
                continue;
            }
            const Info* const entry = rank[i];
            EXPECT_EQ(cell->isVisible(), entry != nullptr);
            if (entry == nullptr) {
                continue;
            }
            EXPECT_FALSE(Shown(row.m_pInviteLabel));
            EXPECT_EQ(row.m_pNameLabel->string(), entry->strName);
            EXPECT_EQ(Shown(row.m_pScoreLabel), entry->nTotal != -1);
            EXPECT_EQ(Shown(row.m_pNoScoreLabel), entry->nTotal == -1);
            EXPECT_EQ(Shown(row.m_pMedal), entry->nRank >= 1 && entry->nRank <= 3 && entry->nTotal >= 0);
            const bool own = entry == &User().m_MyInfo;
            // Being the player's row is decided before the parity: index 40 would otherwise take
            // the odd colour.
            EXPECT_EQ(row.m_pBackground->color(), own ? kOwnRow : (i % 2 == 0 ? kOddRow : kEvenRow));
            EXPECT_EQ(row.m_pNameLabel->color(), own ? kWhite : kBlue);
            EXPECT_FLOAT_EQ(row.m_pLevelLabel->scale(), 0.25f);
            EXPECT_TRUE(Shown(row.m_pPhotoFrame));
        }
    }
    // Guards against an empty pass: if no cell were ever in view, the expectations in the loop
    // would not run and the test would succeed without checking anything.
    EXPECT_GT(checked, 100);
    // The whole list went past: some cells were made, far fewer than rows.
    EXPECT_LT(table->reusableCellCount() + table->cellsInView().size(), 10u);
}
