#pragma once

#include <list>
#include <memory>
#include <string>

#include "Engine/base/Geometry.h"
#include "Engine/scenefile/NodeLoader.h"
#include "Framework/CGameLayer.h"

namespace engine {
class ControlButton;
class Node;
}  // namespace engine

// The answer to one popup. The popup queue owns it from the moment it is handed to
// CSceneManager::ShowPopup and deletes it exactly once: after its OK() or Cancel() has returned, or when
// the popup is dropped unanswered at a scene change. One delegate belongs to one popup.
class CPopupDelegate
{
public:
    virtual ~CPopupDelegate() = default;
    virtual void OK() {}
    virtual void Cancel() {}
};

// The popup queue: one popup on screen at a time, in request order; the others wait. While one shows, the
// layer takes every touch (priority -1000, swallowing) and only its buttons (-1100) respond. A button calls
// the delegate first, while its popup is still on screen, then closes it and opens the next one.
//
// Built from "Popup.ccbi" into the current scene on the first popup after a scene change and removed at the
// next one; destroying it deletes every delegate still queued without calling it. The layer never goes
// through CGameLayer::SetEnable: ShowNextPopup and HidePopup drive its visibility and SetEnableImpl.
//
// The file's nodes by tag: 10 the frame, under it 10 the message label (a system-font label), 11 the
// notice's button group with 10 its OK, 12 the question's group with 10 OK and 11 Cancel, 13 the holder of
// an attached node. The buttons' handlers are "_btOK" and "_btCancel".
class CPopupCBLayer : public CGameLayer
{
public:
    struct stPopupInfo
    {
        stPopupInfo(int type, std::string text, CPopupDelegate* delegate, engine::Node* node,
                    engine::Point offset);
        ~stPopupInfo();
        stPopupInfo(const stPopupInfo&) = delete;
        stPopupInfo& operator=(const stPopupInfo&) = delete;

        int nType = 0;
        std::string strText;
        CPopupDelegate* pDelegate = nullptr;  // owned by the queue, deleted by the layer
        engine::Node* pNode = nullptr;        // retained, may be null
        engine::Point ptOffset;               // added to the label's home position (160, 240)
    };

    // Tags under the layer and under the frame.
    enum eTAG : int
    {
        eTAG_FRAME = 10,
        eTAG_LABEL = 10,
        eTAG_GROUP_OK = 11,
        eTAG_GROUP_OK_CANCEL = 12,
        eTAG_HOLDER = 13,
        eTAG_BUTTON_OK = 10,
        eTAG_BUTTON_CANCEL = 11,
    };

    static constexpr int kLayerTouchPriority = -1000;
    static constexpr int kButtonTouchPriority = -1100;

    CPopupCBLayer() = default;
    ~CPopupCBLayer() override;

    const char* kindName() const override { return "CPopupCBLayer"; }

    // Queues a popup; shows it at once when nothing else waits.
    void ShowPopup(int type, const std::string& text, CPopupDelegate* delegate, engine::Node* node,
                   engine::Point offset);
    // Shows the front of the queue, or hides the layer when the queue is empty.
    void ShowNextPopup();
    // Closes the popup on screen: deletes its delegate, hides the layer and switches it off, frees the
    // front entry and shows the next one, if any.
    void HidePopup();
    // The open animation on the frame: from 0.5 to 1.1 and back to 1.0, 0.2 s each.
    void RunPopupAction();
    // Empties the holder (with clean-up) and puts the node in, when there is one.
    void AttachNode(engine::Node* node);
    void SetControlButtonEnabled(int group, int button, bool enabled);
    // The title of the button's normal state becomes the text of the id.
    void SetControlButtonText(int group, int button, int textId);
    // Registers the button's touch anew at the priority.
    void SetControlButtonDefaultTouchPriority(int group, int button, int priority);

    // The layer's touch and all three buttons on or off.
    void SetEnableImpl(bool enable) override;

    void _btOK(engine::RefCounted* sender, engine::ControlEvent event);
    void _btCancel(engine::RefCounted* sender, engine::ControlEvent event);

    engine::ControlHandler resolveControlHandler(engine::RefCounted* target,
                                                 const std::string& name) override;
    void nodeLoaded(engine::Node* node, engine::NodeLoader* loader) override;

    // The queue, front first; the front entry is the popup on screen.
    std::list<std::unique_ptr<stPopupInfo>> m_listPopup;
    // The front entry's delegate while it is on screen, else null; owned through that entry.
    CPopupDelegate* m_pCurDelegate = nullptr;

private:
    engine::Node* Frame() const;
    engine::Node* FrameChild(int tag) const;
    engine::ControlButton* FindButton(int group, int button) const;
};

// The popup layer's loader, registered under "CPopupCBLayer".
class CPopupCBLayerLoader : public engine::LayerLoader
{
public:
    engine::Node* createNode(engine::Node* parent, engine::SceneFileReader& reader) override;
};
