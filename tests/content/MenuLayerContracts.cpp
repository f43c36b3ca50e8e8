/*
 * Tests the loaded layers of four menu screens and answers with fault texts, none when the layer
 * fits. Each public function first has CheckPaths compare tag paths with node kinds, then casts
 * the layer to its real class and gives up early when that fails. The small helpers afterwards add
 * their findings to the same vector. ListPictures looks at the shared sprite manager and the file
 * settings instead of the layer, so the sprite table must be registered before these functions
 * run.
 */
#include "content/MenuLayerContracts.h"

#include "Engine/platform/FileUtils.h"
#include "Engine/scene/Node.h"
#include "Engine/text/SystemFontLabel.h"
#include "Engine/widgets/ControlButton.h"
#include "Framework/CSingleton.h"
#include "Framework/CSpriteManager.h"
#include "Scenes/MenuScene/GameSelectLayer/CGameSelectCBLayer.h"
#include "Scenes/MenuScene/GuestMenuLayer/CGuestMenuCBLayer.h"
#include "Scenes/MenuScene/ItemSetLayer/CItemSetCBLayer.h"
#include "Scenes/MenuScene/MenuLayer/CMenuCBLayer.h"
#include "content/TagPaths.h"

namespace content_test {

namespace {

// Takes const void* so that a pointer to any widget class fits.
void Member(const char* const name, const void* const member, std::vector<std::string>& faults)
{
    if (member == nullptr) {
        faults.push_back(std::string(name) + " left empty");
    }
}

// An empty member is passed over, because Member reports it; a caller that wants both faults calls
// both. A filled member fails when the tag is absent or belongs to another node.
void SameNode(const char* const name, const engine::Node* const member, const CGameLayer* const layer,
              const int tag, std::vector<std::string>& faults)
{
    if (member != nullptr && member != layer->childByTag(tag)) {
        faults.push_back(std::string(name) + " is not tag " + std::to_string(tag));
    }
}

// The leaderboard button stays hidden: the file shows it, the layer hides it at load.
void HiddenAtLoad(const CGameLayer* const layer, const int tag, std::vector<std::string>& faults)
{
    const engine::Node* const node = layer->childByTag(tag);
    // A missing node is left to CheckPaths, so it is not reported twice.
    if (node != nullptr && node->isVisible()) {
        faults.push_back("tag " + std::to_string(tag) + " shown");
    }
}

// The ranking rows' medals, colours and frames, the item cards' icons and states, and the rows' photo
// placeholder picture.
void ListPictures(std::vector<std::string>& faults)
{
    // Exactly these ids are looked up; gaps such as 31 are not required.
    for (const int sprite : {30, 32, 33, 34, 35, 36, 38, 41, 43, 44, 57}) {
        if (CSingleton<CSpriteManager>::GetSingleton()->GetSpriteFrame(sprite) == nullptr) {
            faults.push_back("no frame for sprite " + std::to_string(sprite));
        }
    }
    const engine::FileUtils& files = engine::FileUtils::shared();
    // The name is first resolved against the current resource settings, and the resolved path is
    // the one tested.
    if (!files.fileExists(files.fullPathFor("Icon-Small-50.png"))) {
        faults.emplace_back("no photo placeholder picture");
    }
}

}  // namespace

std::vector<std::string> MenuFaults(CGameLayer* const layer)
{
    std::vector<std::string> faults;
    CheckPaths(layer,
               {{{10}, Kind::Node},
                {{11}, Kind::Button},
                {{12}, Kind::Button},
                {{13}, Kind::Label},
                {{14}, Kind::Button}},
               faults);
    auto* const menu = dynamic_cast<CMenuCBLayer*>(layer);
    // The member reads below need the real class. The path faults gathered so far are still
    // returned.
    if (menu == nullptr) {
        faults.emplace_back("not the main menu");
        return faults;
    }
    Member("m_pStartCtrlBt", menu->m_pStartCtrlBt, faults);
    Member("m_pTournamentTimeLabel", menu->m_pTournamentTimeLabel, faults);
    Member("m_pTournamentTitleLabel", menu->m_pTournamentTitleLabel, faults);
    // Tag 11 was already required to be a button, so this ties the member and the tag to the same
    // button.
    SameNode("m_pStartCtrlBt", menu->m_pStartCtrlBt, layer, 11, faults);
    HiddenAtLoad(layer, 14, faults);
    ListPictures(faults);
    return faults;
}

std::vector<std::string> GuestMenuFaults(CGameLayer* const layer)
{
    std::vector<std::string> faults;
    CheckPaths(layer, {{{10}, Kind::Node}, {{11}, Kind::Button}, {{12}, Kind::Button}}, faults);
    auto* const menu = dynamic_cast<CGuestMenuCBLayer*>(layer);
    if (menu == nullptr) {
        faults.emplace_back("not the guest menu");
        return faults;
    }
    Member("m_pStartCtrlBt", menu->m_pStartCtrlBt, faults);
    SameNode("m_pStartCtrlBt", menu->m_pStartCtrlBt, layer, 11, faults);
    // The button that must start hidden has tag 12 here, but 14 in the main menu.
    HiddenAtLoad(layer, 12, faults);
    ListPictures(faults);
    return faults;
}

std::vector<std::string> GameSelectFaults(CGameLayer* const layer)
{
    std::vector<std::string> faults;
    // Tag 10 occurs on two levels: {10} is the choice panel and {10, 10} a button inside it.
    CheckPaths(layer,
               {{{12}, Kind::Label},
                {{13}, Kind::Button},
                {{10}, Kind::Node},
                {{11}, Kind::Node},
                {{10, 10}, Kind::Button},
                {{10, 13}, Kind::Button},
                {{10, 11}, Kind::Label},
                {{10, 12}, Kind::Label},
                {{10, 14}, Kind::Label},
                {{10, 15}, Kind::Label},
                {{10, 16}, Kind::Button},
                {{10, 17}, Kind::Button}},
               faults);
    // The cast is a pure class test here, as no member is read afterwards.
    if (dynamic_cast<CGameSelectCBLayer*>(layer) == nullptr) {
        faults.emplace_back("not mode select");
        return faults;
    }
    // The choice shows first; the ranking panel only after a ranking button.
    const engine::Node* const choice = layer->childByTag(10);
    const engine::Node* const ranking = layer->childByTag(11);
    // Both panels are tested for null first; CheckPaths has already reported an absent one.
    if (choice != nullptr && !choice->isVisible()) {
        faults.emplace_back("the choice panel hidden");
    }
    if (ranking != nullptr && ranking->isVisible()) {
        faults.emplace_back("the ranking panel shown");
    }
    ListPictures(faults);
    return faults;
}

std::vector<std::string> ItemSetFaults(CGameLayer* const layer)
{
    std::vector<std::string> faults;
    CheckPaths(layer,
               {{{10}, Kind::Sprite},
                {{11}, Kind::Sprite},
                {{12}, Kind::Sprite},
                {{13}, Kind::Button},
                {{14}, Kind::Button},
                {{15}, Kind::Button},
                {{16}, Kind::SystemLabel},
                {{17}, Kind::Label}},
               faults);
    auto* const items = dynamic_cast<CItemSetCBLayer*>(layer);
    if (items == nullptr) {
        faults.emplace_back("not the item set-up");
        return faults;
    }
    Member("m_pStartCtrlBt", items->m_pStartCtrlBt, faults);
    Member("m_pBackCtrlBt", items->m_pBackCtrlBt, faults);
    // Two empty members would also compare equal, so the null test keeps them from being reported
    // as one shared button; Member has named them already.
    if (items->m_pStartCtrlBt != nullptr && items->m_pStartCtrlBt == items->m_pBackCtrlBt) {
        faults.emplace_back("start and back are one button");
    }
    ListPictures(faults);
    return faults;
}

}  // namespace content_test
