/*
 * Drives the tour-end view inside a menu scene and checks what it shows, which sounds it plays and
 * where its OK button leads. The data path runs from the tour manager's best-score list and the
 * player's id, both held in singletons, to the layer's child nodes, which are read back by tag.
 * The list must therefore be filled before the view is switched on. One layer serves a whole test,
 * so loops go to view 4 before showing it again.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "Engine/input/KeyDispatcher.h"
#include "Engine/lists/TableView.h"
#include "Engine/platform/MessageBox.h"
#include "Engine/text/TextLabel.h"
#include "Framework/CSingleton.h"
#include "Scenes/MenuScene/Tables/CTourTableLayer.h"
#include "Scenes/MenuScene/TourEndLayer/CTourEndCBLayer.h"
#include "Services/CSocialManager.h"
#include "Services/CTourManager.h"
#include "Services/CUserDataManager.h"
#include "scenes/support/MenuScreenTest.h"

namespace {

using Lines = std::vector<std::string>;

// A view id; the 14 passed to childByTag below is a node tag, the place label.
constexpr int kTourEndView = 14;
constexpr int kTourEndTag = 9;
const engine::Point kOKButton{160, 55};

CTourManager* Tour()
{
    return CSingleton<CTourManager>::GetSingleton();
}

// The whole total goes into the item score, so the two scores still add up to it. The rank is
// stored as given, not worked out from the totals, so two entries may both hold rank 1.
void AddEntry(const std::string& id, const int total, const int rank)
{
    auto entry = std::make_unique<CTourManager::stTourBestScoreInfo>();
    entry->strID = id;
    entry->nItemScore = total;
    entry->nBombScore = 0;
    entry->nTotal = total;
    entry->nRank = rank;
    Tour()->m_vecBestScoreInfo.push_back(std::move(entry));
}

class TourEndLayerTest : public screens_test::MenuScreenTest
{
protected:
    void SetUp() override
    {
        MenuScreenTest::SetUp();
        CSingleton<CUserDataManager>::GetSingleton()->m_MyInfo.strDBID = "777";
        Tour()->m_vecBestScoreInfo.clear();
        m_pLayer = dynamic_cast<CTourEndCBLayer*>(
            Load<CTourEndCBLayerLoader>("TourEnd.ccbi", "CTourEndCBLayer", kTourEndTag, kTourEndView));
        // A fatal failure in SetUp makes GoogleTest skip the test body, so the tests can use
        // m_pLayer unchecked.
        ASSERT_NE(m_pLayer, nullptr);
        EXPECT_TRUE(engine::MessageBox::shown().empty());
    }
    void Show()
    {
        m_pScene->ViewLayer(kTourEndView, true);
        Step();
    }
    // A missing child counts as hidden, so a false result does not prove that the node exists.
    bool Shown(const int tag) const
    {
        const engine::Node* const node = m_pLayer->childByTag(tag);
        return node != nullptr && node->isVisible();
    }
    std::string Place() const
    {
        const engine::TextLabel* const label = engine::TextLabel::fromNode(m_pLayer->childByTag(14));
        return label != nullptr ? label->string() : "<none>";
    }

    CTourEndCBLayer* m_pLayer = nullptr;  // kept by the scene
};

// The player's own entry decides the medal notice: ranks 1 to 3 with a score, rank 1 with its decorations.
TEST_F(TourEndLayerTest, TheOwnRankAndTotalDecideTheMedal)
{
    struct Case
    {
        int rank;
        int total;
        bool present;
        bool medal;
        bool decorations;
        const char* place;
    };
    // Order matters: rows without a medal follow the 2nd place, and the 3rd follows the 1st, so
    // nodes shown by one row must be hidden again by the next.
    const Case cases[] = {
        {2, 1200, true, true, false, "2nd"}, {1, 0, true, false, false, ""},
        {4, 900, true, false, false, ""},    {1, 900, false, false, false, ""},
        {0, 900, true, false, false, ""},    {1, 500, true, true, true, "1st"},
        {3, 10, true, true, false, "3rd"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("rank " + std::to_string(c.rank) + " total " + std::to_string(c.total) +
                     (c.present ? "" : " absent"));
        Tour()->m_vecBestScoreInfo.clear();
        // Another player's winning entry is in every case and must not earn the medal.
        AddEntry("555", 5000, 1);
        AddEntry(c.present ? "777" : "888", c.total, c.rank);
        // The label outlives the pass; without this, "2nd" from the first row could still be read
        // in the second, which expects empty text.
        if (auto* const place = engine::TextLabel::fromNode(m_pLayer->childByTag(14))) {
            place->setString("");
        }
        ClearSounds();
        Show();
        EXPECT_EQ(Shown(13), c.medal);
        EXPECT_EQ(Shown(14), c.medal);
        EXPECT_EQ(Shown(15), c.decorations);
        EXPECT_EQ(Shown(16), c.decorations);
        EXPECT_EQ(Place(), c.place);
        EXPECT_EQ(PlayedFiles(), c.medal ? Lines{"effect SE_RankUp"} : Lines{});
        ASSERT_NE(m_pLayer->GetTableLayer(), nullptr);
        m_pScene->ViewLayer(4, true);
        EXPECT_EQ(m_pLayer->GetTableLayer(), nullptr) << "the list goes with the view";
    }
}

TEST_F(TourEndLayerTest, NoServerAccountMatchesNoEntry)
{
    for (const char* const id : {"0", ""}) {
        CSingleton<CUserDataManager>::GetSingleton()->m_MyInfo.strDBID = id;
        Tour()->m_vecBestScoreInfo.clear();
        // The entry shares the player's id and has a winning rank and score, so only the id itself
        // can withhold the medal.
        AddEntry(id, 900, 1);
        Show();
        EXPECT_FALSE(Shown(13)) << "id \"" << id << "\"";
        m_pScene->ViewLayer(4, true);
    }
}

TEST_F(TourEndLayerTest, EnablingClearsTheEndedFlagAndOKLeadsToTheMenuOfThePlayersKind)
{
    for (const int socialType : {eSOCIAL_TYPE_FACEBOOK, eSOCIAL_TYPE_GUEST}) {
        SCOPED_TRACE(socialType);
        CSingleton<CSocialManager>::GetSingleton()->m_nSocialType = socialType;
        Tour()->m_bTourEnd = true;
        m_pScene->ViewLayer(4, true);
        Show();
        EXPECT_FALSE(Tour()->m_bTourEnd);
        engine::KeyDispatcher::shared().backKey();
        EXPECT_EQ(m_pScene->m_nCurViewID, kTourEndView) << "no Back on this screen";
        Tap(kOKButton);
        const int menu = socialType == eSOCIAL_TYPE_GUEST ? 3 : 4;
        EXPECT_EQ(m_pScene->m_nCurViewID, menu);
    }
}

TEST_F(TourEndLayerTest, AnEmptyListHasNoRows)
{
    AddEntry("777", 900, 1);
    Tour()->m_vecBestScoreInfo.clear();
    Show();
    ASSERT_NE(m_pLayer->GetTableLayer(), nullptr);
    const engine::TableView* table = nullptr;
    // Keeps the first table view found among the children.
    for (engine::Node* const child : m_pLayer->GetTableLayer()->children()) {
        table = table != nullptr ? table : dynamic_cast<const engine::TableView*>(child);
    }
    ASSERT_NE(table, nullptr);
    EXPECT_EQ(table->cellCount(), 0u);
    EXPECT_TRUE(table->cellsInView().empty());
    EXPECT_FALSE(Shown(13));
    Tap(kOKButton);
    // No social type is set here, so 4 holds only while the current one is not guest, which would
    // lead to 3.
    EXPECT_EQ(m_pScene->m_nCurViewID, 4);
}

}  // namespace
