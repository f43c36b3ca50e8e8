#pragma once

#include <initializer_list>
#include <string>

namespace engine {
class Node;
}

class CSocialFeedMessage;

// What the end screens of a game (game over, level up, rank up) do alike.
namespace end_screen {

constexpr float kTurnSeconds = 10.0f;
// The tag of a decoration's endless turn, so that showing a screen again restarts it instead of adding a
// second turn.
constexpr int kTurnActionTag = 0x7475726e;

// Turns the node endlessly, 360 degrees every 10 seconds; nothing for none.
void TurnForever(engine::Node* node);
// The node fades in after `delaySeconds` over `seconds`; nothing for none.
void FadeInAfter(engine::Node* node, float delaySeconds, float seconds);

// A boast's feed post of `kind` (9 the player's own feed, 10 a friend's): the feed title text, the
// description text filled with `fields`, no caption, the maker's social page as the link and the feed
// picture. The description text is a format of our own tables; it is used only when it has exactly one
// "%s" per field (and otherwise literal "%%"), and the fields go in as arguments. Otherwise the fields are
// joined by blanks, with a log line. The caller owns the message.
CSocialFeedMessage* NewBoastFeed(int kind, const std::string& friendId, int descriptionTextId,
                                 std::initializer_list<std::string> fields);

}  // namespace end_screen
