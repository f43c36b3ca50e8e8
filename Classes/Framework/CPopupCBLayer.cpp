/*
 * Queues popups and shows them one at a time. ShowPopup appends an entry, and ShowNextPopup fills
 * the frame from the front one. A button handler then calls the current delegate and HidePopup,
 * which deletes that delegate, drops the entry and shows the next. The front entry stays in the
 * list while it is on screen, and the layer owns every delegate it is given.
 */
#include "Framework/CPopupCBLayer.h"

#include <algorithm>
#include <utility>

#include "Engine/actions/TimingActions.h"
#include "Engine/actions/TransformActions.h"
#include "Engine/text/TextLabel.h"
#include "Engine/widgets/ControlButton.h"
#include "Framework/CSingleton.h"
#include "Framework/CTextManager.h"

namespace {

constexpr engine::Point kLabelHome(160.0f, 240.0f);
constexpr int kOkTextId = 4;
constexpr int kCancelTextId = 16;

// The three buttons: group, button.
constexpr std::pair<int, int> kButtons[] = {
    {CPopupCBLayer::eTAG_GROUP_OK, CPopupCBLayer::eTAG_BUTTON_OK},
    {CPopupCBLayer::eTAG_GROUP_OK_CANCEL, CPopupCBLayer::eTAG_BUTTON_OK},
    {CPopupCBLayer::eTAG_GROUP_OK_CANCEL, CPopupCBLayer::eTAG_BUTTON_CANCEL},
};

}  // namespace

// Keeps a reference to the node, since a waiting popup's node has no place in the scene graph yet.
CPopupCBLayer::stPopupInfo::stPopupInfo(const int type, std::string text, CPopupDelegate* const delegate,
                                        engine::Node* const node, const engine::Point offset)
    : nType(type), strText(std::move(text)), pDelegate(delegate), pNode(node), ptOffset(offset)
{
    if (pNode != nullptr) {
        pNode->retain();
    }
}

// Releases only the node. The delegate is left alone, so whoever drops an entry must have dealt
// with its delegate first.
CPopupCBLayer::stPopupInfo::~stPopupInfo()
{
    if (pNode != nullptr) {
        pNode->release();
    }
}

CPopupCBLayer::~CPopupCBLayer()
{
    // Popups still waiting are dropped unanswered; each delegate goes once, the one on screen included.
    for (const std::unique_ptr<stPopupInfo>& entry : m_listPopup) {
        // The popup on screen has its delegate both in the front entry and in m_pCurDelegate;
        // clearing the second pointer prevents a double delete.
        if (entry->pDelegate == m_pCurDelegate) {
            m_pCurDelegate = nullptr;
        }
        delete entry->pDelegate;
    }
    delete m_pCurDelegate;
}

void CPopupCBLayer::ShowPopup(const int type, const std::string& text, CPopupDelegate* const delegate,
                              engine::Node* const node, const engine::Point offset)
{
    m_listPopup.push_back(std::make_unique<stPopupInfo>(type, text, delegate, node, offset));
    // A size of 1 means nothing else was on screen. With one popup showing, a second makes the
    // size 2 and only waits; the same holds for a popup requested from inside OK() or Cancel(),
    // because the front entry is popped after they return.
    if (m_listPopup.size() == 1) {
        ShowNextPopup();
    }
}

void CPopupCBLayer::ShowNextPopup()
{
    if (m_listPopup.empty()) {
        HidePopup();
        return;
    }
    RunPopupAction();
    setVisible(true);
    // Switches on all three buttons, so it has to come before the branches below, which switch off
    // those of the hidden group.
    SetEnableImpl(true);

    engine::Node* const groupOk = FrameChild(eTAG_GROUP_OK);
    engine::Node* const groupOkCancel = FrameChild(eTAG_GROUP_OK_CANCEL);
    if (groupOk != nullptr) {
        groupOk->setVisible(false);
    }
    if (groupOkCancel != nullptr) {
        groupOkCancel->setVisible(false);
    }
    const stPopupInfo& entry = *m_listPopup.front();
    if (entry.nType == 2) {
        SetControlButtonEnabled(eTAG_GROUP_OK, eTAG_BUTTON_OK, false);
        if (groupOkCancel != nullptr) {
            groupOkCancel->setVisible(true);
        }
    } else {
        // A notice, and any unknown type: a popup without a button could never be closed, and its layer
        // would swallow every touch for good.
        SetControlButtonEnabled(eTAG_GROUP_OK_CANCEL, eTAG_BUTTON_OK, false);
        SetControlButtonEnabled(eTAG_GROUP_OK_CANCEL, eTAG_BUTTON_CANCEL, false);
        if (groupOk != nullptr) {
            groupOk->setVisible(true);
        }
    }
    if (engine::TextLabel* const label = engine::TextLabel::fromNode(FrameChild(eTAG_LABEL))) {
        label->setString(entry.strText);
        // The offset counts from the fixed home position, not from the last popup's: an offset of
        // (0, 20) puts the label at (160, 260).
        label->asNode()->setPosition(kLabelHome + entry.ptOffset);
    }
    m_pCurDelegate = entry.pDelegate;
    AttachNode(entry.pNode);
}

// Closes the popup on screen and moves on to the next. It gives no answer itself: the button
// handlers call OK() or Cancel() beforehand, and any other caller drops the delegate unanswered.
void CPopupCBLayer::HidePopup()
{
    if (m_pCurDelegate != nullptr) {
        CPopupDelegate* const answered = m_pCurDelegate;
        m_pCurDelegate = nullptr;
        // The front entry still holds the same pointer, and the destructor deletes whatever the
        // entries hold, so it is cleared before the delete.
        if (!m_listPopup.empty() && m_listPopup.front()->pDelegate == answered) {
            m_listPopup.front()->pDelegate = nullptr;
        }
        delete answered;
    }
    setVisible(false);
    SetEnableImpl(false);
    // Empty when ShowNextPopup found nothing to show. Returning ends the calls between the two
    // methods and avoids popping an empty list.
    if (m_listPopup.empty()) {
        return;
    }
    m_listPopup.pop_front();
    if (!m_listPopup.empty()) {
        ShowNextPopup();
    }
}

void CPopupCBLayer::RunPopupAction()
{
    engine::Node* const frame = Frame();
    if (frame == nullptr) {
        return;
    }
    // A popup can follow while the last one's animation still runs; two scale sequences would
    // fight over the frame. The new one starts at half size, overshoots to 1.1 and settles at 1.0
    // after 0.4 seconds.
    frame->stopAllActions();
    frame->setScale(0.5f);
    frame->runAction(
        engine::Sequence::create({engine::ScaleTo::create(0.2f, 1.1f), engine::ScaleTo::create(0.2f, 1.0f)}));
}

void CPopupCBLayer::AttachNode(engine::Node* const node)
{
    engine::Node* const holder = FrameChild(eTAG_HOLDER);
    if (holder == nullptr) {
        return;
    }
    // HidePopup leaves the old node in the holder, so it is taken out here, even when the new
    // popup brings none.
    holder->removeAllChildren(true);
    if (node != nullptr) {
        holder->addChild(node);
    }
}

void CPopupCBLayer::SetEnableImpl(const bool enable)
{
    setTouchEnabled(enable);
    for (const auto& [group, button] : kButtons) {
        SetControlButtonEnabled(group, button, enable);
    }
}

void CPopupCBLayer::_btOK(engine::RefCounted* /*sender*/, engine::ControlEvent /*event*/)
{
    // OK() may change the scene, which takes this layer out of its scene and drops the scene's reference:
    // the layer must outlive HidePopup.
    retain();
    if (m_pCurDelegate != nullptr) {
        m_pCurDelegate->OK();
    }
    HidePopup();
    release();
}

void CPopupCBLayer::_btCancel(engine::RefCounted* /*sender*/, engine::ControlEvent /*event*/)
{
    // Held for the same reason as in _btOK: Cancel() may cause the scene to let go of this layer.
    retain();
    if (m_pCurDelegate != nullptr) {
        m_pCurDelegate->Cancel();
    }
    HidePopup();
    release();
}

// Connects the handler names to the two button methods. A control aimed at another target, or an
// unknown name, gets an empty handler.
engine::ControlHandler CPopupCBLayer::resolveControlHandler(engine::RefCounted* const target,
                                                            const std::string& name)
{
    if (target != this) {
        return {};
    }
    if (name == "_btOK") {
        return MakeControlHandler(this, &CPopupCBLayer::_btOK);
    }
    if (name == "_btCancel") {
        return MakeControlHandler(this, &CPopupCBLayer::_btCancel);
    }
    return {};
}

void CPopupCBLayer::nodeLoaded(engine::Node* /*node*/, engine::NodeLoader* /*loader*/)
{
    SetControlButtonText(eTAG_GROUP_OK, eTAG_BUTTON_OK, kOkTextId);
    SetControlButtonText(eTAG_GROUP_OK_CANCEL, eTAG_BUTTON_OK, kOkTextId);
    SetControlButtonText(eTAG_GROUP_OK_CANCEL, eTAG_BUTTON_CANCEL, kCancelTextId);
    // Set before ShowNextPopup first switches touches on.
    m_nTouchPriority = kLayerTouchPriority;
    m_bSwallowTouch = true;
    for (const auto& [group, button] : kButtons) {
        SetControlButtonDefaultTouchPriority(group, button, kButtonTouchPriority);
    }
}

engine::Node* CPopupCBLayer::Frame() const
{
    return childByTag(eTAG_FRAME);
}

engine::Node* CPopupCBLayer::FrameChild(const int tag) const
{
    engine::Node* const frame = Frame();
    return frame != nullptr ? frame->childByTag(tag) : nullptr;
}

engine::ControlButton* CPopupCBLayer::FindButton(const int group, const int button) const
{
    engine::Node* const groupNode = FrameChild(group);
    return groupNode != nullptr ? dynamic_cast<engine::ControlButton*>(groupNode->childByTag(button))
                                : nullptr;
}

void CPopupCBLayer::SetControlButtonEnabled(const int group, const int button, const bool enabled)
{
    if (engine::ControlButton* const control = FindButton(group, button)) {
        control->setEnabled(enabled);
    }
}

void CPopupCBLayer::SetControlButtonText(const int group, const int button, const int textId)
{
    if (engine::ControlButton* const control = FindButton(group, button)) {
        control->setTitleForState(CSingleton<CTextManager>::GetSingleton()->GetText(textId),
                                  engine::ControlState::Normal);
        control->needsLayout();
    }
}

// Touch is off while the priority changes and on afterwards, whatever it was before.
void CPopupCBLayer::SetControlButtonDefaultTouchPriority(const int group, const int button,
                                                         const int priority)
{
    if (engine::ControlButton* const control = FindButton(group, button)) {
        control->setTouchEnabled(false);
        control->setTouchPriority(priority);
        control->setTouchEnabled(true);
    }
}

engine::Node* CPopupCBLayerLoader::createNode(engine::Node* /*parent*/, engine::SceneFileReader& /*reader*/)
{
    return engine::createAutoreleased<CPopupCBLayer>();
}
