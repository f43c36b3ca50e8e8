// The same seeded Blitz game played twice in one process: the second takes its actions and particle
// systems from the pools the first filled, and must play exactly the same game.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "Board/CBlock.h"
#include "Engine/actions/ActionPool.h"
#include "Engine/actions/TimingActions.h"
#include "Engine/particles/ParticleSystemManager.h"
#include "Engine/runtime/Director.h"
#include "Framework/UTIL.h"
#include "board/support/BlitzWorld.h"

namespace board_test {
namespace {

constexpr long kSeed = 808;
constexpr int kFrames = 60 * 25;
constexpr int kFramesPerMove = 20;

// Every rule call with its frame of the game, the scores, the sounds, the live particle systems now and then, and
// the grid at the end.
std::vector<std::string> PlayGame()
{
    BlitzWorld world({1, 2, 4});
    engine::ParticleSystemManager::shared().setSeed(99);
    world.Build(kSeed);
    world.World().ClearSounds();
    const auto start = static_cast<unsigned>(engine::Director::shared().frameCount());
    std::vector<std::string> log;
    for (int frame = 1; frame <= kFrames; ++frame) {
        if (frame % kFramesPerMove == 0) {
            world.Player().Drag(world.Player().AnyPath(3, 3 + static_cast<std::size_t>(frame / kFramesPerMove % 4)));
        }
        world.Step();
        if (frame % 30 == 0) {
            log.push_back("systems " + std::to_string(engine::ParticleSystemManager::shared().systemCount()));
        }
    }
    for (const auto& call : world.Delegate().calls) {
        std::string text = call.name + " @" + std::to_string(call.frame - start);
        for (const int arg : call.args) {
            text += " " + std::to_string(arg);
        }
        log.push_back(text);
    }
    for (const int score : world.Delegate().scores) {
        log.push_back("score " + std::to_string(score));
    }
    for (const int sound : world.World().PlayedSounds()) {
        log.push_back("sound " + std::to_string(sound));
    }
    log.push_back(world.World().GridText());
    log.push_back("total " + std::to_string(world.Rule().m_nTotalScore));
    UTIL::StopRandReplayForTest();
    return log;
}

TEST(WarmPoolsGame, TheSecondGameOnWarmPoolsPlaysExactlyAsTheFirst)
{
    const std::vector<std::string> first = PlayGame();
    ASSERT_GT(engine::ActionPool<engine::Sequence>::spareCount(), 0u) << "the first game filled the pools";
    const std::vector<std::string> second = PlayGame();
    EXPECT_EQ(first, second);
    const auto scores = std::count_if(first.begin(), first.end(),
                                      [](const std::string& line) { return line.rfind("score ", 0) == 0; });
    EXPECT_GT(scores, 20) << "the game made releases";
}

}  // namespace
}  // namespace board_test
