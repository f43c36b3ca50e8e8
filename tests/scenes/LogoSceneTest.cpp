#include <gtest/gtest.h>

#include "Engine/runtime/Director.h"
#include "Framework/CGameScene.h"
#include "Framework/CSceneManager.h"
#include "Framework/CSingleton.h"
#include "Framework/CTextManager.h"
#include "Scenes/LogoScene/CLogoCBLayer.h"
#include "scenes/support/FrontEndTest.h"

namespace screens_test {
namespace {

class LogoSceneTest : public FrontEndTest
{
protected:
    CLogoCBLayer* EnterLogo(const bool korean)
    {
        CSingleton<CTextManager>::GetSingleton()->m_bKorean = korean;
        EnterScene(CSceneManager::eSCENE_ID_LOGO);
        return dynamic_cast<CLogoCBLayer*>(LayerOfCurrentScene(0));
    }
    static int SceneId() { return CSingleton<CSceneManager>::GetSingleton()->m_nCurSceneID; }

    // The frames the count-down takes: the time subtracted in float, frame by frame, until it reaches 0
    // or less, as the layer does it.
    static int FramesFor(const float seconds)
    {
        float left = seconds;
        int frames = 0;
        while (left > 0.0f) {
            left -= kDt;
            ++frames;
        }
        return frames;
    }
};

struct LogoCase
{
    bool korean;
    float seconds;
};

class LogoTiming : public LogoSceneTest, public ::testing::WithParamInterface<LogoCase>
{
};

TEST_P(LogoTiming, ChangesToTheLogInSceneAfterItsTimeAndShowsNodeTenOnlyInKorean)
{
    const LogoCase c = GetParam();
    CLogoCBLayer* const logo = EnterLogo(c.korean);
    ASSERT_NE(logo, nullptr);
    ASSERT_NE(logo->childByTag(CLogoCBLayer::eTAG_KOREAN_ONLY), nullptr);
    EXPECT_EQ(logo->childByTag(CLogoCBLayer::eTAG_KOREAN_ONLY)->isVisible(), c.korean);

    // 1.5 s or 3.0 s at 60 frames a second: 90 or 180 frames, one either side for float rounding.
    const int expected = c.korean ? 180 : 90;
    EXPECT_NEAR(FramesFor(c.seconds), expected, 1);
    int frames = 0;
    while (SceneId() == CSceneManager::eSCENE_ID_LOGO && frames < 400) {
        Step();
        ++frames;
    }
    EXPECT_EQ(frames, FramesFor(c.seconds));
    EXPECT_NEAR(frames, expected, 1);
    EXPECT_EQ(SceneId(), CSceneManager::eSCENE_ID_LOGIN);
}

INSTANTIATE_TEST_SUITE_P(Languages, LogoTiming,
                         ::testing::Values(LogoCase{false, CLogoCBLayer::kShowSeconds},
                                           LogoCase{true, CLogoCBLayer::kShowSecondsKorean}),
                         [](const ::testing::TestParamInfo<LogoCase>& info) {
                             return info.param.korean ? "Korean" : "English";
                         });

TEST_F(LogoSceneTest, AFrameLongerThanTheTimeLeftChangesTheSceneInThatFrameOnce)
{
    CLogoCBLayer* const logo = EnterLogo(false);
    ASSERT_NE(logo, nullptr);
    logo->retain();  // kept to read after the scene is gone
    Step(1, 2.0f);
    EXPECT_EQ(SceneId(), CSceneManager::eSCENE_ID_LOGIN);
    CGameScene* const login = CurrentScene();
    const float left = logo->GetRemainTime();
    EXPECT_LT(left, 0.0f);
    // Further frames of the outgoing layer count nothing more down, so nothing is asked again.
    Step(5);
    EXPECT_EQ(logo->GetRemainTime(), left);
    EXPECT_EQ(CurrentScene(), login);
    logo->release();
}

TEST_F(LogoSceneTest, BackDoesNothing)
{
    EnterLogo(false);
    Step(10);
    BackKey();
    Step();
    EXPECT_FALSE(engine::Director::shared().hasEnded());
    EXPECT_EQ(SceneId(), CSceneManager::eSCENE_ID_LOGO);
}

}  // namespace
}  // namespace screens_test
