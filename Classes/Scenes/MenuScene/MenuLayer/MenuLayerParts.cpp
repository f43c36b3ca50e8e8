/*
 * Free functions for the menus that work on nodes looked up by the caller and on the framework
 * singletons. The button helpers test the node's real type first, so a null or foreign node
 * changes nothing. Quitting and the leaderboard pass the work to the scene and game center
 * managers, while the ranking table and the formatted text are handed back to the caller.
 */
#include "Scenes/MenuScene/MenuLayer/MenuLayerParts.h"

#include <cstdio>

#include "Engine/widgets/ControlButton.h"
#include "Framework/CConfigManager.h"
#include "Framework/CSceneManager.h"
#include "Framework/CSingleton.h"
#include "Framework/CTextManager.h"
#include "Framework/GameLog.h"
#include "Framework/UTIL.h"
#include "Scenes/MenuScene/MenuLayer/CMenuExit_PopupDelegate.h"
#include "Scenes/MenuScene/Tables/CRankTableLayer.h"
#include "Services/CGameCenterManager.h"

namespace menu_parts {

namespace {

constexpr int kTextStart = 5;
constexpr int kTextQuit = 90;
constexpr int kZOrderTable = 100;

}  // namespace

// A null node or one of another type is passed over silently, unlike in HideButton and
// SetStartTitle, which log it.
void EnableButton(engine::Node* const node, const bool enable)
{
    if (auto* const button = dynamic_cast<engine::ControlButton*>(node)) {
        button->setEnabled(enable);
    }
}

void HideButton(engine::Node* const node)
{
    if (auto* const button = dynamic_cast<engine::ControlButton*>(node)) {
        button->setEnabled(false);
        button->setVisible(false);
    } else {
        GameLog("menu: the leaderboard button is missing");
    }
}

void SetStartTitle(engine::Node* const node)
{
    if (auto* const button = dynamic_cast<engine::ControlButton*>(node)) {
        button->setTitleForState(CSingleton<CTextManager>::GetSingleton()->GetText(kTextStart),
                                 engine::ControlState::Normal);
        button->needsLayout();
    } else {
        GameLog("menu: the start button is missing");
    }
}

void AskToQuit()
{
    CSingleton<CSceneManager>::GetSingleton()->ShowPopup(CSceneManager::ePOPUP_TYPE_OK_CANCEL,
                                                         CSingleton<CTextManager>::GetSingleton()->GetText(kTextQuit),
                                                         new CMenuExit_PopupDelegate());
}

void OpenLeaderboard()
{
    CGameCenterManager* const gameCenter = CSingleton<CGameCenterManager>::GetSingleton();
    if (gameCenter->IsStarted()) {
        gameCenter->ShowLeaderboard();
    } else {
        gameCenter->Start();
    }
    // The setting is written whether the service was started or shown, and only while it still
    // reads 0, so later openings save nothing.
    CConfigManager* const config = CSingleton<CConfigManager>::GetSingleton();
    if (config->GetValue(kLeaderboardSetting) == 0) {
        config->SetValue(kLeaderboardSetting, 1);
        config->Save();
    }
}

CRankTableLayer* CreateRankTable(engine::Node* const holder, const unsigned int count)
{
    if (holder == nullptr) {
        GameLog("menu: no holder for the ranking");
        return nullptr;
    }
    CRankTableLayer* const table = CRankTableLayer::create();
    table->CreateTableView(count, {14, 112}, {293, 250}, {293, 50}, engine::ScrollDirection::Vertical);
    // The table hangs on the holder; the pointer returned is for access only.
    holder->addChild(table, kZOrderTable);
    return table;
}

std::string FormatThreeInts(const std::string& format, const int first, const int second, const int third)
{
    char text[256] = {};
    // The format comes from a text table at run time, where the compiler cannot check it. A "%s"
    // in it would make snprintf read an int as a pointer, so the conversions are compared with
    // three "%d" first.
    if (UTIL::IsFormatOf(format.c_str(), "ddd")) {
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wformat-nonliteral"
        std::snprintf(text, sizeof(text), format.c_str(), first, second, third);
#pragma GCC diagnostic pop
    } else {
        GameLog("menu: text \"%s\" is not a format of three numbers", format.c_str());
        // The numbers 3, 1 and 2 come out as "3 1 2". Here as above, snprintf cuts the text at 255
        // characters and ends it with a zero.
        std::snprintf(text, sizeof(text), "%d %d %d", first, second, third);
    }
    return text;
}

}  // namespace menu_parts
