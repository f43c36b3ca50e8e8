/*
 * Picks the score the player has to beat, fills the window shown before the game and keeps the bar
 * current during it. UpdateNode turns the ranking into a list of server ids, fills the rows and
 * lets UpdateOpponent take the first target; SetChallengeMyInfo is the way out when no friend
 * qualifies. From then on UpdateScoreGageAndLabel drives the bar and calls UpdateOpponent again
 * when the target is passed. They share the id list with its falling index, the two scores, and
 * m_bActive, without which no opponent is taken and scores are ignored.
 */
#include "Scenes/PlayScene/CChallengeCBNode.h"

#include <cstring>

#include "Engine/actions/TimingActions.h"
#include "Engine/actions/TransformActions.h"
#include "Engine/graphics/Sprite.h"
#include "Engine/graphics/Texture.h"
#include "Engine/platform/Application.h"
#include "Engine/runtime/Director.h"
#include "Engine/text/SystemFontLabel.h"
#include "Engine/text/TextLabel.h"
#include "Engine/widgets/ControlButton.h"
#include "Framework/CSingleton.h"
#include "Framework/CSpriteManager.h"
#include "Framework/CTextManager.h"
#include "Framework/GameLog.h"
#include "Framework/UTIL.h"
#include "Scenes/PlayScene/CPlayLayer.h"
#include "Scenes/PlayScene/CPlayScene.h"
#include "Services/CSocialManager.h"

namespace {

constexpr int kTextMissingScore = 25;
constexpr int kTextTitleFriends = 106;
constexpr int kTextTitleOwnBest = 107;
constexpr int kTextMarkCaption = 108;
constexpr int kTextCaptionBlitz = 112;
constexpr int kTextCaptionBomb = 113;
constexpr int kTextTitleDefault = 115;
constexpr int kTextBarCaption = 119;

constexpr int kModeBlitz = 2;
constexpr int kModeBomb = 3;

const engine::Color3 kOwnRowColour{177, 95, 255};
const engine::Color3 kOddRowColour{217, 241, 255};
const engine::Color3 kEvenRowColour{166, 219, 255};
const engine::Point kMarkOffset{216.0f, 17.0f};

CUserDataManager* Users()
{
    return CSingleton<CUserDataManager>::GetSingleton();
}

// A missing text becomes an empty string, since a std::string must not be built from a null
// pointer.
std::string Text(const int id)
{
    const char* const text = CSingleton<CTextManager>::GetSingleton()->GetText(id);
    return text != nullptr ? text : "";
}

// The table's text with its one "%s" filled in. A text holding any other conversion is not used as a
// format: the value alone is shown.
std::string FillOneString(const std::string& format, const std::string& value)
{
    // The text must hold exactly one percent sign, the one that starts "%s". "Beat %s!" with
    // "20,000" gives "Beat 20,000!", while "%d of %s" gives just "20,000".
    const std::size_t at = format.find("%s");
    if (at == std::string::npos || format.find('%', at + 2) != std::string::npos || format.find('%') != at) {
        return value;
    }
    return format.substr(0, at) + value + format.substr(at + 2);
}

bool UsesLargePhotos()
{
    const engine::Application* const app = engine::Application::shared();
    const bool tablet = app != nullptr && app->targetPlatform() == engine::TargetPlatform::Tablet;
    return tablet || engine::Director::shared().contentScaleFactor() == 2.0f;
}

// A photo sprite, or none when the social hub gives no picture.
engine::Sprite* PhotoSprite(const std::string& socialId)
{
    engine::Texture* const texture = CSingleton<CSocialManager>::GetSingleton()->GetPhotoTexture(socialId);
    if (texture == nullptr || texture->isEmpty()) {
        return nullptr;
    }
    return engine::Sprite::createWithTexture(texture);
}

}  // namespace

CChallengeCBNode* CChallengeCBNode::create()
{
    return engine::createAutoreleased<CChallengeCBNode>();
}

bool CChallengeCBNode::IsPausePopupUp(const engine::Node* const playLayer)
{
    const auto* const scene =
        playLayer != nullptr ? dynamic_cast<const CPlayScene*>(playLayer->parent()) : nullptr;
    const CGameLayer* const pause =
        scene != nullptr ? scene->GetLayer(CPlayScene::eLAYER_TAG_PAUSE) : nullptr;
    return pause != nullptr && pause->m_bEnable;
}

engine::Node* CChallengeCBNode::Part(const int first) const
{
    return childByTag(first);
}

// Each longer path goes through the shorter one, so a gap at any level comes out as null and
// callers need a single test. Tags repeat between levels: 1/5 is the window's mark, 1/1/5 a row's
// mark part.
engine::Node* CChallengeCBNode::Part(const int first, const int second) const
{
    engine::Node* const node = Part(first);
    return node != nullptr ? node->childByTag(second) : nullptr;
}

engine::Node* CChallengeCBNode::Part(const int first, const int second, const int third) const
{
    engine::Node* const node = Part(first, second);
    return node != nullptr ? node->childByTag(third) : nullptr;
}

engine::TextLabel* CChallengeCBNode::Label(engine::Node* const node) const
{
    return node != nullptr ? engine::TextLabel::fromNode(node) : nullptr;
}

void CChallengeCBNode::SetLabel(engine::Node* const node, const std::string& text) const
{
    if (engine::TextLabel* const label = Label(node)) {
        label->setString(text);
    }
}

void CChallengeCBNode::nodeLoaded(engine::Node* /*node*/, engine::NodeLoader* /*loader*/)
{
    // Every child the code reaches, with the kind it needs.
    enum class Kind
    {
        Node,
        Label,
        SystemLabel,
        Sprite,
        Button
    };
    struct Need
    {
        int path[3];
        Kind kind;
    };
    // A zero ends the path, so {1, 5, 0} is the node 1/5 and {2, 0, 0} the bar itself; a child
    // with tag 0 could not be listed here.
    static constexpr Need kNeeds[] = {
        {{1, 0, 0}, Kind::Node},        {{1, 5, 0}, Kind::Node},  {{1, 5, 1}, Kind::SystemLabel},
        {{1, 6, 0}, Kind::Button},      {{1, 7, 0}, Kind::Label}, {{1, 8, 0}, Kind::Label},
        {{2, 0, 0}, Kind::Node},        {{2, 1, 0}, Kind::Label}, {{2, 2, 0}, Kind::Node},
        {{2, 3, 0}, Kind::Sprite},      {{2, 4, 0}, Kind::Label}, {{2, 6, 0}, Kind::Node},
        {{2, 6, 1}, Kind::SystemLabel}, {{3, 0, 0}, Kind::Node},
    };
    const auto check = [this](const int a, const int b, const int c, const Kind kind) {
        engine::Node* const node = b == 0 ? Part(a) : c == 0 ? Part(a, b) : Part(a, b, c);
        bool fits = node != nullptr;
        switch (kind) {
            case Kind::Node:
                break;
            case Kind::Label:
                fits = fits && Label(node) != nullptr;
                break;
            case Kind::SystemLabel:
                fits = fits && dynamic_cast<engine::SystemFontLabel*>(node) != nullptr;
                break;
            case Kind::Sprite:
                fits = fits && dynamic_cast<engine::Sprite*>(node) != nullptr;
                break;
            case Kind::Button:
                fits = fits && dynamic_cast<engine::ControlButton*>(node) != nullptr;
                break;
        }
        if (!fits) {
            if (b == 0) {
                GameLog("challenge window: node %d is missing", a);
            } else if (c == 0) {
                GameLog("challenge window: node %d/%d is missing or of another kind", a, b);
            } else {
                GameLog("challenge window: node %d/%d/%d is missing or of another kind", a, b, c);
            }
        }
    };
    for (const Need& need : kNeeds) {
        check(need.path[0], need.path[1], need.path[2], need.kind);
    }
    for (int row = 1; row <= kRowCount; ++row) {
        check(1, row, 0, Kind::Node);
        for (int part = eTAG_ROW_PHOTO_ANCHOR; part <= (row == 1 ? eTAG_ROW_MORE : eTAG_ROW_BACK); ++part) {
            const bool label = part >= eTAG_ROW_NAME && part <= eTAG_ROW_RANK;
            check(1, row, part, label ? Kind::Label : Kind::Node);
        }
    }

    SetLabel(Part(eTAG_WINDOW, eTAG_WINDOW_MARK, eTAG_LABEL_CHILD), Text(kTextMarkCaption));
    SetLabel(Part(eTAG_BAR, eTAG_BAR_CAPTION, eTAG_LABEL_CHILD), Text(kTextBarCaption));
    // SetChallengeMyInfo may move the title and HideRows puts it back to this point, so it has to
    // be kept before the first UpdateNode.
    if (engine::Node* const title = Part(eTAG_WINDOW, eTAG_WINDOW_TITLE)) {
        m_ptTitle = title->position();
    }
}

void CChallengeCBNode::ChildVisible(const int row, const bool visible)
{
    if (engine::Node* const node = Part(eTAG_WINDOW, row)) {
        node->setVisible(visible);
    }
}

void CChallengeCBNode::ChildVisible(const int row, const int child, const bool visible)
{
    if (engine::Node* const node = Part(eTAG_WINDOW, row, child)) {
        node->setVisible(visible);
    }
}

// Brings the window back to empty before a new filling. The background, part 6, is not switched by
// itself and disappears with its row.
void CChallengeCBNode::HideRows()
{
    if (engine::Node* const mark = Part(eTAG_WINDOW, eTAG_WINDOW_MARK)) {
        mark->setVisible(false);
    }
    if (engine::Node* const title = Part(eTAG_WINDOW, eTAG_WINDOW_TITLE)) {
        title->setPosition(m_ptTitle);
    }
    for (int row = 1; row <= kRowCount; ++row) {
        for (int part = eTAG_ROW_PHOTO_ANCHOR; part <= eTAG_ROW_MARK; ++part) {
            ChildVisible(row, part, false);
        }
        if (row == 1) {
            ChildVisible(row, eTAG_ROW_MORE, false);
        }
        ChildVisible(row, false);
        // Photos are added at run time, so they are removed rather than hidden; otherwise an old
        // picture would still be there when row 1 later shows only the sign for further players.
        if (engine::Node* const node = Part(eTAG_WINDOW, row)) {
            node->removeChildByTag(eTAG_ROW_PHOTO);
        }
    }
}

// Can be called again for another mode: ids, index and flags are reset and the rows emptied before
// anything is filled. Every way out leaves a challenge active, a guest's included, since
// SetChallengeMyInfo sets m_bActive itself.
void CChallengeCBNode::UpdateNode(const int mode)
{
    m_nMode = mode;
    m_nNextOpponent = 0;
    m_vecOpponentIDs.clear();
    m_bActive = false;
    m_bOwnChallenge = false;
    HideRows();

    if (CSingleton<CSocialManager>::GetSingleton()->GetSocialType() == eSOCIAL_TYPE_GUEST) {
        SetChallengeMyInfo();
        return;
    }

    if (engine::Node* const caption = Part(eTAG_WINDOW, eTAG_WINDOW_CAPTION)) {
        caption->setVisible(true);
        SetLabel(caption, Text(mode == kModeBlitz ? kTextCaptionBlitz : kTextCaptionBomb));
    }
    CUserDataManager* const users = Users();
    // The mode number doubles as the sort order, so the two numberings have to agree. The call
    // precedes the walk because the walk reads m_listRank from the top down to the player.
    users->UpdateRank(static_cast<CUserDataManager::eRANK_SORT>(mode));
    // The player's own entry is the own record itself, whatever its server id.
    std::vector<const CUserDataManager::stUserInfo*> above;
    bool foundMe = false;
    for (const CUserDataManager::stUserInfo* const entry : users->m_listRank) {
        if (entry == &users->m_MyInfo) {
            foundMe = true;
            break;
        }
        if (entry != nullptr) {
            above.push_back(entry);
        }
    }
    // Without an own entry the list does not tell who stands above the player, so nobody counts.
    if (!foundMe) {
        above.clear();
    }
    for (const CUserDataManager::stUserInfo* const entry : above) {
        m_vecOpponentIDs.push_back(entry->strDBID);
    }
    // j is both the number of players above and the index that stands for the player below. With
    // A, B, C above, j is 3 and the first opponent is index 2, C; the index then falls towards A
    // at 0.
    const int j = static_cast<int>(above.size());
    m_nNextOpponent = j - 1;

    if (j == 0 || users->m_MyInfo.nRank <= 1) {
        SetChallengeMyInfo();
        return;
    }

    // Must be set before UpdateOpponent below, which takes nobody while the challenge is inactive.
    m_bActive = true;
    SetLabel(Part(eTAG_WINDOW, eTAG_WINDOW_TITLE), Text(kTextTitleFriends));
    // Rows go by server id, as the opponents do: a friend above without one ("0") gets no row. The mark
    // needs a shown row, since an empty row's friend is never taken as the opponent either.
    const auto fill = [&](const int row, const int index) {
        SetCellInfo(row,
                    index == j ? users->m_MyInfo.strDBID : above[static_cast<std::size_t>(index)]->strDBID,
                    false);
        const engine::Node* const cell = Part(eTAG_WINDOW, row);
        if (index == j - 1 && cell != nullptr && cell->isVisible()) {
            SetChallengeMark(row);
        }
    };
    // Up to three players above fit with the own row beneath: j = 2 puts friends in rows 1 and 2
    // and the player in row 3. With more, row 1 only tells that others exist, and rows 2 to 4 take
    // the last three indexes: j = 6 gives 4, 5 and 6, where 6 is the player.
    if (j <= 3) {
        for (int index = 0; index <= j; ++index) {
            fill(index + 1, index);
        }
    } else {
        ChildVisible(1, true);
        ChildVisible(1, eTAG_ROW_MORE, true);
        for (int row = 2; row <= kRowCount; ++row) {
            fill(row, j - (kRowCount - row));
        }
    }

    if (!UpdateOpponent()) {
        // Nobody above can be beaten (no week best this week): the own challenge instead, so that the
        // target is never 0 while active.
        m_bActive = false;
        m_vecOpponentIDs.clear();
        HideRows();
        SetChallengeMyInfo();
    }
}

// The own best becomes a list of one id, so the ordinary opponent code handles it; the default
// target has no record behind it and is written to the bar by hand.
void CChallengeCBNode::SetChallengeMyInfo()
{
    CUserDataManager* const users = Users();
    const int best = MyBestScore();
    m_bActive = true;
    m_vecOpponentIDs.clear();
    if (engine::Node* const caption = Part(eTAG_WINDOW, eTAG_WINDOW_CAPTION)) {
        caption->setVisible(false);
    }
    if (best > 0) {
        SetLabel(Part(eTAG_WINDOW, eTAG_WINDOW_TITLE), Text(kTextTitleOwnBest));
        // UpdateOpponent depends on the list, the flag and the index set here: the flag makes it
        // use the all-time best without a lookup, and index 0 is the only entry. Once that is
        // taken the index is -1, so beating the own best ends the challenge.
        m_vecOpponentIDs.push_back(users->m_MyInfo.strDBID);
        m_bOwnChallenge = true;
        FillCell(1, users->m_MyInfo, true, true);
        m_nNextOpponent = 0;
        UpdateOpponent();
        return;
    }
    const std::string target = UTIL::GetNumberStringByComma(kDefaultTarget);
    if (engine::Node* const title = Part(eTAG_WINDOW, eTAG_WINDOW_TITLE)) {
        title->setPosition(engine::Point(m_ptTitle.x, kDefaultTitleY));
        SetLabel(title, FillOneString(Text(kTextTitleDefault), target));
    }
    // With an empty list and index -1 UpdateOpponent finds nobody, so passing 20,000 finishes the
    // challenge. The target must be set because the score update divides by it.
    m_bOwnChallenge = false;
    m_nNextOpponent = -1;
    m_fTarget = static_cast<float>(kDefaultTarget);
    SetLabel(Part(eTAG_BAR, eTAG_BAR_NAME), target);
    SetLabel(Part(eTAG_BAR, eTAG_BAR_SCORE), target);
    if (engine::Node* const gauge = Part(eTAG_BAR, eTAG_BAR_GAUGE)) {
        gauge->setScaleX(0.0f);
    }
    CreatePhoto(std::string(), true);
    Pop(Part(eTAG_BAR, eTAG_BAR_NAME));
    Pop(Part(eTAG_BAR, eTAG_BAR_SCORE));
}

// The own id is compared first, so the own record does not go through the friend lookup. A row
// without a record is not hidden here; it stays hidden because HideRows ran before.
void CChallengeCBNode::SetCellInfo(const int row, const std::string& serverId, const bool own)
{
    CUserDataManager* const users = Users();
    if (serverId == users->m_MyInfo.strDBID) {
        FillCell(row, users->m_MyInfo, true, own);
        return;
    }
    const CUserDataManager::stUserInfo* const record =
        serverId != "0" ? users->GetPlayFriendInfoAtDBID(serverId) : nullptr;
    if (record == nullptr) {
        GameLog("challenge window: no play friend with server id \"%s\"; row %d stays empty",
                serverId.c_str(), row);
        return;
    }
    FillCell(row, *record, false, own);
}

void CChallengeCBNode::FillCell(const int row, const CUserDataManager::stUserInfo& record, const bool mine,
                                const bool own)
{
    engine::Node* const cell = Part(eTAG_WINDOW, row);
    if (cell == nullptr) {
        return;
    }
    if (engine::Node* const back = cell->childByTag(eTAG_ROW_BACK)) {
        back->setColor(mine ? kOwnRowColour : (row % 2 == 1 ? kOddRowColour : kEvenRowColour));
    }
    // The all-time best does not belong to the week ranking, so that row shows no rank.
    const bool ownBest = own && mine;
    cell->setVisible(true);
    for (int part = eTAG_ROW_PHOTO_ANCHOR; part <= eTAG_ROW_RANK; ++part) {
        ChildVisible(row, part, !(part == eTAG_ROW_RANK && ownBest));
    }
    // The row's mark part goes off here, so SetChallengeMark has to come after the filling, as it
    // does in UpdateNode.
    ChildVisible(row, eTAG_ROW_MARK, false);
    ChildVisible(row, eTAG_ROW_MORE, false);

    SetLabel(cell->childByTag(eTAG_ROW_NAME), record.strName);
    // A negative score means there is none: the row then shows the replacement text and "-" as its
    // rank, while 0 is shown as a real score.
    const int score = ownBest ? MyBestScore() : WeekBestScore(record);
    if (score < 0) {
        SetLabel(cell->childByTag(eTAG_ROW_SCORE), Text(kTextMissingScore));
        SetLabel(cell->childByTag(eTAG_ROW_RANK), "-");
    } else {
        SetLabel(cell->childByTag(eTAG_ROW_SCORE), UTIL::GetNumberStringByComma(score));
        SetLabel(cell->childByTag(eTAG_ROW_RANK), UTIL::GetNumberString(record.nRank));
    }

    cell->removeChildByTag(eTAG_ROW_PHOTO);
    if (engine::Sprite* const photo = PhotoSprite(record.strFBID)) {
        const engine::Node* const anchor = cell->childByTag(eTAG_ROW_PHOTO_ANCHOR);
        photo->setPosition(anchor != nullptr ? anchor->position() : engine::Point());
        photo->setScale(PhotoScale(1.0f, 0.5f));
        cell->addChild(photo, 0, eTAG_ROW_PHOTO);
    }
}

// The mark is a single child of the window, not of the row, so it is placed from the row's
// position: a row at (10, 100) puts it at (226, 117).
void CChallengeCBNode::SetChallengeMark(const int row)
{
    const engine::Node* const cell = Part(eTAG_WINDOW, row);
    engine::Node* const mark = Part(eTAG_WINDOW, eTAG_WINDOW_MARK);
    if (mark != nullptr && cell != nullptr) {
        mark->setVisible(true);
        mark->setPosition(cell->position() + kMarkOffset);
    }
    ChildVisible(row, eTAG_ROW_MARK, true);
}

// Each call uses up an entry: with ids A, B, C and index 2 the calls give C, B, A and then empty
// strings, the index resting at -1.
std::string CChallengeCBNode::GetNextOpponentDBID()
{
    if (m_nNextOpponent < 0 || m_nNextOpponent >= static_cast<int>(m_vecOpponentIDs.size())) {
        return std::string();
    }
    return m_vecOpponentIDs[static_cast<std::size_t>(m_nNextOpponent--)];
}

// Every round uses up one id, so the loop ends at the latest when the list is spent. Whoever is
// passed over does not come back, as the index only falls.
bool CChallengeCBNode::UpdateOpponent()
{
    CUserDataManager* const users = Users();
    for (;;) {
        const std::string id = GetNextOpponentDBID();
        if (id.empty() || !m_bActive) {
            return false;
        }
        const CUserDataManager::stUserInfo* record = nullptr;
        int score = 0;
        if (m_bOwnChallenge) {
            record = &users->m_MyInfo;
            score = MyBestScore();
        } else {
            record = id != "0" ? users->GetPlayFriendInfoAtDBID(id) : nullptr;
            if (record == nullptr) {
                GameLog("challenge window: no play friend with server id \"%s\"; the next one is taken",
                        id.c_str());
                continue;
            }
            score = WeekBestScore(*record);
        }
        // Written before the comparison, so after a false return m_fTarget can hold the score of
        // someone passed over. Callers that test the result allow for it: UpdateNode sets up the
        // own challenge and UpdateScoreGageAndLabel sets the ratio itself.
        m_fTarget = static_cast<float>(score);
        // The target has to be strictly higher. With 5,000 points, opponents at 4,000 and 5,000
        // are passed over and one at 9,000 is taken. From a score of 0 this also rules out targets
        // of 0 and missing scores, and so a later division by zero.
        if (!(m_fTarget > m_fMyScore)) {
            continue;
        }
        SetLabel(Part(eTAG_BAR, eTAG_BAR_NAME), record->strName + " : " + ScoreText(score));
        SetLabel(Part(eTAG_BAR, eTAG_BAR_SCORE), UTIL::GetNumberStringByComma(score));
        if (engine::Node* const gauge = Part(eTAG_BAR, eTAG_BAR_GAUGE)) {
            gauge->setScaleX(0.0f);
        }
        CreatePhoto(record->strFBID, true);
        Pop(Part(eTAG_BAR, eTAG_BAR_NAME));
        Pop(Part(eTAG_BAR, eTAG_BAR_SCORE));
        return true;
    }
}

void CChallengeCBNode::CreatePhoto(const std::string& socialId, const bool animate)
{
    // Kept even when no holder or picture is found, so that Update can try the same id again.
    m_strPhotoID = socialId;
    engine::Node* const holder = Part(eTAG_BAR, eTAG_BAR_PHOTO);
    if (holder == nullptr) {
        return;
    }
    holder->removeChildByTag(eTAG_LABEL_CHILD);
    engine::Sprite* const photo = PhotoSprite(socialId);
    if (photo == nullptr) {
        return;
    }
    const float scale = PhotoScale(0.72f, 0.36f);
    photo->setScale(scale);
    holder->addChild(photo, 0, eTAG_LABEL_CHILD);
    if (animate) {
        photo->runAction(engine::Sequence::create({engine::ScaleTo::create(0.2f, scale * 1.2f),
                                                   engine::DelayTime::create(0.5f),
                                                   engine::ScaleTo::create(0.2f, scale)}));
    }
}

void CChallengeCBNode::SetVisibleChallengeWindow(const bool show)
{
    if (!m_bActive) {
        return;
    }
    if (parent() != nullptr) {
        parent()->reorderChild(this, show ? kShownZOrder : kHiddenZOrder);
    }
    if (auto* const ok = dynamic_cast<engine::ControlButton*>(Part(eTAG_WINDOW, eTAG_WINDOW_OK))) {
        ok->setEnabled(show);
    }
    for (const int tag : {eTAG_WINDOW, eTAG_WINDOW_EXTRA}) {
        if (engine::Node* const node = Part(tag)) {
            node->setVisible(show);
        }
    }
}

void CChallengeCBNode::UpdateScoreGageAndLabel(const int score)
{
    if (!m_bActive) {
        return;
    }
    // Stored first, because UpdateOpponent compares against it. With 5,000 points against 20,000
    // the ratio is 0.25, the gauge gets an x scale of 0.8 and the label shows 15,000.
    m_fMyScore = static_cast<float>(score);
    float ratio = m_fMyScore / m_fTarget;
    // Reaching the target exactly is not enough: the gauge is full and 0 points are missing, but
    // the next opponent comes only with a higher score.
    if (ratio > 1.0f) {
        if (UpdateOpponent()) {
            ratio = m_fMyScore / m_fTarget;
            // The frame starts at 61, so the first change gives 59, then 60, 61 and 59 again. The
            // count moves on even without a frame to show; the gauge then keeps its picture.
            m_nGaugeFrame = m_nGaugeFrame >= kLastGaugeFrame ? kFirstGaugeFrame : m_nGaugeFrame + 1;
            auto* const gauge = dynamic_cast<engine::Sprite*>(Part(eTAG_BAR, eTAG_BAR_GAUGE));
            engine::SpriteFrame* const frame =
                CSingleton<CSpriteManager>::GetSingleton()->GetSpriteFrame(m_nGaugeFrame);
            if (gauge != nullptr && frame != nullptr) {
                gauge->setDisplayFrame(frame);
            }
        } else {
            // Nobody is left: both scores are made equal so that the label ends on 0, and later
            // scores are ignored.
            m_fMyScore = m_fTarget;
            m_bActive = false;
            ratio = 1.0f;
        }
        if (m_pOwner != nullptr) {
            m_pOwner->PlayEffectAction(11);
            m_pOwner->RunTimeline(kTimelineSucceed);
        }
    }
    // UpdateOpponent sets the gauge to 0 for a new opponent, so the real scale is written after
    // it.
    if (engine::Node* const gauge = Part(eTAG_BAR, eTAG_BAR_GAUGE)) {
        gauge->setScaleX(ratio * kGaugeFullScale);
    }
    SetLabel(Part(eTAG_BAR, eTAG_BAR_SCORE),
             UTIL::GetNumberStringByComma(static_cast<int>(m_fTarget - m_fMyScore)));
}

void CChallengeCBNode::Update(float /*dt*/)
{
    if (m_bPhotoRefresh) {
        m_bPhotoRefresh = false;
        CreatePhoto(m_strPhotoID, false);
    }
}

int CChallengeCBNode::MyBestScore() const
{
    const CUserDataManager::stUserInfo& me = Users()->m_MyInfo;
    // Any other mode has no best, which sends SetChallengeMyInfo to the default target.
    return m_nMode == kModeBlitz ? me.nItemBestScore : m_nMode == kModeBomb ? me.nBombBestScore : 0;
}

int CChallengeCBNode::WeekBestScore(const CUserDataManager::stUserInfo& record) const
{
    return m_nMode == kModeBlitz  ? record.nItemWeekBestScore
           : m_nMode == kModeBomb ? record.nBombWeekBestScore
                                  : 0;
}

std::string CChallengeCBNode::ScoreText(const int score)
{
    return score < 0 ? Text(kTextMissingScore) : std::string(UTIL::GetNumberStringByComma(score));
}

void CChallengeCBNode::Pop(engine::Node* const node)
{
    if (node == nullptr) {
        return;
    }
    // Ends at an absolute scale of 1, whatever scale the node had before.
    node->runAction(
        engine::Sequence::create({engine::ScaleTo::create(0.2f, 1.2f), engine::DelayTime::create(0.5f),
                                  engine::ScaleTo::create(0.2f, 1.0f)}));
}

float CChallengeCBNode::PhotoScale(const float tabletScale, const float phoneScale)
{
    return UsesLargePhotos() ? tabletScale : phoneScale;
}

engine::Node* CChallengeCBNodeLoader::createNode(engine::Node* /*parent*/,
                                                 engine::SceneFileReader& /*reader*/)
{
    return CChallengeCBNode::create();
}
