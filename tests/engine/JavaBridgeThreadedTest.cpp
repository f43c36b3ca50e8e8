/*
 * Runs four threads against one RecordingJavaBridge, each mixing recorded calls with making,
 * reading and releasing strings. After the join it checks that no call was lost, nothing is still
 * live, and each thread's calls kept their order. The bridge is local and used directly, so the
 * shared one plays no part.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <map>
#include <string>
#include <thread>
#include <vector>

#include "Engine/platform/RecordingJavaBridge.h"

using namespace engine;

// The game thread calls Java while the Java side's threads hand strings to
// native entry points, which read them through the same bridge.
TEST(JavaBridgeThreaded, CallsAndStringReadsFromManyThreadsAreAllRecorded)
{
    constexpr int kThreads = 4;
    constexpr int kCallsEach = 500;
    RecordingJavaBridge bridge;
    std::atomic<bool> go{false};
    std::atomic<int> readsCorrect{0};
    std::vector<std::thread> threads;
    // Sized up front so that each thread writes only its own element and the vector never
    // reallocates beneath them.
    std::vector<std::thread::id> ids(kThreads);
    for (int t = 0; t < kThreads; ++t) {
        threads.emplace_back([&, t] {
            ids[static_cast<std::size_t>(t)] = std::this_thread::get_id();
            // Holding the threads back until all exist makes them overlap. It also keeps their ids
            // distinct, since the id of a finished thread may be reused.
            while (!go.load()) {
                std::this_thread::yield();
            }
            const std::string name = "user-" + std::to_string(t);
            for (int i = 0; i < kCallsEach; ++i) {
                bridge.callStaticVoidMethod("com/example/Game", "TrackEvent", "(Ljava/lang/String;I)V",
                                            {JavaArg::text(name.c_str()), JavaArg::integer(i)});
                const jstring text = bridge.newString(name.c_str());
                if (bridge.readString(nullptr, text) == name) {
                    readsCorrect.fetch_add(1);
                }
                bridge.releaseString(text);
            }
        });
    }
    go.store(true);
    for (std::thread& thread : threads) {
        thread.join();
    }

    EXPECT_EQ(readsCorrect.load(), kThreads * kCallsEach);
    EXPECT_EQ(bridge.liveStrings(), 0);
    EXPECT_EQ(bridge.liveClassRefs(), 0);
    const std::vector<RecordingJavaBridge::Call> calls = bridge.calls();
    ASSERT_EQ(calls.size(), static_cast<std::size_t>(kThreads * kCallsEach));
    // Each thread's calls carry its own id and its own text, in its order.
    std::map<std::thread::id, int> nextValue;
    for (const RecordingJavaBridge::Call& call : calls) {
        // The position in ids is the thread's number, which gives back the text it sent: index 2
        // means "user-2".
        const auto it = std::find(ids.begin(), ids.end(), call.thread);
        ASSERT_NE(it, ids.end());
        const std::string expectedName = "user-" + std::to_string(it - ids.begin());
        ASSERT_EQ(call.args.size(), 2u);
        EXPECT_EQ(std::get<std::string>(call.args[0]), expectedName);
        // A missing map entry starts at 0, so a thread's calls must carry 0, 1, 2 and so on,
        // however the threads interleave in the record.
        EXPECT_EQ(std::get<jint>(call.args[1]), nextValue[call.thread]++);
    }
}
