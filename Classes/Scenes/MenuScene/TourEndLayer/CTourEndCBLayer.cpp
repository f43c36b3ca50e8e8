/*
 * Shows the result of a finished tournament: the list of scores, and a medal if the player came
 * first, second or third. After loading, nodeLoaded() sets the texts and logs nodes that are
 * missing. SetEnableImpl(true) then builds the list, hides the medal nodes and lets ShowMedal()
 * bring them back, while SetEnableImpl(false) drops the list. The OK button leads to a menu chosen
 * by the kind of social account. The list is held with a reference of its own from
 * CreateTableLayer() to RemoveTableLayer().
 */
#include "Scenes/MenuScene/TourEndLayer/CTourEndCBLayer.h"

#include "Engine/text/TextLabel.h"
#include "Engine/widgets/ControlButton.h"
#include "Framework/CGameScene.h"
#include "Framework/CSceneManager.h"
#include "Framework/CSingleton.h"
#include "Framework/CSoundManager.h"
#include "Framework/CTextManager.h"
#include "Framework/GameLog.h"
#include "Scenes/MenuScene/Tables/CTourTableLayer.h"
#include "Services/CSocialManager.h"
#include "Services/CTourManager.h"
#include "Services/CUserDataManager.h"

namespace {

constexpr int kOKText = 4;
constexpr int kCaptionText = 27;
constexpr int kViewGuestMenu = 3;
constexpr int kViewMainMenu = 4;
constexpr int kListZOrder = 100;
const engine::Point kListPlace{14, 112};
const engine::Size kListSize{293, 250};
const engine::Size kRowSize{293, 50};

const char* Text(const int id)
{
    return CSingleton<CTextManager>::GetSingleton()->GetText(id);
}

}  // namespace

CTourEndCBLayer::~CTourEndCBLayer()
{
    // Gives back the reference to the list when the view is destroyed while still enabled.
    RemoveTableLayer();
}

void CTourEndCBLayer::SetNodeVisible(const int tag, const bool visible) const
{
    if (engine::Node* const node = childByTag(tag)) {
        node->setVisible(visible);
    }
}

void CTourEndCBLayer::CreateTableLayer()
{
    // Enabling the view twice keeps the first list; a second one would overwrite the pointer and
    // its reference would never be released.
    if (m_pTableLayer != nullptr) {
        return;
    }
    engine::Node* const holder = childByTag(eTAG_LIST_HOLDER);
    if (holder == nullptr) {
        GameLog("tournament end: the list holder %d is missing", static_cast<int>(eTAG_LIST_HOLDER));
        return;
    }
    const auto count =
        static_cast<unsigned int>(CSingleton<CTourManager>::GetSingleton()->m_vecBestScoreInfo.size());
    CTourTableLayer* const table = CTourTableLayer::create();
    // The list is 250 high and a row 50, so five rows fit before it has to scroll. The number of
    // rows is taken from the scores at this moment.
    table->CreateTableView(count, kListPlace, kListSize, kRowSize, engine::ScrollDirection::Vertical);
    // This reference is separate from the one the holder takes as parent, so m_pTableLayer stays
    // valid until RemoveTableLayer() even if the holder lets go of the list.
    table->retain();
    m_pTableLayer = table;
    holder->addChild(table, kListZOrder);
}

void CTourEndCBLayer::RemoveTableLayer()
{
    if (m_pTableLayer == nullptr) {
        return;
    }
    // The list is detached while the reference held here keeps it alive, and only then released.
    // The null pointer makes a second call do nothing and lets CreateTableLayer() build a new
    // list.
    m_pTableLayer->removeFromParent(false);
    m_pTableLayer->release();
    m_pTableLayer = nullptr;
}

void CTourEndCBLayer::_btOK(engine::RefCounted* /*sender*/, engine::ControlEvent /*event*/)
{
    CGameScene* const scene = CSingleton<CSceneManager>::GetSingleton()->m_pCurScene;
    if (scene == nullptr) {
        return;
    }
    const bool guest = CSingleton<CSocialManager>::GetSingleton()->GetSocialType() == eSOCIAL_TYPE_GUEST;
    scene->ViewLayer(guest ? kViewGuestMenu : kViewMainMenu, true);
}

void CTourEndCBLayer::SetEnableImpl(const bool enable)
{
    if (auto* const ok = dynamic_cast<engine::ControlButton*>(childByTag(eTAG_OK))) {
        ok->setEnabled(enable);
    }
    // The list goes with each closing, so the next opening builds it from the scores of that time.
    if (!enable) {
        RemoveTableLayer();
        return;
    }
    // Once per finished tournament: the main menu opens this view only while the flag is set.
    CSingleton<CTourManager>::GetSingleton()->m_bTourEnd = false;
    CreateTableLayer();
    // ShowMedal() only ever shows nodes and may return early, so a medal from an earlier opening
    // has to be hidden first.
    for (const int tag : {eTAG_MEDAL, eTAG_PLACE, eTAG_FIRST_DECORATION, eTAG_SECOND_DECORATION}) {
        SetNodeVisible(tag, false);
    }
    ShowMedal();
}

// Looks up the player's own entry by server id and takes the first match. The medal, its text and
// the sound follow only for a total above 0 and a rank from 1 to 3.
void CTourEndCBLayer::ShowMedal()
{
    const std::string& ownId = CSingleton<CUserDataManager>::GetSingleton()->m_MyInfo.strDBID;
    // "0" and the empty id stand for no server account: they are nobody's entry.
    if (ownId.empty() || ownId == "0") {
        return;
    }
    const CTourManager* const tour = CSingleton<CTourManager>::GetSingleton();
    const CTourManager::stTourBestScoreInfo* own = nullptr;
    for (const auto& entry : tour->m_vecBestScoreInfo) {
        if (entry != nullptr && entry->strID == ownId) {
            // Borrowed from the tournament data and used only within this call.
            own = entry.get();
            break;
        }
    }
    // An entry never ordered has rank 0: no place to show.
    if (own == nullptr || own->nTotal <= 0 || own->nRank < 1 || own->nRank > 3) {
        return;
    }
    SetNodeVisible(eTAG_MEDAL, true);
    SetNodeVisible(eTAG_PLACE, true);
    if (own->nRank == 1) {
        SetNodeVisible(eTAG_FIRST_DECORATION, true);
        SetNodeVisible(eTAG_SECOND_DECORATION, true);
    }
    static const char* const kPlaces[] = {"1st", "2nd", "3rd"};
    if (engine::TextLabel* const place = engine::TextLabel::fromNode(childByTag(eTAG_PLACE))) {
        // The check above limits the rank to 1 to 3, which keeps the index within 0 to 2: rank 3
        // reads "3rd".
        place->setString(kPlaces[own->nRank - 1]);
    }
    CSingleton<CSoundManager>::GetSingleton()->PlayEffect(CSoundManager::eSOUND_ID_RANK_UP);
}

engine::ControlHandler CTourEndCBLayer::resolveControlHandler(engine::RefCounted* const target,
                                                              const std::string& name)
{
    // Only handlers that belong to this view are resolved here; another target or an unknown name
    // gets an empty handler.
    if (target != this) {
        return {};
    }
    if (name == "_btOK") {
        return MakeControlHandler(this, &CTourEndCBLayer::_btOK);
    }
    return {};
}

// A missing node is logged and loading goes on, so only its own part of the view is lost. The
// other methods look nodes up by tag again and test for null themselves.
void CTourEndCBLayer::nodeLoaded(engine::Node* /*node*/, engine::NodeLoader* /*loader*/)
{
    if (auto* const ok = dynamic_cast<engine::ControlButton*>(childByTag(eTAG_OK))) {
        ok->setTitleForState(Text(kOKText), engine::ControlState::Normal);
        ok->needsLayout();
    } else {
        GameLog("tournament end: button %d is missing", static_cast<int>(eTAG_OK));
    }
    if (engine::TextLabel* const caption = engine::TextLabel::fromNode(childByTag(eTAG_CAPTION))) {
        caption->setString(Text(kCaptionText));
    } else {
        GameLog("tournament end: label %d is missing", static_cast<int>(eTAG_CAPTION));
    }
    for (const int tag :
         {eTAG_LIST_HOLDER, eTAG_MEDAL, eTAG_PLACE, eTAG_FIRST_DECORATION, eTAG_SECOND_DECORATION}) {
        if (childByTag(tag) == nullptr) {
            GameLog("tournament end: node %d is missing", tag);
        }
    }
    // The place text and the decorations are hidden later, when the view is enabled.
    SetNodeVisible(eTAG_MEDAL, false);
}

engine::Node* CTourEndCBLayerLoader::createNode(engine::Node* /*parent*/, engine::SceneFileReader& /*reader*/)
{
    return engine::createAutoreleased<CTourEndCBLayer>();
}
