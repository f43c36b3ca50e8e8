#pragma once

#include <string>

class CRankTableLayer;

namespace engine {
class Node;
}

// What the main menu and the guest menu share.
namespace menu_parts {

constexpr int kTextWait = 26;
constexpr int kViewGameSelect = 5;
constexpr int kLeaderboardSetting = 4;  // the settings value that says the leaderboard was opened once

void EnableButton(engine::Node* node, bool enable);
// Hidden and disabled: the leaderboard button waits for a back-end that exists.
void HideButton(engine::Node* node);
// The start button's caption (text 5).
void SetStartTitle(engine::Node* node);
// The quit question (text 90) with its answer.
void AskToQuit();
// Shows the leaderboard once the service has started, else starts it; the first time also sets the
// settings value and saves it.
void OpenLeaderboard();
// The ranking table of a menu on the holder (null: logged, no table), with `count` rows.
CRankTableLayer* CreateRankTable(engine::Node* holder, unsigned int count);
// A text of the table with three whole-number conversions filled in. A text that is not exactly three
// "%d" (a broken table) is never used as a format: the numbers are shown plainly.
std::string FormatThreeInts(const std::string& format, int first, int second, int third);

}  // namespace menu_parts
