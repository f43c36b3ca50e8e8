#pragma once

// The world of the gift shop and the message box: the real menu scene of a player logged in with the
// social network (the network back-end in place, answering through the recording Java bridge), the clock
// injected, today's daily coins and the log-in reward taken, the items and their contents registered,
// the record with server id "55", 500 coins and no items, and the game server scripted through the
// FrontEndTest's HTTP client.

#include <cstdint>
#include <string>
#include <vector>

#include "Engine/base/Geometry.h"
#include "scenes/support/FrontEndTest.h"

class CMenuScene;

namespace engine {
class Node;
class TableView;
class TableViewCell;
}  // namespace engine
class CServerMessage;

namespace screens_test {

class GiftScreensTest : public FrontEndTest
{
protected:
    static constexpr std::int64_t kNow = 1893456000;  // 2030-01-01 00:00:00 UTC

    void SetUp() override;
    void TearDown() override;

    // A friend who plays, with his server id.
    static void AddPlayFriend(const std::string& socialId, const std::string& name,
                              const std::string& serverId, int level = 1);
    // Enters the menu scene (its main menu) and returns it.
    CMenuScene* EnterMenu();
    // A social result as the Java side would deliver it, then the frame that hands it out.
    static void SocialResult(int kind);
    // The Java calls of a method, each as "arg | arg ...".
    static std::vector<std::string> JavaCalls(const std::string& method);
    // The bodies the game sent for a command, in order.
    std::vector<std::string> Bodies(const std::string& command) const;
    // Lets the popup's opening end, then taps a question's Cancel.
    void TapPopupCancel();
    // A server reply handed to the current scene's layers, as the server manager does after its handler.
    static void Reply(const CServerMessage& message, const std::string& text);
    // The cell in view at an index of a list layer's table view, or null.
    static engine::TableViewCell* CellAt(const engine::Node* list, int index);
    // The cell count of a list layer's table view, 0 without one.
    static unsigned int CellCount(const engine::Node* list);
    // The coins the record on disk holds.
    static int SavedCoins();

    static std::int64_t s_now;
};

}  // namespace screens_test
