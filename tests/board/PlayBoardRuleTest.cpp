// The rule base: the combo and its timer, the rolling score, the defaults of every hook.
#include <gtest/gtest.h>

#include "Board/CPlayBoard.h"
#include "Board/CPlayBoardRule.h"
#include "board/support/BoardWorld.h"

using namespace board_test;

namespace {

// Scores what the test sets.
class ScoredRule : public CPlayBoardRule
{
public:
    // RemoveBlocks of the base asks this hook for the points of a removal, so totals in these
    // tests depend only on nNextScore and not on the board's selection or blocks.
    int GetNowScore() override { return nNextScore; }
    int nNextScore = 0;
};

class Rule : public ::testing::Test
{
protected:
    // The rule gets its two pointers by hand, and the board has no blocks: the base rule is driven
    // here through m_nRemoveCount and Update alone.
    void SetUp() override
    {
        rule.m_pPlayBoard = &board;
        rule.m_pDelegate = &delegate;
    }

    // Both inputs have to be in place before RemoveBlocks, which reads them during the call. The
    // default of 3 is the smallest count that scores; 0, 1 and 2 are covered by a test of their
    // own.
    void Removal(const int score, const int removed = 3)
    {
        board.m_nRemoveCount = removed;
        rule.nNextScore = score;
        rule.RemoveBlocks();
    }
    void Frames(const int count)
    {
        for (int i = 0; i < count; ++i) {
            rule.Update(kDt);
        }
    }

    CPlayBoard board;
    ScoredRule rule;
    // Stands before the delegate, which is constructed from it: members are built in the order of
    // their declaration.
    EventLog log;
    RecordingDelegate delegate{log};
};

// The shown scores of a roll of `pending` points from `shown`, stepped as the rule steps them.
std::vector<int> Roll(float pending, int shown, const int total, const float speed)
{
    std::vector<int> sent;
    while (pending > 0.0f) {
        // The same float steps as the rule takes, not a closed formula, so that rounding falls in
        // the same frames and whole lists can be compared for equality.
        const float step = kDt * speed;
        pending -= step;
        if (pending <= 0.0f) {
            // The last step jumps to the total. This makes up for the fractions that the
            // truncation below drops on the way.
            shown = total;
        } else {
            // The fraction is lost in each frame and not carried. From 200 with a step of about
            // 46.67 the shown values are 246, then 292, not 293.
            shown = static_cast<int>(static_cast<float>(shown) + step);
        }
        sent.push_back(shown);
    }
    return sent;
}

}  // namespace

TEST_F(Rule, TheComboEndsInTheFrameItsTimerGoesBelowZero)
{
    Removal(600);
    EXPECT_EQ(rule.GetCombo(), 1);
    EXPECT_EQ(rule.GetComboTimer(), 1.8f);
    // Counted by repeated float subtraction, as the timer itself runs. Going below zero is what
    // ends the combo, so a timer at exactly 0 still holds it.
    const int frames = FramesUntilBelowZero(1.8f);
    Frames(frames - 1);
    EXPECT_EQ(rule.GetCombo(), 1);
    EXPECT_EQ(delegate.nComboResets, 0);
    Frames(1);
    EXPECT_EQ(rule.GetCombo(), 0);
    EXPECT_EQ(delegate.nComboResets, 1);
    // The timer stays below zero from here on; more frames must not report the reset again.
    Frames(200);
    EXPECT_EQ(delegate.nComboResets, 1);
}

TEST_F(Rule, RemovalsWithinTheComboTimeContinueTheComboAndLaterOnesStartANewRun)
{
    struct Case
    {
        float gapSeconds;
        std::vector<int> comboCounts;
        int resetsBefore;
        int comboAfter;
    };
    // At 60 frames a second, 1.7 s are 102 frames, inside the 1.8 s of the timer: the second
    // removal is announced as combo 2. 1.9 s are 114 frames: the combo was reset once, and the
    // second removal starts again at 1 without an announcement.
    for (const Case& c : {Case{1.7f, {2}, 0, 2}, Case{1.9f, {}, 1, 1}}) {
        SCOPED_TRACE(c.gapSeconds);
        // Each case has its own board, rule and log, since a combo or a highest combo left from
        // the case before would change the counts.
        CPlayBoard localBoard;
        ScoredRule local;
        EventLog localLog;
        RecordingDelegate recorder(localLog);
        local.m_pPlayBoard = &localBoard;
        local.m_pDelegate = &recorder;
        localBoard.m_nRemoveCount = 3;
        local.RemoveBlocks();
        EXPECT_TRUE(recorder.vecComboCounts.empty());  // the first of a run is not announced
        // Adding 0.5 rounds to the nearest frame; a product a hair below 102 would otherwise be
        // cut to 101.
        for (int i = 0; i < static_cast<int>(c.gapSeconds * 60.0f + 0.5f); ++i) {
            local.Update(kDt);
        }
        EXPECT_EQ(recorder.nComboResets, c.resetsBefore);
        local.RemoveBlocks();
        EXPECT_EQ(recorder.vecComboCounts, c.comboCounts);
        EXPECT_EQ(local.GetCombo(), c.comboAfter);
        EXPECT_EQ(local.m_nMaxCombo, c.comboAfter > 1 ? 2 : 1);
    }
}

TEST_F(Rule, AScoreRollsToItsTotalInHalfASecondAndEndsExactlyOnIt)
{
    Removal(600);
    EXPECT_EQ(rule.m_nTotalScore, 600);
    EXPECT_EQ(rule.GetPendingScore(), 600.0f);
    EXPECT_EQ(rule.GetShowScore(), 0);
    // Twice the half second that the roll takes, so a score sent after its end would show up as an
    // extra entry.
    Frames(60);

    // 1,200 points a second: 20 a frame, truncated, the last one snapped to the total.
    const std::vector<int> expected = Roll(600.0f, 0, 600, 1200.0f);
    EXPECT_EQ(delegate.vecScores, expected);
    // 600 points at 20 a frame are 30 steps. Float rounding can leave a tiny rest after the 30th,
    // which then takes a 31st.
    ASSERT_GE(delegate.vecScores.size(), 30u);
    EXPECT_LE(delegate.vecScores.size(), 31u);
    // Covers the first 28 entries, 20 to 560, as exact multiples. The end of the roll, where
    // rounding matters, is left to the comparison with Roll.
    for (std::size_t i = 0; i + 1 < 29; ++i) {
        EXPECT_EQ(delegate.vecScores[i], 20 * static_cast<int>(i + 1));
    }
    EXPECT_EQ(delegate.vecScores.back(), 600);
    EXPECT_EQ(rule.GetShowScore(), 600);
    EXPECT_EQ(rule.GetPendingScore(), 0.0f);
}

TEST_F(Rule, ASecondRemovalDuringTheRollAddsToThePendingScoreAndSpeedsItUp)
{
    Removal(600);
    // Ten frames of 20 points: 200 are shown and about 400 are still pending.
    Frames(10);
    const float pendingBefore = rule.GetPendingScore();
    const int shownBefore = rule.GetShowScore();
    EXPECT_EQ(shownBefore, 200);
    // Drops the ten scores of the first roll, so that the comparison below sees only what follows
    // the second removal.
    delegate.vecScores.clear();
    Removal(1000);
    EXPECT_EQ(rule.m_nTotalScore, 1600);
    EXPECT_EQ(rule.GetPendingScore(), pendingBefore + 1000.0f);
    Frames(60);
    // The new amount shows within half a second at twice the new pending amount per second.
    EXPECT_EQ(delegate.vecScores,
              Roll(pendingBefore + 1000.0f, shownBefore, 1600, 2.0f * (pendingBefore + 1000.0f)));
    EXPECT_EQ(delegate.vecScores.back(), 1600);
}

TEST_F(Rule, NothingIsSentWhileNothingIsPending)
{
    Frames(120);
    EXPECT_TRUE(delegate.vecScores.empty());
    Removal(600);
    Frames(60);
    const std::size_t sent = delegate.vecScores.size();
    Frames(60);
    EXPECT_EQ(delegate.vecScores.size(), sent);
}

TEST_F(Rule, ARemovalOfTwoOrFewerBlocksChangesNeitherComboNorScore)
{
    // The score is set to 600 in each round, so a total of 0 shows that the count alone blocks it.
    // The empty log shows that the delegate was not called either.
    for (const int removed : {0, 1, 2}) {
        Removal(600, removed);
    }
    EXPECT_EQ(rule.GetCombo(), 0);
    EXPECT_EQ(rule.m_nTotalScore, 0);
    EXPECT_EQ(rule.GetPendingScore(), 0.0f);
    EXPECT_TRUE(log.empty());
}

// m_pDelegate is not set in this test, so the combo, its reset and NoMoves all run without anyone
// to report to.
TEST(RuleBase, EveryHookHasItsDefaultAndRunsWithoutADelegate)
{
    CPlayBoard board;
    CPlayBoardRule rule;
    rule.m_pPlayBoard = &board;
    EXPECT_EQ(rule.GetFirstBlockType(), 0);
    EXPECT_EQ(rule.GetCreateBlockType(false), 1);
    EXPECT_EQ(rule.GetCreateBlockType(true), 1);
    EXPECT_EQ(rule.GetCreateBlockTypeCount(), 0);
    EXPECT_EQ(rule.GetNowScore(), 0);
    EXPECT_EQ(rule.GetBombTime(), 10.0f);
    EXPECT_FALSE(rule.IsBombPaused());

    board.m_nRemoveCount = 3;
    rule.RemoveBlocks();
    rule.RemoveBlocks();
    EXPECT_EQ(rule.GetCombo(), 2);
    // 200 frames are about 3.3 s, well past the 1.8 s of the combo timer.
    for (int i = 0; i < 200; ++i) {
        rule.Update(kDt);
    }
    EXPECT_EQ(rule.GetCombo(), 0);
    rule.NoMoves();
    // The highest combo outlives the reset that took the current one back to 0.
    EXPECT_EQ(rule.m_nMaxCombo, 2);
}
