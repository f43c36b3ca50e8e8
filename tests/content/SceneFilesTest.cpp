/*
 * Loads game scene files through the scenes that use them and compares what a file offers with
 * what its layer's code takes from it. A table of contracts drives the main test: it reads the
 * file's JSON for names first, then changes to the scene and hands the built layer to the row's
 * check function, which returns fault texts, an empty list meaning success. Another group of tests
 * alters one member in a temporary copy of the resources and looks at the assertion boxes that
 * loading raises. These tests share a fixture that prepares a temporary directory, the game world
 * and an empty box record. Play mode, language and resource root must be set before ChangeScene,
 * because the scene is built from them.
 */
#include <cjson/cJSON.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <set>
#include <string>
#include <vector>

#include "Engine/graphics/Sprite.h"
#include "Engine/input/TouchDispatcher.h"
#include "Engine/lists/ScrollView.h"
#include "Engine/platform/FileUtils.h"
#include "Engine/platform/MessageBox.h"
#include "Engine/runtime/Director.h"
#include "Engine/scenefile/AnimationManager.h"
#include "Engine/text/BitmapFontLabel.h"
#include "Engine/text/SystemFontLabel.h"
#include "Engine/text/TextLabel.h"
#include "Engine/widgets/ControlButton.h"
#include "Framework/CGameLayer.h"
#include "Framework/CGameScene.h"
#include "Framework/CSceneManager.h"
#include "Framework/CSingleton.h"
#include "Framework/CSoundManager.h"
#include "Framework/CSpriteManager.h"
#include "Framework/CTextManager.h"
#include "Framework/SpriteTable.h"
#include "Scenes/LoginScene/CLoginCBLayer.h"
#include "Scenes/LoginScene/CProtectionCBLayer.h"
#include "Scenes/LogoScene/CLogoCBLayer.h"
#include "Scenes/MenuScene/MenuBackLayer/CMenuBackCBLayer.h"
#include "Scenes/PlayScene/CChallengeCBNode.h"
#include "Scenes/MenuScene/CoinShopLayer/CCoinShopCBLayer.h"
#include "Scenes/MenuScene/FriendsLayer/CFriendsCBLayer.h"
#include "Scenes/MenuScene/GiftShopLayer/CGiftShopCBLayer.h"
#include "Scenes/MenuScene/MessageBoxLayer/CMessageBoxCBLayer.h"
#include "Scenes/MenuScene/NewsLayer/CNewsCBLayer.h"
#include "Scenes/MenuScene/SettingLayer/CSettingCBLayer.h"
#include "Scenes/MenuScene/TourEndLayer/CTourEndCBLayer.h"
#include "Scenes/PlayScene/CPlayLayer.h"
#include "Scenes/PlayScene/PauseLayer/CPauseCBLayer.h"
#include "Scenes/PlayScene/PlayBlitzScene/CPlayBlitzCBLayer.h"
#include "Scenes/PlayScene/PlayBombScene/CPlayBombCBLayer.h"
#include "Scenes/TopInfoLayer/CTopInfoCBLayer.h"
#include "Services/CBillingManager.h"
#include "Services/CContentManager.h"
#include "Services/CUserDataManager.h"
#include "content/EndScreenContracts.h"
#include "content/MenuLayerContracts.h"
#include "support/GameWorld.h"

// The screens trust their scene files: a member the code binds that the file lacks stays empty, a handler
// name that resolves to nothing leaves a dead button, and a missing timeline never reports its end where
// the code waits for it. Each file is read here through the real reader with its real layer class, in the
// scene that loads it, and held to what the code uses. The later screens add their rows to the table.

namespace {

// One row pairs a file with a scene that loads it, so a file used by several scenes has several
// rows: TopInfo.ccbi has three, for the menu, Blitz and Bomb. File, scene and tag together also
// make the name of the test, so two rows may not share all three.
struct SceneFileContract
{
    // A name inside Resources/ccb. The part before the first dot also goes into the test's name.
    const char* file;
    int sceneId;  // a scene that loads the file
    int tag;      // the file's layer tag in that scene
    // Compared as text with the layer's kindName(), which tells Blitz and Bomb variants apart
    // where both load the same file.
    const char* layerKind;
    // Compared with the file as a whole set, in both directions: an empty list demands that the
    // file binds no member to its root, and a name only the file has fails as well. The same holds
    // for the handlers below.
    std::vector<std::string> members;   // every member the code binds
    std::vector<std::string> handlers;  // every control handler the code resolves
    // Unlike members and handlers, an empty list here asks for nothing, and children with other
    // tags are allowed.
    std::vector<int> tags;              // the root's child tags the code uses
    // These must be among the file's sequences and known to the layer's animation manager; further
    // sequences in the file do no harm. A row without timelines does not need an animation manager
    // at all.
    std::vector<std::string> timelines;
    // The members of `members` that stayed empty after loading.
    std::function<std::vector<std::string>(CGameLayer*)> unboundMembers;
};

// Collects what a file names under its root: members whose target is the root and handler names.
void Collect(const cJSON* node, std::set<std::string>& members, std::set<std::string>& handlers)
{
    // Ends the recursion, and also covers a file without "root": the lookup then gives null,
    // cJSON_IsObject is false for null, and both sets stay empty.
    if (!cJSON_IsObject(node)) {
        return;
    }
    const cJSON* const member = cJSON_GetObjectItemCaseSensitive(node, "member");
    if (cJSON_IsObject(member)) {
        const cJSON* const target = cJSON_GetObjectItemCaseSensitive(member, "target");
        const cJSON* const name = cJSON_GetObjectItemCaseSensitive(member, "name");
        // A member with another target is passed over, since the root layer does not bind it. The
        // names go into a set, so one that occurs twice in the file counts once.
        if (cJSON_IsString(target) && std::string(target->valuestring) == "root" && cJSON_IsString(name)) {
            members.insert(name->valuestring);
        }
    }
    // cJSON lookups accept null and give null back, so a node without properties simply has no
    // handler and takes neither branch below.
    const cJSON* const properties = cJSON_GetObjectItemCaseSensitive(node, "properties");
    const cJSON* const handler = cJSON_GetObjectItemCaseSensitive(properties, "handler");
    const auto addHandler = [&handlers](const cJSON* const entry) {
        const cJSON* const name = cJSON_GetObjectItemCaseSensitive(entry, "name");
        if (cJSON_IsString(name)) {
            handlers.insert(name->valuestring);
        }
    };
    // A node may carry one handler object or an array of them; both forms end in the same set, so
    // the contract does not show which one the file used.
    if (cJSON_IsArray(handler)) {
        const cJSON* entry = nullptr;
        cJSON_ArrayForEach(entry, handler)
        {
            addHandler(entry);
        }
    } else if (cJSON_IsObject(handler)) {
        addHandler(handler);
    }
    const cJSON* child = nullptr;
    // The macro runs zero times over a missing "children", so leaves need no test of their own.
    cJSON_ArrayForEach(child, cJSON_GetObjectItemCaseSensitive(node, "children"))
    {
        Collect(child, members, handlers);
    }
}

std::string ReadResource(const std::string& relative)
{
    // Binary mode keeps the bytes as they are. A file that cannot be opened gives an empty string,
    // which cJSON_Parse turns into null, so the caller notices it at its null check rather than
    // here.
    std::ifstream in(std::string(QVX_SOURCE_DIR) + "/Resources/" + relative, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Gives the names whose pointer is null, in the order given: {"a", p}, {"b", nullptr} with a valid
// p gives {"b"}. Taking the pointers as const void* lets one list mix labels, buttons, layers and
// other nodes.
std::vector<std::string> Unset(const std::vector<std::pair<const char*, const void*>>& members)
{
    std::vector<std::string> names;
    for (const auto& [name, pointer] : members) {
        if (pointer == nullptr) {
            names.emplace_back(name);
        }
    }
    return names;
}

// Used twice: as the names the file must hold, and as the fault list when the layer is not of the
// expected class.
const std::vector<std::string> kTopInfoMembers = {"m_pCoinLabel",  "m_pLevelLabel", "m_pExpRateLabel",
                                                  "m_pExpBarBack", "m_pExpBar",     "m_pExpMask"};

std::vector<std::string> TopInfoUnbound(CGameLayer* const layer)
{
    auto* const bar = dynamic_cast<CTopInfoCBLayer*>(layer);
    // The cast gives null for a layer of another class. Naming all members then makes the row
    // fail, where an empty list would pass for success.
    if (bar == nullptr) {
        return kTopInfoMembers;
    }
    // The names are written out again beside their pointers. A member added to the class belongs
    // both here and in kTopInfoMembers: the constant drives the comparison with the file, this
    // list the check that loading filled the pointer.
    return Unset({{"m_pCoinLabel", bar->m_pCoinLabel},
                  {"m_pLevelLabel", bar->m_pLevelLabel},
                  {"m_pExpRateLabel", bar->m_pExpRateLabel},
                  {"m_pExpBarBack", bar->m_pExpBarBack},
                  {"m_pExpBar", bar->m_pExpBar},
                  {"m_pExpMask", bar->m_pExpMask}});
}

// Shared by the Blitz and Bomb rows of Pause.ccbi, as are the handlers below, so a change in the
// file has to suit both scenes.
const std::vector<std::string> kPauseMembers = {"m_pMenuCtrlBt", "m_pContinueCtrlBt", "m_pHelpCtrlBt"};
const std::vector<std::string> kPauseHandlers = {"_btGotoMenu", "_btContinue", "_btHelp"};

std::vector<std::string> PauseUnbound(CGameLayer* const layer)
{
    auto* const pause = dynamic_cast<CPauseCBLayer*>(layer);
    if (pause == nullptr) {
        return kPauseMembers;
    }
    return Unset({{"m_pMenuCtrlBt", pause->m_pMenuCtrlBt},
                  {"m_pContinueCtrlBt", pause->m_pContinueCtrlBt},
                  {"m_pHelpCtrlBt", pause->m_pHelpCtrlBt}});
}

const std::vector<std::string> kBombPlayMembers = {"m_pPlayCBNode",    "m_pScoreLabel", "m_pComboLabel",
                                                   "m_pPauseCtrlBt",   "m_pMenuCtrlBt", "m_pRedLayer",
                                                   "m_pChallengeNode", "m_pFeverEffect"};
// The Bomb list plus the remix button, the time bar and the time label. Order does not matter,
// since the names are compared as sets.
const std::vector<std::string> kBlitzPlayMembers = {
    "m_pPlayCBNode", "m_pScoreLabel", "m_pComboLabel", "m_pPauseCtrlBt", "m_pRemixCtrlBt",  "m_pTimeBar",
    "m_pTimeLabel",  "m_pMenuCtrlBt", "m_pRedLayer",   "m_pFeverEffect", "m_pChallengeNode"};

// The common part of both play layers; Blitz also has the remix button.
std::vector<std::string> PlayUnbound(CGameLayer* const layer, const bool blitz)
{
    auto* const play = dynamic_cast<CPlayLayer*>(layer);
    if (play == nullptr) {
        // The full list of the mode is returned, including members of the derived layer that the
        // code below leaves to BlitzUnbound and BombUnbound.
        return blitz ? kBlitzPlayMembers : kBombPlayMembers;
    }
    // Only pointers that CPlayLayer itself declares can be read through this type; BlitzUnbound
    // and BombUnbound add those of their own layers.
    std::vector<std::pair<const char*, const void*>> members = {{"m_pPlayCBNode", play->m_pPlayCBNode},
                                                                {"m_pScoreLabel", play->m_pScoreLabel},
                                                                {"m_pComboLabel", play->m_pComboLabel},
                                                                {"m_pPauseCtrlBt", play->m_pPauseCtrlBt}};
    if (blitz) {
        // Asked for in Blitz alone, because the Bomb file's member list has no remix button and
        // the pointer would be reported there.
        members.emplace_back("m_pRemixCtrlBt", play->m_pRemixCtrlBt);
    }
    // The play node makes the board of the scene's mode.
    members.emplace_back("the board", play->GetPlayBoard());
    // The board is no member of the file, but it stands in the same list, so a play node that made
    // none is reported as "the board" beside any empty members.
    std::vector<std::string> faults = Unset(members);
    // The layer re-orders the labels among its own children, and the board's cells are world points.
    for (const engine::Node* const label :
         {static_cast<engine::Node*>(play->m_pScoreLabel), static_cast<engine::Node*>(play->m_pComboLabel)}) {
        // An empty label is skipped here because Unset has already named it; the test also keeps
        // parent() from being called on null.
        if (label != nullptr && label->parent() != play) {
            faults.emplace_back("a label that is not a direct child");
        }
    }
    // The position is compared exactly. A play node at (0, 1) or under another parent is a fault,
    // since its cells would then no longer match the world points the board works with.
    if (play->m_pPlayCBNode != nullptr &&
        (play->m_pPlayCBNode->position() != engine::Point(0, 0) || play->m_pPlayCBNode->parent() != play)) {
        faults.emplace_back("the play node away from the layer's origin");
    }
    return faults;
}

// The kind a screen uses a tagged node as.
enum class TagKind
{
    // Presence is enough; no class is checked.
    Node,
    Label,        // any text label
    BitmapLabel,  // a bitmap-font label
    // Must also have a preferred width above zero.
    Button,       // a control button
    TallScroll,   // a scroll view whose content is taller than the view
};

// The tagged children that are missing or not of the kind their screen takes them for.
std::vector<std::string> TagKindFaults(CGameLayer* const layer,
                                       const std::vector<std::pair<int, TagKind>>& tags)
{
    std::vector<std::string> faults;
    for (const auto& [tag, kind] : tags) {
        engine::Node* const node = layer->childByTag(tag);
        // Starts as "the child exists" and is narrowed by the case below. Because of the short
        // circuit in "fits &&", fromNode is never called with null, while dynamic_cast simply
        // passes a null pointer on.
        bool fits = node != nullptr;
        switch (kind) {
            case TagKind::Node:
                break;
            case TagKind::Label:
                fits = fits && engine::TextLabel::fromNode(node) != nullptr;
                break;
            case TagKind::BitmapLabel:
                fits = fits && dynamic_cast<engine::BitmapFontLabel*>(node) != nullptr;
                break;
            case TagKind::Button: {
                const auto* const button = dynamic_cast<engine::ControlButton*>(node);
                // The right class is not enough: a button whose preferred width is 0 is reported
                // too.
                fits = fits && button != nullptr && button->preferredSize().width > 0.0f;
                break;
            }
            case TagKind::TallScroll: {
                const auto* const scroll = dynamic_cast<engine::ScrollView*>(node);
                // The comparison is strict, so content exactly as tall as its view fails: 400 in a
                // view of 400 is a fault, 401 is not. With equal heights there would be nothing to
                // scroll.
                fits = fits && scroll != nullptr &&
                       scroll->scrollContentSize().height > scroll->viewSize().height;
                break;
            }
        }
        if (!fits) {
            // The text gives only the tag, so a missing child and one of the wrong kind read the
            // same; the tag check in the test itself tells them apart for tags the row lists.
            faults.push_back("tag " + std::to_string(tag));
        }
    }
    return faults;
}

std::vector<std::string> LogoFaults(CGameLayer* const layer)
{
    // The class is checked first because TagKindFaults accepts any layer, and another layer could
    // happen to have a child with the same tag.
    if (dynamic_cast<CLogoCBLayer*>(layer) == nullptr) {
        return {"not the logo layer"};
    }
    return TagKindFaults(layer, {{CLogoCBLayer::eTAG_KOREAN_ONLY, TagKind::Node}});
}

std::vector<std::string> LoginFaults(CGameLayer* const layer)
{
    if (dynamic_cast<CLoginCBLayer*>(layer) == nullptr) {
        return {"not the log-in layer"};
    }
    // The tags come from the layer's own enum, while the contract row writes its tags as numbers.
    // When the enum changes, the row has to be changed by hand.
    return TagKindFaults(
        layer, {{CLoginCBLayer::eTAG_NOTICE, TagKind::Label}, {CLoginCBLayer::eTAG_START, TagKind::Button}});
}

std::vector<std::string> ConsentFaults(CGameLayer* const layer)
{
    if (dynamic_cast<CProtectionCBLayer*>(layer) == nullptr) {
        return {"not the consent page"};
    }
    // The text must be taller than its view, so the page can be scrolled. The mark and the warning
    // are asked for as plain nodes, so their pictures may change class without failing here.
    return TagKindFaults(layer, {{CProtectionCBLayer::eTAG_OK, TagKind::Button},
                                 {CProtectionCBLayer::eTAG_TEXT, TagKind::TallScroll},
                                 {CProtectionCBLayer::eTAG_MARK, TagKind::Node},
                                 {CProtectionCBLayer::eTAG_WARNING, TagKind::Node}});
}

const std::vector<std::string> kMenuBackMembers = {"m_pStarChargeTimeLabel"};

std::vector<std::string> MenuBackFaults(CGameLayer* const layer)
{
    auto* const frame = dynamic_cast<CMenuBackCBLayer*>(layer);
    if (frame == nullptr) {
        return kMenuBackMembers;
    }
    // Bound members and tagged children are gathered into one list, so a single run shows the
    // faults of both.
    std::vector<std::string> faults = Unset({{"m_pStarChargeTimeLabel", frame->m_pStarChargeTimeLabel}});
    using T = CMenuBackCBLayer;
    // The gift count has to be a bitmap-font label, which is stricter than Label: another sort of
    // text label under that tag is reported. The badge and the two news marks only have to exist.
    for (const std::string& fault : TagKindFaults(layer, {{T::eTAG_SET, TagKind::Button},
                                                          {T::eTAG_INVITE_FRIEND, TagKind::Button},
                                                          {T::eTAG_MESSAGE_BOX, TagKind::Button},
                                                          {T::eTAG_GIFT, TagKind::Button},
                                                          {T::eTAG_NEWS, TagKind::Button},
                                                          {T::eTAG_GIFT_COUNT, TagKind::BitmapLabel},
                                                          {T::eTAG_GIFT_BADGE, TagKind::Node},
                                                          {T::eTAG_NEWS_MARK, TagKind::Node},
                                                          {T::eTAG_NEWS_MARK_TEXT, TagKind::Node}})) {
        faults.push_back(fault);
    }
    return faults;
}

// Every picture and font of a tree was found: a sprite without a frame or texture, or a bitmap-font label
// without its font, draws nothing.
void MissingPictures(const engine::Node* const node, const std::string& path,
                     std::vector<std::string>& faults)
{
    // Lets callers pass an optional node without a check, such as the Blitz time bar when its
    // member stayed empty.
    if (node == nullptr) {
        return;
    }
    if (const auto* const sprite = dynamic_cast<const engine::Sprite*>(node)) {
        // One of the two is enough, so a sprite counts as faulty only when it has neither a frame
        // nor a texture.
        if (sprite->displayFrame() == nullptr && sprite->texture() == nullptr) {
            faults.push_back("a sprite without its picture at " + path);
        }
    }
    if (const auto* const label = dynamic_cast<const engine::BitmapFontLabel*>(node)) {
        if (label->font() == nullptr) {
            faults.push_back("a label without its font " + label->fontFile() + " at " + path);
        }
    }
    for (const engine::Node* const child : node->children()) {
        // The path grows by one tag per level, giving for example "root/11/3", so the report leads
        // to the node in the file. Siblings with equal tags share a path. The walk goes on below a
        // faulty node, so one run lists all of them.
        MissingPictures(child, path + "/" + std::to_string(child->tag()), faults);
    }
}

// The challenge window's children by tag path, each of the kind the code casts it to.
void ChallengeFaults(const CChallengeCBNode* const challenge, std::vector<std::string>& faults)
{
    // The lookups below all start at this node, so there is nothing more to check without it. The
    // caller's member list names the empty pointer as well, so this case appears twice in the
    // faults.
    if (challenge == nullptr) {
        faults.emplace_back("no challenge node");
        return;
    }
    // Separate from TagKind because this window also needs system-font labels and sprites told
    // apart. A button here is checked by class alone, without its width.
    enum Kind
    {
        kNode,
        kLabel,
        kSystemLabel,
        kSprite,
        kButton
    };
    // Follows the tags one level at a time. {1, 5, 1} goes to child 1, then its child 5, then that
    // one's child 1; when a step is missing, the null is carried through the rest of the path. An
    // empty path would give the challenge node itself.
    const auto at = [challenge](const std::vector<int>& path) {
        const engine::Node* node = challenge;
        for (const int tag : path) {
            node = node != nullptr ? node->childByTag(tag) : nullptr;
        }
        return node;
    };
    const auto need = [&](const std::vector<int>& path, const Kind kind) {
        const engine::Node* const node = at(path);
        bool fits = node != nullptr;
        // TextLabel::fromNode gets a pointer to a non-const node; the check itself changes
        // nothing.
        auto* const mutableNode = const_cast<engine::Node*>(node);
        // The chain has no branch for kNode: such a path passes as soon as the node exists.
        if (fits && kind == kLabel) {
            fits = engine::TextLabel::fromNode(mutableNode) != nullptr;
        } else if (fits && kind == kSystemLabel) {
            fits = dynamic_cast<const engine::SystemFontLabel*>(node) != nullptr;
        } else if (fits && kind == kSprite) {
            fits = dynamic_cast<const engine::Sprite*>(node) != nullptr;
        } else if (fits && kind == kButton) {
            fits = dynamic_cast<const engine::ControlButton*>(node) != nullptr;
        }
        if (!fits) {
            // The slash is added only once the name holds something, so {2, 6, 1} becomes "2/6/1".
            std::string name;
            for (const int tag : path) {
                name += (name.empty() ? "" : "/") + std::to_string(tag);
            }
            faults.push_back("challenge node " + name);
        }
    };
    // The type is spelled out because nested braces alone give the loop nothing to deduce it from.
    for (const auto& [path, kind] : std::vector<std::pair<std::vector<int>, Kind>>{{{1}, kNode},
                                                                                   {{1, 5}, kNode},
                                                                                   {{1, 5, 1}, kSystemLabel},
                                                                                   {{1, 6}, kButton},
                                                                                   {{1, 7}, kLabel},
                                                                                   {{1, 8}, kLabel},
                                                                                   {{2}, kNode},
                                                                                   {{2, 1}, kLabel},
                                                                                   {{2, 2}, kNode},
                                                                                   {{2, 3}, kSprite},
                                                                                   {{2, 4}, kLabel},
                                                                                   {{2, 6}, kNode},
                                                                                   {{2, 6, 1}, kSystemLabel},
                                                                                   {{3}, kNode}}) {
        need(path, kind);
    }
    // Row 1 has seven parts and rows 2 to 4 have six, which makes 7 + 3 * 6 = 25 parts. Parts 2, 3
    // and 4 must be text labels, the others need only exist. A missing row is reported once for
    // itself and once for each of its parts.
    for (int row = 1; row <= 4; ++row) {
        for (int part = 1; part <= (row == 1 ? 7 : 6); ++part) {
            need({1, row, part}, part >= 2 && part <= 4 ? kLabel : kNode);
        }
        // Mark 1/5 and the rows share parent 1, so the mark lands beside its row.
        need({1, row}, kNode);
    }
    // The gauge shows sprite id 61 until the first opponent is beaten.
    const auto* const gauge = dynamic_cast<const engine::Sprite*>(at({2, 3}));
    // Compares frame pointers, so the gauge must show the very frame object the sprite manager
    // gives for the id; an equal picture from another object would fail. A missing gauge is left
    // to the check of path 2/3 above.
    if (gauge != nullptr &&
        gauge->displayFrame() != CSingleton<CSpriteManager>::GetSingleton()->GetSpriteFrame(61)) {
        faults.emplace_back("the challenge gauge does not show sprite 61");
    }
    // OK calls the play layer.
    const auto* const ok = dynamic_cast<const engine::ControlButton*>(at({1, 6}));
    // A missing button is not reported again, since path 1/6 was checked above. What matters here
    // is that loading connected a handler for the release inside the button.
    if (ok != nullptr && !ok->hasHandler(engine::ControlEvent::TouchUpInside)) {
        faults.emplace_back("the challenge OK has no handler");
    }
}

std::vector<std::string> BlitzUnbound(CGameLayer* const layer)
{
    // The common part comes first and its faults are kept, so those of the derived layer are added
    // behind them.
    std::vector<std::string> faults = PlayUnbound(layer, true);
    auto* const blitz = dynamic_cast<CPlayBlitzCBLayer*>(layer);
    if (blitz == nullptr) {
        return faults;
    }
    // The entries with plain words are not bound from the file: the masks are read through getters
    // of the layer and therefore do not appear in kBlitzPlayMembers.
    const std::vector<std::pair<const char*, const void*>> members = {
        {"m_pTimeBar", blitz->m_pTimeBar},         {"m_pTimeLabel", blitz->m_pTimeLabel},
        {"m_pMenuCtrlBt", blitz->m_pMenuCtrlBt},   {"m_pRedLayer", blitz->m_pRedLayer},
        {"m_pFeverEffect", blitz->m_pFeverEffect}, {"m_pChallengeNode", blitz->m_pChallengeNode},
        {"the time mask", blitz->GetTimeMask()},   {"fever mask 0", blitz->GetFeverMask(0)},
        {"fever mask 1", blitz->GetFeverMask(1)},  {"fever mask 2", blitz->GetFeverMask(2)}};
    for (const std::string& name : Unset(members)) {
        faults.push_back(name);
    }
    // Re-ordered and masked nodes are the root's own children; node 17 carries particles from the origin.
    for (const engine::Node* const node : {static_cast<const engine::Node*>(blitz->m_pTimeLabel),
                                           static_cast<const engine::Node*>(blitz->m_pRedLayer),
                                           static_cast<const engine::Node*>(blitz->m_pFeverEffect)}) {
        // Empty pointers were named by Unset already. A member that sits deeper in the tree would
        // be bound all the same, so only this check sees that its parent is not the layer.
        if (node != nullptr && node->parent() != blitz) {
            faults.emplace_back("a re-ordered member that is not a direct child");
        }
    }
    // A missing node 17 is not reported here, because the contract row lists the tag and the test
    // looks it up itself.
    const engine::Node* const carrier = blitz->childByTag(17);
    if (carrier != nullptr && carrier->position() != engine::Point(0, 0)) {
        faults.emplace_back("node 17 away from the origin");
    }
    // The tag is read through the bound member, not with childByTag, because node 14 is taken out
    // of the tree at load and a search from the layer would not find it.
    if (blitz->m_pTimeBar != nullptr && blitz->m_pTimeBar->tag() != 14) {
        faults.emplace_back("the time bar is not node 14");
    }
    ChallengeFaults(blitz->m_pChallengeNode, faults);
    MissingPictures(blitz, "root", faults);
    // The walk from the root does not reach the time bar, which is no longer in the tree, so it
    // gets a walk of its own under its own path name.
    MissingPictures(blitz->m_pTimeBar, "time bar", faults);
    return faults;
}

std::vector<std::string> BombUnbound(CGameLayer* const layer)
{
    std::vector<std::string> faults = PlayUnbound(layer, false);
    auto* const bomb = dynamic_cast<CPlayBombCBLayer*>(layer);
    if (bomb == nullptr) {
        return faults;
    }
    for (const std::string& name : Unset({{"m_pMenuCtrlBt", bomb->m_pMenuCtrlBt},
                                          {"m_pRedLayer", bomb->m_pRedLayer},
                                          {"m_pChallengeNode", bomb->m_pChallengeNode},
                                          {"m_pFeverEffect", bomb->m_pFeverEffect}})) {
        faults.push_back(name);
    }
    // Covers both cases at once: a missing child and one of another class each give null from the
    // cast.
    if (dynamic_cast<engine::BitmapFontLabel*>(bomb->childByTag(10)) == nullptr) {
        faults.emplace_back("node 10 is not a bitmap-font label");
    }
    for (const auto& slot : bomb->GetItemSlots()) {
        // The handler is asked for only in the else branch, where the button is known to exist.
        if (slot->pButton == nullptr || slot->pIcon == nullptr || slot->pGauge == nullptr ||
            slot->pTimer == nullptr) {
            faults.emplace_back("an item slot without its button, icon, gauge or timer");
        } else if (!slot->pButton->hasHandler(engine::ControlEvent::TouchUpInside)) {
            faults.emplace_back("an item button without its handler");
        }
    }
    // The loop above passes over an empty list without a fault, so the number of slots has to be
    // checked separately.
    if (bomb->GetItemSlots().size() != 3) {
        faults.emplace_back("not three item slots");
    }
    ChallengeFaults(bomb->m_pChallengeNode, faults);
    MissingPictures(bomb, "root", faults);
    // The multiplier switches between the three colour fonts.
    for (const char* const font : {"Font_Godo_F1.fnt", "Font_Godo_F2.fnt", "Font_Godo_F3.fnt"}) {
        // A walk over the tree sees only the font a label has at that moment. Creating a probe
        // label with each font finds a missing one even when no label uses it yet.
        engine::BitmapFontLabel* const probe = engine::BitmapFontLabel::create("x10", font);
        if (probe == nullptr || probe->font() == nullptr) {
            faults.push_back(std::string("the font ") + font);
        }
    }
    return faults;
}

// A holder of pictures or lists: at the layer's origin and unscaled, so what it holds stands where its
// screen places it.
std::vector<std::string> HolderFaults(CGameLayer* const layer, const int tag)
{
    const engine::Node* const holder = layer->childByTag(tag);
    // A missing holder gives no fault here; the callers report it through their tag lists or, for
    // the shop rows, before calling. Position and scale are compared exactly, so a scale of 1.01
    // is already a fault.
    if (holder != nullptr && (holder->position() != engine::Point(0, 0) || holder->scaleX() != 1.0f ||
                              holder->scaleY() != 1.0f)) {
        return {"holder " + std::to_string(tag) + " away from the origin or scaled"};
    }
    return {};
}

void Append(std::vector<std::string>& faults, const std::vector<std::string>& more)
{
    // Adds at the end, so faults stay in the order in which the checks ran.
    faults.insert(faults.end(), more.begin(), more.end());
}

const std::vector<std::string> kSettingMembers = {"m_pVersionLabel"};
const std::vector<std::string> kSettingHandlers = {"_btSoundEnable", "_btBgmEnable", "_btMailSend",
                                                   "_btInfo",        "_btBack",      "_btFacebookLogout"};

std::vector<std::string> SettingFaults(CGameLayer* const layer)
{
    auto* const setting = dynamic_cast<CSettingCBLayer*>(layer);
    if (setting == nullptr) {
        return kSettingMembers;
    }
    std::vector<std::string> faults = Unset({{"m_pVersionLabel", setting->m_pVersionLabel}});
    using T = CSettingCBLayer;
    // The six buttons match the six handler names above in number only; which button calls which
    // handler is not checked here.
    Append(faults, TagKindFaults(layer, {{T::eTAG_SOUND, TagKind::Button},
                                         {T::eTAG_BGM, TagKind::Button},
                                         {T::eTAG_MAIL, TagKind::Button},
                                         {T::eTAG_INFO, TagKind::Button},
                                         {T::eTAG_BACK, TagKind::Button},
                                         {T::eTAG_LOGOUT, TagKind::Button},
                                         {T::eTAG_VERSION_CAPTION, TagKind::Label},
                                         {T::eTAG_SOUND_CAPTION, TagKind::Label},
                                         {T::eTAG_BGM_CAPTION, TagKind::Label}}));
    return faults;
}

// Every row holds its buy button, caption and price, and shows the coins of its pack in the store.
std::vector<std::string> CoinShopFaults(CGameLayer* const layer)
{
    if (dynamic_cast<CCoinShopCBLayer*>(layer) == nullptr) {
        return {"not the coin shop"};
    }
    using T = CCoinShopCBLayer;
    // Only the children directly under the layer are checked in this list. What lies inside the
    // rows needs the loop below, because TagKindFaults looks up tags on the layer itself.
    std::vector<std::string> faults = TagKindFaults(
        layer, {{T::eTAG_BACK, TagKind::Button}, {T::eTAG_CAPTION, TagKind::Label}, {T::eTAG_FREE_CHARGE, TagKind::Button}});
    CBillingManager* const billing = CSingleton<CBillingManager>::GetSingleton();
    billing->Init();  // the packs, once; the menu scene leaves that to the start-up
    // The last row is included. The store must be initialised before this loop, since every row
    // present asks it for its pack.
    for (int rowTag = T::eTAG_FIRST_ROW; rowTag <= T::eTAG_LAST_ROW; ++rowTag) {
        const std::string row = "row " + std::to_string(rowTag);
        engine::Node* const node = layer->childByTag(rowTag);
        if (node == nullptr) {
            faults.push_back(row);
            // Without the node the remaining checks would call through a null pointer, so a
            // missing row is reported once and the loop moves on.
            continue;
        }
        Append(faults, HolderFaults(layer, rowTag));
        // Looked up in the row, not in the layer: the eROW_TAG values count inside a row and
        // repeat from row to row.
        const auto* const buy = dynamic_cast<engine::ControlButton*>(node->childByTag(T::eROW_TAG_BUY));
        if (buy == nullptr || buy->preferredSize().width <= 0.0f) {
            faults.push_back(row + " buy button");
        }
        for (const int tag : {static_cast<int>(T::eROW_TAG_CAPTION), static_cast<int>(T::eROW_TAG_PRICE)}) {
            if (engine::TextLabel::fromNode(node->childByTag(tag)) == nullptr) {
                faults.push_back(row + " label " + std::to_string(tag));
            }
        }
        // A tag that leads to no pack gives null, in which case "shown" stays false and the row is
        // reported.
        const CBillingManager::stItemInfo* const pack = billing->GetItemInfo(T::ConvertItemIDFromTag(rowTag));
        bool shown = false;
        for (engine::Node* const child : node->children()) {
            const engine::TextLabel* const label = engine::TextLabel::fromNode(child);
            // Any direct child of the row may be the one that shows the number, but its text must
            // match exactly: for a pack of 400 coins "400" passes, while "+400" or "400 " does
            // not. Once a label has matched, the later children cannot undo it.
            shown = shown || (label != nullptr && pack != nullptr && label->string() == std::to_string(pack->nCoin));
        }
        if (!shown) {
            faults.push_back(row + " does not show its pack's coins");
        }
    }
    return faults;
}

std::vector<std::string> NewsFaults(CGameLayer* const layer)
{
    if (dynamic_cast<CNewsCBLayer*>(layer) == nullptr) {
        return {"not the news layer"};
    }
    using T = CNewsCBLayer;
    std::vector<std::string> faults = TagKindFaults(
        layer, {{T::eTAG_HOLDER, TagKind::Node}, {T::eTAG_OK, TagKind::Button}, {T::eTAG_NO_NEWS, TagKind::Label}});
    Append(faults, HolderFaults(layer, T::eTAG_HOLDER));
    // Compared exactly with 320 by 480; a popup of any other content size is reported, even a
    // larger one.
    if (layer->contentSize() != engine::Size(320, 480)) {
        faults.emplace_back("the popup does not cover the screen");
    }
    return faults;
}

std::vector<std::string> FriendsFaults(CGameLayer* const layer)
{
    if (dynamic_cast<CFriendsCBLayer*>(layer) == nullptr) {
        return {"not the friends layer"};
    }
    using T = CFriendsCBLayer;
    std::vector<std::string> faults = TagKindFaults(layer, {{T::eTAG_TITLE, TagKind::Label},
                                                            {T::eTAG_BACK, TagKind::Button},
                                                            {T::eTAG_LIST_HOLDER, TagKind::Node}});
    // The presence of the list holder was checked just above, so this adds only its position and
    // scale.
    Append(faults, HolderFaults(layer, T::eTAG_LIST_HOLDER));
    return faults;
}

std::vector<std::string> TourEndFaults(CGameLayer* const layer)
{
    if (dynamic_cast<CTourEndCBLayer*>(layer) == nullptr) {
        return {"not the tournament-end layer"};
    }
    using T = CTourEndCBLayer;
    std::vector<std::string> faults = TagKindFaults(layer, {{T::eTAG_OK, TagKind::Button},
                                                            {T::eTAG_LIST_HOLDER, TagKind::Node},
                                                            {T::eTAG_CAPTION, TagKind::Label},
                                                            {T::eTAG_MEDAL, TagKind::Node},
                                                            {T::eTAG_PLACE, TagKind::Label},
                                                            {T::eTAG_FIRST_DECORATION, TagKind::Node},
                                                            {T::eTAG_SECOND_DECORATION, TagKind::Node}});
    Append(faults, HolderFaults(layer, T::eTAG_LIST_HOLDER));
    // The tag list asks for the medal as a plain node, which any class satisfies; this adds that
    // it must be a sprite. A missing medal is therefore reported by both checks.
    if (dynamic_cast<engine::Sprite*>(layer->childByTag(T::eTAG_MEDAL)) == nullptr) {
        faults.emplace_back("the medal is not a sprite");
    }
    return faults;
}

std::vector<std::string> GiftShopFaults(CGameLayer* const layer)
{
    if (dynamic_cast<CGiftShopCBLayer*>(layer) == nullptr) {
        return {"not the gift shop"};
    }
    using T = CGiftShopCBLayer;
    std::vector<std::string> faults = TagKindFaults(layer, {{T::eTAG_SEND, TagKind::Button},
                                                            {T::eTAG_CAPTION, TagKind::Label},
                                                            {T::eTAG_BACK, TagKind::Button},
                                                            {T::eTAG_LIST_HOLDER, TagKind::Node}});
    Append(faults, HolderFaults(layer, T::eTAG_LIST_HOLDER));
    // The whole tree is walked, so pictures below the tagged children are covered too, decorations
    // without a tag of their own included.
    MissingPictures(layer, "root", faults);
    return faults;
}

// The result panel is a holder too: its button and the count beside each gift's icon.
std::vector<std::string> MessageBoxFaults(CGameLayer* const layer)
{
    if (dynamic_cast<CMessageBoxCBLayer*>(layer) == nullptr) {
        return {"not the message box"};
    }
    using T = CMessageBoxCBLayer;
    std::vector<std::string> faults = TagKindFaults(layer, {{T::eTAG_CLOSE, TagKind::Button},
                                                            {T::eTAG_LIST_HOLDER, TagKind::Node},
                                                            {T::eTAG_CAPTION, TagKind::Label},
                                                            {T::eTAG_RECEIVE_ALL, TagKind::Button},
                                                            {T::eTAG_CLOSE_EMPTY, TagKind::Button},
                                                            {T::eTAG_RESULT_PANEL, TagKind::Node}});
    Append(faults, HolderFaults(layer, T::eTAG_LIST_HOLDER));
    Append(faults, HolderFaults(layer, T::eTAG_RESULT_PANEL));
    // A missing panel was reported by the tag list, so its contents are then simply skipped.
    if (engine::Node* const panel = layer->childByTag(T::eTAG_RESULT_PANEL)) {
        const auto* const ok = dynamic_cast<engine::ControlButton*>(panel->childByTag(T::eRESULT_TAG_OK));
        // TagKindFaults looks only at the layer's own children, so the rule for buttons, the class
        // and a width above zero, is repeated here for the one inside the panel.
        if (ok == nullptr || ok->preferredSize().width <= 0.0f) {
            faults.emplace_back("the result panel's button");
        }
        // The last count tag is included, and each label is reported by itself, so the text tells
        // which gift lacks its count.
        for (int tag = T::eRESULT_TAG_FIRST_COUNT; tag <= T::eRESULT_TAG_LAST_COUNT; ++tag) {
            if (engine::TextLabel::fromNode(panel->childByTag(tag)) == nullptr) {
                faults.push_back("result label " + std::to_string(tag));
            }
        }
        // The layer has only just been loaded and nothing has been received, so the file or the
        // layer must have hidden the panel by now.
        if (panel->isVisible()) {
            faults.emplace_back("the result panel shows before a receive");
        }
    }
    MissingPictures(layer, "root", faults);
    return faults;
}

// Both modes load GameOver.ccbi with a layer class of their own, yet the members and handlers
// expected from the file are the same.
const std::vector<std::string> kGameOverMembers = {
    "m_pScoreLabel",          "m_pCoinLabel",           "m_pBonusTitleLabel", "m_pBonusScoreLabel",
    "m_pBestComboTitleLabel", "m_pBestComboCountLabel", "m_pBoxValueLabel",   "m_pPlayCtrlBt"};
const std::vector<std::string> kGameOverHandlers = {"_btGotoMenu", "_btSelectBox", "_btBoast"};

// The table is built on the first call and kept for the rest of the run. The test, the range of
// parameters and the name generator all reach it by index, so they see the same rows in the same
// order.
const std::vector<SceneFileContract>& Contracts()
{
    constexpr int kLogo = CSceneManager::eSCENE_ID_LOGO;
    constexpr int kLogin = CSceneManager::eSCENE_ID_LOGIN;
    constexpr int kMenu = CSceneManager::eSCENE_ID_MENU;
    constexpr int kBlitz = CSceneManager::eSCENE_ID_PLAY_BLITZ;
    constexpr int kBomb = CSceneManager::eSCENE_ID_PLAY_BOMB;
    // The values follow the order of the struct: file, scene, layer tag, class, members, handlers,
    // child tags, timelines and check function. Mind the empty braces: for members and handlers
    // they mean the file must name none, for tags and timelines that nothing is asked. A new file
    // needs just a new row; the number of tests follows the table's size.
    static const std::vector<SceneFileContract> table = {
        {"Logo.ccbi", kLogo, 0, "CLogoCBLayer", {}, {}, {10}, {}, LogoFaults},
        {"Login.ccbi", kLogin, 1, "CLoginCBLayer", {}, {"_btStart"}, {10, 11}, {}, LoginFaults},
        {"info_protection.ccbi",
         kLogin,
         2,
         "CProtectionCBLayer",
         {},
         {"_btOK", "_btCheck", "_btDetail"},
         {10, 11, 12, 13},
         {},
         ConsentFaults},
        {"MenuBack.ccbi",
         kMenu,
         1,
         "CMenuBackCBLayer",
         kMenuBackMembers,
         {"_btSet", "_btInviteFriend", "_btMessageBox", "_btGift", "_btNews"},
         {16, 17, 18, 19, 20, 21, 22, 23, 24},
         {},
         MenuBackFaults},
        {"Setting.ccbi", kMenu, 4, "CSettingCBLayer", kSettingMembers, kSettingHandlers,
         {10, 11, 12, 13, 14, 15, 16, 17, 18}, {}, SettingFaults},
        {"CoinShop.ccbi", kMenu, 5, "CCoinShopCBLayer", {}, {"_btBuy", "_btBack", "_btFreeCharge"},
         {10, 11, 12, 13, 14, 15, 16, 17}, {}, CoinShopFaults},
        {"Friends.ccbi", kMenu, 8, "CFriendsCBLayer", {}, {"_btBack"}, {10, 11, 12}, {}, FriendsFaults},
        {"TourEnd.ccbi", kMenu, 9, "CTourEndCBLayer", {}, {"_btOK"}, {10, 11, 12, 13, 14, 15, 16}, {}, TourEndFaults},
        {"News.ccbi", kMenu, 12, "CNewsCBLayer", {}, {"_btOK"}, {10, 11, 12}, {}, NewsFaults},
        {"Menu.ccbi",
         kMenu,
         6,
         "CMenuCBLayer",
         {"m_pStartCtrlBt", "m_pTournamentTimeLabel", "m_pTournamentTitleLabel"},
         {"_btGotoItemSetScene", "_btRefresh", "_btGameCenter"},
         {10, 11, 12, 13, 14},
         {},
         content_test::MenuFaults},
        {"GuestMenu.ccbi", kMenu, 7, "CGuestMenuCBLayer", {"m_pStartCtrlBt"}, {"_btGotoItemSetScene", "_btGameCenter"},
         {10, 11, 12}, {}, content_test::GuestMenuFaults},
        {"GameSelect.ccbi", kMenu, 13, "CGameSelectCBLayer", {}, {"_btStartGame", "_btItemRank", "_btBombRank", "_btBack"},
         {10, 11, 12, 13}, {}, content_test::GameSelectFaults},
        {"ItemSet.ccbi",
         kMenu,
         2,
         "CItemSetCBLayer",
         {"m_pStartCtrlBt", "m_pBackCtrlBt"},
         {"_btStartBlitz", "_btBack", "_btSlot001", "_btSlot002", "_btSlot003"},
         {10, 11, 12, 13, 14, 15, 16, 17},
         {},
         content_test::ItemSetFaults},
        {"GiftShop.ccbi", kMenu, 11, "CGiftShopCBLayer", {}, {"_btSendGift", "_btBack"}, {10, 11, 12, 13}, {},
         GiftShopFaults},
        {"MessageBox.ccbi", kMenu, 10, "CMessageBoxCBLayer", {}, {"_btOK", "_btAllReceive", "_btReciveOK"},
         {10, 11, 12, 13, 14, 15}, {}, MessageBoxFaults},
        {"TopInfo.ccbi",
         kMenu,
         3,
         "CTopInfoCBLayer",
         kTopInfoMembers,
         {"_btCoinCharge"},
         {10, 11, 12},
         {},
         TopInfoUnbound},
        {"TopInfo.ccbi",
         kBlitz,
         3,
         "CTopInfoCBLayer",
         kTopInfoMembers,
         {"_btCoinCharge"},
         {10, 11, 12},
         {},
         TopInfoUnbound},
        {"TopInfo.ccbi",
         kBomb,
         3,
         "CTopInfoCBLayer",
         kTopInfoMembers,
         {"_btCoinCharge"},
         {10, 11, 12},
         {},
         TopInfoUnbound},
        {"Pause.ccbi", kBlitz, 4, "CPauseCBLayer", kPauseMembers, kPauseHandlers, {}, {}, PauseUnbound},
        {"Pause.ccbi", kBomb, 4, "CPauseCBLayer", kPauseMembers, kPauseHandlers, {}, {}, PauseUnbound},
        // Tags 10, 12, 14, 16, 18 and 19 are taken out of the tree at load (the layer keeps them).
        {"PlayBlitz.ccbi",
         kBlitz,
         1,
         "CPlayBlitzCBLayer",
         kBlitzPlayMembers,
         {"_btPause", "_btRemix", "_btChallengeOK"},
         {11, 13, 15, 17, 20, 21, 22},
         {"GameStart", "GameOver", "Challenge", "Fever1", "Fever2", "Fever3", "ChallengeSucceed"},
         BlitzUnbound},
        {"PlayBomb.ccbi",
         kBomb,
         1,
         "CPlayBombCBLayer",
         kBombPlayMembers,
         {"_btPause", "_btSelectItem", "_btChallengeOK"},
         {10, 11, 12, 13, 14, 15, 16, 17, 18, 19},
         {"GameStart", "GameOver", "Challenge", "GameNoMoves", "ChallengeSucceed"},
         BombUnbound},
        {"GameOver.ccbi",
         kBlitz,
         2,
         "CGameOverBlitzCBLayer",
         kGameOverMembers,
         kGameOverHandlers,
         {},
         {"GameOverEvent"},
         content_test::GameOverFaults},
        {"GameOver.ccbi",
         kBomb,
         2,
         "CGameOverBombCBLayer",
         kGameOverMembers,
         kGameOverHandlers,
         {},
         {"GameOverEvent"},
         content_test::GameOverFaults},
        {"LevelUp.ccbi", kBlitz, 5, "CLevelUpCBLayer", {}, {"_btGotoMenu"}, {}, {"LevelUPEvent"},
         content_test::LevelUpFaults},
        {"LevelUp.ccbi", kBomb, 5, "CLevelUpCBLayer", {}, {"_btGotoMenu"}, {}, {"LevelUPEvent"},
         content_test::LevelUpFaults},
        {"RankUpdate.ccbi", kBlitz, 6, "CRankUpdateCBLayer", {}, {"_btGotoMenu", "_btBoast"}, {}, {"RankUPEvent"},
         content_test::RankUpdateFaults},
        {"RankUpdate.ccbi", kBomb, 6, "CRankUpdateCBLayer", {}, {"_btGotoMenu", "_btBoast"}, {}, {"RankUPEvent"},
         content_test::RankUpdateFaults},
    };
    return table;
}

// The parameter is an index into a table, not the row itself. MissingMemberTest derives from this
// class and uses the same index type with a table of its own.
class SceneFilesTest : public ::testing::TestWithParam<std::size_t>
{
protected:
    void SetUp() override
    {
        // mkdtemp writes the final name over the X characters, so it needs a string that can be
        // changed, and it creates the directory as well.
        std::string pattern = (std::filesystem::temp_directory_path() / "qvx-content-XXXXXX").string();
        // A fatal failure in SetUp keeps the test body from running, so no test goes on without
        // its directory.
        ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
        m_root = pattern;
        // Set before the game world starts, so the world finds this test's own directory in place
        // from the beginning and tests do not share files.
        engine::FileUtils::shared().setWritablePath(m_root.string() + "/");
        test_support::StartGameWorld();
        CSingleton<CUserDataManager>::GetSingleton()->m_strSaveName = CUserDataManager::GUEST_NAME;
        // Done last, so a box raised while the world started is not counted by the tests, which
        // expect either no box or exactly one.
        engine::MessageBox::clearRecord();
    }
    void TearDown() override
    {
        engine::TouchDispatcher::shared().cancelAllTouches();
        std::error_code ignored;
        // The overload with an error code does not throw when the directory cannot be removed, so
        // a leftover does not fail the test.
        std::filesystem::remove_all(m_root, ignored);
    }

    // Holds the writable directory of the running test; the missing-member tests also build their
    // resource root below it, so both go away together.
    std::filesystem::path m_root;
};

TEST_P(SceneFilesTest, FileHoldsWhatItsLayerUses)
{
    const SceneFileContract& c = Contracts()[GetParam()];
    SCOPED_TRACE(std::string(c.file) + " in scene " + std::to_string(c.sceneId));

    // Read straight from the source tree, past the engine's own file access. The first half of the
    // test thus judges the file by itself, before any layer is involved.
    const std::string text = ReadResource("ccb/" + std::string(c.file));
    cJSON* const json = cJSON_Parse(text.c_str());
    ASSERT_NE(json, nullptr) << "not JSON";
    std::set<std::string> fileMembers;
    std::set<std::string> fileHandlers;
    Collect(cJSON_GetObjectItemCaseSensitive(json, "root"), fileMembers, fileHandlers);
    std::set<std::string> fileTimelines;
    const cJSON* sequence = nullptr;
    cJSON_ArrayForEach(sequence, cJSON_GetObjectItemCaseSensitive(json, "sequences"))
    {
        const cJSON* const name = cJSON_GetObjectItemCaseSensitive(sequence, "name");
        // The names are copied into the set, which is why the JSON tree can be freed before the
        // comparisons.
        if (cJSON_IsString(name)) {
            fileTimelines.insert(name->valuestring);
            // Both start sounds (0.6 s and 1.6 s into the start) fall inside the start animation.
            const cJSON* const duration = cJSON_GetObjectItemCaseSensitive(sequence, "duration");
            // A duration that is missing or not a number fails at the first half of the condition,
            // so valuedouble is not read through null. The length must be greater than the moment
            // of the later sound; an equal one fails.
            if (std::string(name->valuestring) == CPlayLayer::kTimelineStart) {
                EXPECT_TRUE(cJSON_IsNumber(duration) &&
                            duration->valuedouble > CPlayLayer::kStartSoundGoSeconds)
                    << "\"GameStart\" too short for the start sounds";
            }
        }
    }
    cJSON_Delete(json);

    // The file names exactly the members the code binds, and only handlers the code resolves.
    EXPECT_EQ(fileMembers, std::set<std::string>(c.members.begin(), c.members.end()));
    // A failure prints both sets, so a name that is only in the file and one that is only in the
    // contract can both be seen.
    EXPECT_EQ(fileHandlers, std::set<std::string>(c.handlers.begin(), c.handlers.end()));
    for (const std::string& timeline : c.timelines) {
        // Only the presence is asked for; the count in a set is 0 or 1.
        EXPECT_EQ(fileTimelines.count(timeline), 1u) << "timeline " << timeline;
    }

    // A play scene's board takes its rule from the mode of the game.
    CSingleton<CContentManager>::GetSingleton()->m_nPlayMode = c.sceneId == CSceneManager::eSCENE_ID_PLAY_BOMB
                                                                   ? CContentManager::ePLAY_MODE_BOMB
                                                                   : CContentManager::ePLAY_MODE_BLITZ;
    // The log-in scene builds its consent page only for a Korean player who has not agreed yet.
    CSingleton<CTextManager>::GetSingleton()->m_bKorean = c.sceneId == CSceneManager::eSCENE_ID_LOGIN;
    // Has to come after the mode and the language are set, since the scene builds its layers from
    // them during the change. The lines below read the finished scene at once.
    CSingleton<CSceneManager>::GetSingleton()->ChangeScene(c.sceneId);
    CGameScene* const scene = CSingleton<CSceneManager>::GetSingleton()->m_pCurScene;
    ASSERT_NE(scene, nullptr);
    CGameLayer* const layer = scene->GetLayer(c.tag);
    // Fatal, because everything below works on the layer.
    ASSERT_NE(layer, nullptr) << "the scene built no layer from the file";
    EXPECT_STREQ(layer->kindName(), c.layerKind);
    // The streamed message is evaluated only when the expectation fails, so front() is not called
    // on an empty record.
    EXPECT_TRUE(engine::MessageBox::shown().empty())
        << engine::MessageBox::shown().front().title << ": " << engine::MessageBox::shown().front().text;
    // Compared with an empty list instead of asking empty(), so that a failure prints the fault
    // texts themselves.
    EXPECT_EQ(c.unboundMembers(layer), std::vector<std::string>{}) << "members left empty or mistyped";
    for (const std::string& handler : c.handlers) {
        // Resolved by name with the layer as target, which shows that the code knows the handler;
        // the comparison above showed that the file names it.
        EXPECT_TRUE(static_cast<bool>(layer->resolveControlHandler(layer, handler))) << handler;
    }
    for (const int tag : c.tags) {
        // Looks at the tree after loading, so a node the layer removes while it loads must not
        // stand in the row's tags, even though the file contains it.
        EXPECT_NE(layer->childByTag(tag), nullptr) << "tag " << tag;
    }
    if (!c.timelines.empty()) {
        ASSERT_NE(layer->GetAnimationManager(), nullptr);
        for (const std::string& timeline : c.timelines) {
            // The file's own sequences were checked from the JSON; this asks whether the reader
            // passed them on to the manager that the layer will run.
            EXPECT_TRUE(layer->GetAnimationManager()->hasSequence(timeline)) << timeline;
        }
    }
    // A frame with the layer in the running scene: nothing asserts once it runs either.
    engine::Director::shared().stepFrame(1.0f / 60.0f);
    EXPECT_TRUE(engine::MessageBox::shown().empty());
}

// The end of the range is not included, so the indexes run from 0 to the number of rows minus one.
INSTANTIATE_TEST_SUITE_P(Files, SceneFilesTest, ::testing::Range<std::size_t>(0, Contracts().size()),
                         [](const ::testing::TestParamInfo<std::size_t>& info) {
                             const SceneFileContract& c = Contracts()[info.param];
                             std::string name = c.file;
                             // Test names may hold only letters, digits and underscores, so the
                             // name is cut before the dot: "Pause.ccbi" gives "Pause". Scene and
                             // tag are added because names must be unique, and one file can stand
                             // in several rows.
                             name = name.substr(0, name.find('.'));
                             return name + "InScene" + std::to_string(c.sceneId) + "Tag" +
                                    std::to_string(c.tag);
                         });


// ---- A member the file lacks ---------------------------------------------------------------------------

// One member of each layer that binds members, renamed in a copy of the layer's file: the file no longer
// offers it under its name. The box names the file of the binding code and its binding function.
struct MissingMemberCase
{
    const char* file;
    int sceneId;
    int tag;
    const char* member;
    // The tail of a path, searched for inside the box's text together with the function name. The
    // line number in the text is left open, so the binding code may move within its file.
    const char* bindingFile;
};

// Some files appear twice with different members. PlayBlitz.ccbi does so because its members are
// bound in two places: the time label in the Blitz layer's file, the remix button in that of the
// common play layer.
const std::vector<MissingMemberCase>& MissingMemberCases()
{
    constexpr int kMenu = CSceneManager::eSCENE_ID_MENU;
    constexpr int kBlitz = CSceneManager::eSCENE_ID_PLAY_BLITZ;
    constexpr int kBomb = CSceneManager::eSCENE_ID_PLAY_BOMB;
    static const std::vector<MissingMemberCase> table = {
        {"MenuBack.ccbi", kMenu, 1, "m_pStarChargeTimeLabel", "MenuBackLayer/CMenuBackCBLayer.cpp"},
        {"Menu.ccbi", kMenu, 6, "m_pStartCtrlBt", "MenuLayer/CMenuCBLayer.cpp"},
        {"Menu.ccbi", kMenu, 6, "m_pTournamentTimeLabel", "MenuLayer/CMenuCBLayer.cpp"},
        {"GuestMenu.ccbi", kMenu, 7, "m_pStartCtrlBt", "GuestMenuLayer/CGuestMenuCBLayer.cpp"},
        {"ItemSet.ccbi", kMenu, 2, "m_pStartCtrlBt", "ItemSetLayer/CItemSetCBLayer.cpp"},
        {"ItemSet.ccbi", kMenu, 2, "m_pBackCtrlBt", "ItemSetLayer/CItemSetCBLayer.cpp"},
        {"Setting.ccbi", kMenu, 4, "m_pVersionLabel", "SettingLayer/CSettingCBLayer.cpp"},
        {"TopInfo.ccbi", kMenu, 3, "m_pExpRateLabel", "TopInfoLayer/CTopInfoCBLayer.cpp"},
        {"TopInfo.ccbi", kBlitz, 3, "m_pCoinLabel", "TopInfoLayer/CTopInfoCBLayer.cpp"},
        {"Pause.ccbi", kBlitz, 4, "m_pHelpCtrlBt", "PauseLayer/CPauseCBLayer.cpp"},
        {"PlayBlitz.ccbi", kBlitz, 1, "m_pTimeLabel", "PlayBlitzScene/CPlayBlitzCBLayer.cpp"},
        {"PlayBlitz.ccbi", kBlitz, 1, "m_pRemixCtrlBt", "PlayScene/CPlayLayer.cpp"},
        {"PlayBomb.ccbi", kBomb, 1, "m_pRedLayer", "PlayBombScene/CPlayBombCBLayer.cpp"},
        {"GameOver.ccbi", kBomb, 2, "m_pBoxValueLabel", "GameOverLayer/CGameOverCBLayer.cpp"},
    };
    return table;
}

// Renames every member `from` of a scene description to `to`.
void RenameMember(cJSON* const node, const std::string& from, const std::string& to)
{
    // Makes the function accept null too, so a description without a root is left as it is.
    if (!cJSON_IsObject(node)) {
        return;
    }
    cJSON* const member = cJSON_GetObjectItemCaseSensitive(node, "member");
    // Null when the node has no member; cJSON_IsString then says no, and the name is not read.
    cJSON* const name = cJSON_IsObject(member) ? cJSON_GetObjectItemCaseSensitive(member, "name") : nullptr;
    if (cJSON_IsString(name) && from == name->valuestring) {
        // cJSON copies the text into the node, so the string passed in need not outlive the call.
        cJSON_SetValuestring(name, to.c_str());
    }
    cJSON* child = nullptr;
    cJSON_ArrayForEach(child, cJSON_GetObjectItemCaseSensitive(node, "children"))
    {
        // The walk goes on after a match, so further nodes with the same member name are renamed
        // as well and none is left to satisfy the binding.
        RenameMember(child, from, to);
    }
}

class MissingMemberTest : public SceneFilesTest
{
protected:
    // A resource root at `root`: the game's resources, linked, with a copy of `file` changed by `change`
    // (given the description's root node). Gives the text written, empty when the file did not parse.
    static std::string WriteRootWithChangedFile(const std::filesystem::path& root, const std::string& file,
                                                const std::function<void(cJSON*)>& change)
    {
        // The macro is a string literal, so the two pieces are joined when the program is
        // compiled.
        const std::filesystem::path resources = QVX_SOURCE_DIR "/Resources";
        std::filesystem::create_directories(root / "ccb");
        for (const auto& entry : std::filesystem::directory_iterator(resources)) {
            // The ccb directory is not linked as a whole: a file written below such a link would
            // land in the game's own resources. It is made as a real directory and filled with
            // single links instead.
            if (entry.path().filename() != "ccb") {
                std::filesystem::create_symlink(entry.path(), root / entry.path().filename());
            }
        }
        for (const auto& entry : std::filesystem::directory_iterator(resources / "ccb")) {
            // The file to be changed is left out for the same reason, as writing through its link
            // would overwrite the original.
            if (entry.path().filename() != file) {
                std::filesystem::create_symlink(entry.path(), root / "ccb" / entry.path().filename());
            }
        }
        cJSON* const json = cJSON_Parse(ReadResource("ccb/" + file).c_str());
        if (json == nullptr) {
            return {};
        }
        // The function edits the tree in place and before it is printed, so whatever it changes
        // goes into the copy. It gets null when the description has no root.
        change(cJSON_GetObjectItemCaseSensitive(json, "root"));
        // cJSON allocates the printed text itself, so it is copied into a string and then given
        // back with cJSON_free.
        char* const text = cJSON_Print(json);
        const std::string written = text;
        cJSON_free(text);
        cJSON_Delete(json);
        // The stream is a temporary that closes at the end of this statement, so the file is
        // complete before a scene reads it.
        std::ofstream(root / "ccb" / file, std::ios::binary) << written;
        return written;
    }
    static bool WriteRootWithRenamedMember(const std::filesystem::path& root, const std::string& file,
                                           const std::string& member)
    {
        const std::string renamed = member + "Renamed";
        const std::string written = WriteRootWithChangedFile(
            root, file, [&](cJSON* const description) { RenameMember(description, member, renamed); });
        // Searches for the new name with its quotes, for example "m_pTimeLabelRenamed" in quotes.
        // Finding it proves that a member was really renamed; a file that did not parse gives an
        // empty text and thus false.
        return written.find('"' + renamed + '"') != std::string::npos;
    }
};

TEST_P(MissingMemberTest, RaisesOneAssertionBoxAtItsBindingAndTheLayerIsStillBuilt)
{
    const MissingMemberCase& c = MissingMemberCases()[GetParam()];
    SCOPED_TRACE(std::string(c.file) + " without " + c.member);
    // Lies inside the test's own directory, so TearDown removes it. remove_all deletes the links
    // themselves and does not follow them, so the game's resources stay.
    const std::filesystem::path root = m_root / "resources";
    ASSERT_TRUE(WriteRootWithRenamedMember(root, c.file, c.member)) << "the file names no such member";
    // Must be set before the scene changes; from here on scene files are read from the altered
    // copy.
    engine::FileUtils::shared().setResourceRoot(root.string());

    CSingleton<CContentManager>::GetSingleton()->m_nPlayMode = c.sceneId == CSceneManager::eSCENE_ID_PLAY_BOMB
                                                                   ? CContentManager::ePLAY_MODE_BOMB
                                                                   : CContentManager::ePLAY_MODE_BLITZ;
    CSingleton<CTextManager>::GetSingleton()->m_bKorean = false;
    CSingleton<CSceneManager>::GetSingleton()->ChangeScene(c.sceneId);
    CGameScene* const scene = CSingleton<CSceneManager>::GetSingleton()->m_pCurScene;
    ASSERT_NE(scene, nullptr);
    // The layer must exist although its member could not be bound: the box reports the fault but
    // does not stop the loading.
    EXPECT_NE(scene->GetLayer(c.tag), nullptr) << "loading goes on";

    const std::vector<engine::MessageBox::Shown> boxes = engine::MessageBox::shown();
    // Fatal because the first box is read next. Exactly one is expected, so a single missing
    // member must not raise follow-up boxes elsewhere in the scene.
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].title, "Assert error");
    EXPECT_NE(boxes[0].text.find(std::string(c.bindingFile) + " function:bindMember line:"), std::string::npos)
        << boxes[0].text;
}

// The file offers the member, as a node of another kind: the binding's box alone, not a second one from
// the check after the read.
TEST_F(MissingMemberTest, AMemberOfTheWrongKindRaisesTheBindingsBoxOnce)
{
    // This test takes no parameter, as it changes one fixed file in its own way, but it uses the
    // fixture's directory and its writer of resource roots.
    const std::filesystem::path root = m_root / "resources";
    bool changed = false;
    const std::string written = WriteRootWithChangedFile(root, "Setting.ccbi", [&changed](cJSON* const description) {
        cJSON* child = nullptr;
        // Looks only at the direct children of the root, where the version label is expected;
        // "changed" tells whether it was found there.
        cJSON_ArrayForEach(child, cJSON_GetObjectItemCaseSensitive(description, "children"))
        {
            const cJSON* const member = cJSON_GetObjectItemCaseSensitive(child, "member");
            const cJSON* const name = cJSON_IsObject(member) ? cJSON_GetObjectItemCaseSensitive(member, "name")
                                                             : nullptr;
            if (cJSON_IsString(name) && std::string(name->valuestring) == "m_pVersionLabel") {
                // The node keeps its member name but becomes a plain Node, and its label
                // properties are emptied with it because they belong to the old class. cJSON frees
                // the replaced items and takes over the new ones, so nothing is to be deleted
                // here, and the child itself stays valid for the loop.
                cJSON_ReplaceItemInObjectCaseSensitive(child, "class", cJSON_CreateString("Node"));
                cJSON_ReplaceItemInObjectCaseSensitive(child, "properties", cJSON_CreateObject());
                changed = true;
            }
        }
    });
    // Without this check an unchanged file would load normally, and the failure would show only
    // later as a missing box.
    ASSERT_TRUE(changed) << "no version label at the root of the file";
    engine::FileUtils::shared().setResourceRoot(root.string());
    CSingleton<CTextManager>::GetSingleton()->m_bKorean = false;
    CSingleton<CSceneManager>::GetSingleton()->ChangeScene(CSceneManager::eSCENE_ID_MENU);
    CGameScene* const scene = CSingleton<CSceneManager>::GetSingleton()->m_pCurScene;
    ASSERT_NE(scene, nullptr);
    ASSERT_NE(scene->GetLayer(4), nullptr);
    const std::vector<engine::MessageBox::Shown> boxes = engine::MessageBox::shown();
    // The count is the point of the test: a second box would mean that the check after the read
    // had also reported the member.
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_NE(boxes[0].text.find("SettingLayer/CSettingCBLayer.cpp function:bindMember line:"), std::string::npos)
        << boxes[0].text;
    // A node of the wrong kind is not stored, so the pointer stays null and code that tests it
    // treats the member as missing.
    EXPECT_EQ(dynamic_cast<CSettingCBLayer*>(scene->GetLayer(4))->m_pVersionLabel, nullptr);
}

// Uses its own table for the range, independent of the contracts. The member is part of the name
// because a file can appear twice in one scene, as Menu.ccbi does; without it the two names would
// be equal.
INSTANTIATE_TEST_SUITE_P(Layers, MissingMemberTest,
                         ::testing::Range<std::size_t>(0, MissingMemberCases().size()),
                         [](const ::testing::TestParamInfo<std::size_t>& info) {
                             const MissingMemberCase& c = MissingMemberCases()[info.param];
                             std::string name = c.file;
                             return name.substr(0, name.find('.')) + "InScene" + std::to_string(c.sceneId) +
                                    "Without_" + c.member;
                         });

}  // namespace
