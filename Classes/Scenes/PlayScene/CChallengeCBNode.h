#pragma once

#include <string>
#include <vector>

#include "Engine/scene/Node.h"
#include "Engine/scenefile/NodeLoader.h"
#include "Engine/scenefile/SceneFileInterfaces.h"
#include "Services/CUserDataManager.h"

class CPlayLayer;

namespace engine {
class ControlButton;
class Sprite;
class TextLabel;
}  // namespace engine

// The challenge display of both play layers. Before the game a window lists the friends of this mode's
// week ranking who stand just above the player, the next one to beat marked; during the game a bar shows
// the current opponent (name, photo, score), a gauge of the player's score against it and the points
// still missing. When the score passes the opponent's, the next player above takes over, with a flash and
// the owner's "ChallengeSucceed" timeline. A guest, or a player with nobody beatable above, challenges
// the own all-time best of the mode, or 20,000 points without one.
//
// Children by tag path (1: the window, 2: the bar, 3: shown and hidden with the window):
//   1/1..1/4 rows, each with 1 photo anchor, 2 name, 3 score, 4 rank, 5 mark part, 6 background, and in
//     row 1 only 7 the sign for further players; the row photo is added with tag 8
//   1/5 the mark (a system-font label child 1), 1/6 the OK button, 1/7 title, 1/8 mode caption
//   2/1 name and score, 2/2 photo holder (photo tag 1), 2/3 gauge, 2/4 score then points missing,
//   2/6 caption (a system-font label child 1)
// A missing or mistyped child is logged once at load and whatever needs it is skipped.
//
// Opponents are kept by server id and looked up again whenever one is needed, so a friend record that a
// friend query deletes during the game is never touched: an id without a record counts as no opponent.
class CChallengeCBNode : public engine::Node, public engine::NodeLoadedListener
{
public:
    enum eTAG : int
    {
        eTAG_WINDOW = 1,
        eTAG_BAR = 2,
        eTAG_WINDOW_EXTRA = 3,
        eTAG_WINDOW_MARK = 5,
        eTAG_WINDOW_OK = 6,
        eTAG_WINDOW_TITLE = 7,
        eTAG_WINDOW_CAPTION = 8,
        eTAG_ROW_PHOTO_ANCHOR = 1,
        eTAG_ROW_NAME = 2,
        eTAG_ROW_SCORE = 3,
        eTAG_ROW_RANK = 4,
        eTAG_ROW_MARK = 5,
        eTAG_ROW_BACK = 6,
        eTAG_ROW_MORE = 7,
        eTAG_ROW_PHOTO = 8,
        eTAG_BAR_NAME = 1,
        eTAG_BAR_PHOTO = 2,
        eTAG_BAR_GAUGE = 3,
        eTAG_BAR_SCORE = 4,
        eTAG_BAR_CAPTION = 6,
        eTAG_LABEL_CHILD = 1,
    };
    static constexpr int kRowCount = 4;
    static constexpr int kShownZOrder = 300;
    static constexpr int kHiddenZOrder = 50;
    static constexpr int kFirstGaugeFrame = 59;
    static constexpr int kLastGaugeFrame = 61;
    static constexpr float kGaugeFullScale = 3.2f;
    static constexpr int kDefaultTarget = 20000;
    static constexpr float kDefaultTitleY = 259.0f;
    static constexpr const char* kTimelineSucceed = "ChallengeSucceed";

    // Autoreleased.
    static CChallengeCBNode* create();
    // Whether the pause layer of the scene that holds this play layer is up (OK then does nothing).
    static bool IsPausePopupUp(const engine::Node* playLayer);

    const char* kindName() const override { return "CChallengeCBNode"; }
    // The captions, the title's home position, and the log of missing children.
    void nodeLoaded(engine::Node* node, engine::NodeLoader* loader) override;

    // Prepares the challenge of a mode: 2 Blitz, 3 Bomb (also the ranking order used).
    void UpdateNode(int mode);
    // Nothing unless active: z-order 300 shown, 50 hidden; the OK button and children 1 and 3 follow.
    void SetVisibleChallengeWindow(bool show);
    // The player's new score against the current opponent; only while active.
    void UpdateScoreGageAndLabel(int score);
    // Every frame from the owner: rebuilds the opponent photo after a return from the background.
    void Update(float dt);

    // A row of the window from a server id: the player's own id shows the own record (with the all-time
    // best when `own`); another id the play friend's, and "0" or an id without a record leaves the row
    // hidden.
    void SetCellInfo(int row, const std::string& serverId, bool own);
    void SetChallengeMark(int row);
    // Takes the next opponent above the player whose score is above the player's; false when none is
    // left (or the challenge is not active).
    bool UpdateOpponent();
    // The own challenge: the all-time best of the mode, or 20,000 without one.
    void SetChallengeMyInfo();
    // Replaces the bar's photo; a missing picture shows none.
    void CreatePhoto(const std::string& socialId, bool animate);
    // The next opponent's server id, counting down; empty when none is left.
    std::string GetNextOpponentDBID();
    void ChildVisible(int row, bool visible);
    void ChildVisible(int row, int child, bool visible);

    bool IsActive() const { return m_bActive; }
    float GetMyScore() const { return m_fMyScore; }
    float GetTarget() const { return m_fTarget; }
    int GetGaugeFrame() const { return m_nGaugeFrame; }
    int GetNextOpponent() const { return m_nNextOpponent; }
    const std::vector<std::string>& GetOpponentIDs() const { return m_vecOpponentIDs; }
    const std::string& GetPhotoID() const { return m_strPhotoID; }

    CPlayLayer* m_pOwner = nullptr;  // borrowed: the play layer whose file holds this node
    bool m_bPhotoRefresh = false;    // set by the owner when the app comes back from the background

private:
    engine::Node* Part(int first) const;
    engine::Node* Part(int first, int second) const;
    engine::Node* Part(int first, int second, int third) const;
    engine::TextLabel* Label(engine::Node* node) const;
    void SetLabel(engine::Node* node, const std::string& text) const;
    // One row from a record already resolved; `mine` says it is the player's own.
    void FillCell(int row, const CUserDataManager::stUserInfo& record, bool mine, bool own);
    void HideRows();
    // The mode's all-time best of the player, and a record's week best of the mode.
    int MyBestScore() const;
    int WeekBestScore(const CUserDataManager::stUserInfo& record) const;
    static std::string ScoreText(int score);
    static void Pop(engine::Node* node);
    static float PhotoScale(float tabletScale, float phoneScale);

    int m_nNextOpponent = -1;
    std::vector<std::string> m_vecOpponentIDs;
    int m_nMode = 0;
    float m_fMyScore = 0.0f;
    float m_fTarget = 0.0f;
    bool m_bActive = false;
    bool m_bOwnChallenge = false;  // the opponent ids hold only the player's own id
    int m_nGaugeFrame = kLastGaugeFrame;
    engine::Point m_ptTitle;
    std::string m_strPhotoID;
};

// The challenge node's loader, registered under "CChallengeCBNode".
class CChallengeCBNodeLoader : public engine::NodeLoader
{
public:
    engine::Node* createNode(engine::Node* parent, engine::SceneFileReader& reader) override;
};
