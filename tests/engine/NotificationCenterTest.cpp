/*
 * Checks how the notification centre registers, calls and removes observers, including changes
 * made while a post is running. An observer is known by its owner's address together with the
 * name, so the local ints serve only as distinct addresses. The callbacks write to a log, and its
 * order shows who was called and when.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Engine/runtime/NotificationCenter.h"

using namespace engine;

namespace {
using Log = std::vector<std::string>;
}

TEST(NotificationCenter, PostReachesTheObserversOfTheNameInOrderWithTheObject)
{
    NotificationCenter& centre = NotificationCenter::shared();
    Log log;
    int ownerA = 0;
    int ownerB = 0;
    int payload = 7;
    // B registers before A, so the log shows registration order and not the order of the owners.
    centre.addObserver(&ownerB, "event_come_to_foreground", [&](void* object) {
        log.push_back("b " + std::to_string(*static_cast<int*>(object)));
    });
    centre.addObserver(&ownerA, "event_come_to_foreground", [&](void*) { log.push_back("a"); });
    centre.addObserver(&ownerA, "other", [&](void*) { log.push_back("other"); });
    centre.post("event_come_to_foreground", &payload);
    EXPECT_EQ(log, (Log{"b 7", "a"}));
    centre.post("nobody");
    EXPECT_EQ(log.size(), 2u);
}

TEST(NotificationCenter, RemovalByOwnerAndByNameAndAddingAgainReplaces)
{
    NotificationCenter& centre = NotificationCenter::shared();
    Log log;
    int owner = 0;
    int other = 0;
    centre.addObserver(&owner, "x", [&](void*) { log.push_back("first"); });
    centre.addObserver(&other, "x", [&](void*) { log.push_back("other"); });
    // The same owner and name replace the first callback, and the new one goes to the end, behind
    // "other".
    centre.addObserver(&owner, "x", [&](void*) { log.push_back("second"); });
    centre.addObserver(&owner, "y", [&](void*) { log.push_back("y"); });
    centre.post("x");
    EXPECT_EQ(log, (Log{"other", "second"}));
    centre.removeObserver(&other, "x");
    EXPECT_EQ(centre.observerCount("x"), 1u);
    centre.removeAllObservers(&owner);
    EXPECT_EQ(centre.observerCount("x"), 0u);
    EXPECT_EQ(centre.observerCount("y"), 0u);
}

TEST(NotificationCenter, ObserversAddedDuringAPostWaitAndRemovedOnesAreSkipped)
{
    NotificationCenter& centre = NotificationCenter::shared();
    Log log;
    int first = 0;
    int second = 0;
    int late = 0;
    centre.addObserver(&first, "x", [&](void*) {
        log.push_back("first");
        centre.removeAllObservers(&second);
        // The callback goes on using its captures after taking itself off, so the centre has to
        // keep it alive until it returns.
        centre.removeAllObservers(&first);  // itself, while running
        centre.addObserver(&late, "x", [&](void*) { log.push_back("late"); });
    });
    centre.addObserver(&second, "x", [&](void*) { log.push_back("second"); });
    centre.post("x");
    EXPECT_EQ(log, (Log{"first"}));
    centre.post("x");
    // By the second post both early observers are gone, and only the one added during the first
    // post is left.
    EXPECT_EQ(log, (Log{"first", "late"}));
}
