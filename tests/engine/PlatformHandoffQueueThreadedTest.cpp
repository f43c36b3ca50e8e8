/*
 * Checks a queue that passes items from several threads to one consumer. Items leave oldest first,
 * singly through takeOne() or in bulk through drain(), which hands each to a callback and returns
 * how many it passed on. The first tests fix the single-threaded rules, including callbacks that
 * use the queue they are called from; the last one adds real contention.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <string>
#include <thread>
#include <vector>

#include "Engine/platform/HandoffQueue.h"

using namespace engine;

namespace {

struct Result
{
    int producer = 0;
    int sequence = 0;
};

}  // namespace

TEST(PlatformHandoffQueue, TakesItemsOldestFirstOneAtATimeOrAll)
{
    HandoffQueue<std::string> queue;
    EXPECT_FALSE(queue.takeOne().has_value());
    queue.push("a");
    queue.push("b");
    queue.push("c");
    EXPECT_EQ(queue.takeOne(), "a");
    std::vector<std::string> drained;
    EXPECT_EQ(queue.drain([&](std::string&& s) { drained.push_back(std::move(s)); }), 2u);
    EXPECT_EQ(drained, (std::vector<std::string>{"b", "c"}));
    EXPECT_TRUE(queue.empty());
}

TEST(PlatformHandoffQueue, AnItemPushedWhileDrainingWaitsForTheNextDrain)
{
    HandoffQueue<int> queue;
    queue.push(1);
    std::vector<int> seen;
    // Each callback pushes another item, so a drain that ran until the queue was empty would never
    // end.
    queue.drain([&](int&& v) {
        seen.push_back(v);
        queue.push(v + 1);
    });
    EXPECT_EQ(seen, (std::vector<int>{1}));
    EXPECT_EQ(queue.size(), 1u);
    EXPECT_EQ(queue.takeOne(), 2);
}

TEST(PlatformHandoffQueue, ADrainInsideADrainTakesNothing)
{
    HandoffQueue<int> queue;
    queue.push(1);
    queue.push(2);
    std::vector<int> seen;
    // Starts at a value no drain here can return, so the final 0 must come from the inner call.
    std::size_t inner = 99;
    queue.drain([&](int&& v) {
        seen.push_back(v);
        // The outer drain already owns both items; had the inner one taken any, it would show as a
        // negative number.
        inner = queue.drain([&](int&& w) { seen.push_back(-w); });
    });
    EXPECT_EQ(seen, (std::vector<int>{1, 2}));
    EXPECT_EQ(inner, 0u);
}

TEST(PlatformHandoffQueue, ManyProducersLoseNothingAndKeepTheirOwnOrder)
{
    constexpr int kProducers = 4;
    constexpr int kItemsEach = 20000;
    HandoffQueue<Result> queue;
    std::atomic<bool> go{false};
    std::vector<std::thread> producers;
    for (int p = 0; p < kProducers; ++p) {
        producers.emplace_back([&, p] {
            // Holds the producers until all are created, so that their pushes overlap.
            while (!go.load()) {
                std::this_thread::yield();
            }
            for (int i = 0; i < kItemsEach; ++i) {
                queue.push({p, i});
            }
        });
    }

    // The game thread: alternates whole drains and single takes while the
    // producers push.
    std::vector<int> next(kProducers, 0);
    int received = 0;
    bool ordered = true;
    const auto accept = [&](const Result& r) {
        // next holds the sequence expected from each producer: after item 5 of producer 2 it is 6,
        // and a 7 arriving then would clear ordered. Only this thread touches these variables, so
        // they need no lock.
        ordered = ordered && r.sequence == next[static_cast<std::size_t>(r.producer)];
        next[static_cast<std::size_t>(r.producer)] = r.sequence + 1;
        ++received;
    };
    go.store(true);
    while (received < kProducers * kItemsEach) {
        queue.drain([&](Result&& r) { accept(r); });
        if (const std::optional<Result> one = queue.takeOne()) {
            accept(*one);
        }
    }
    for (std::thread& t : producers) {
        t.join();
    }
    EXPECT_TRUE(ordered);
    EXPECT_EQ(received, kProducers * kItemsEach);
    EXPECT_TRUE(queue.empty());
    for (const int n : next) {
        // The last sequence is 19999, so each entry must end at 20000.
        EXPECT_EQ(n, kItemsEach);
    }
}
