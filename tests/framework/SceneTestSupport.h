#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Engine/scenefile/AnimationManager.h"
#include "Engine/scenefile/NodeLoader.h"
#include "Engine/scenefile/NodeLoaderLibrary.h"
#include "Engine/text/SystemFontLabel.h"
#include "Framework/CGameLayer.h"
#include "Framework/CGameScene.h"
#include "TempStorageFolders.h"

// What the recording layers and scenes did, in order, as "name:event" lines.
inline std::vector<std::string>& EventLog()
{
    static std::vector<std::string> log;
    return log;
}

inline void LogEvent(const std::string& who, const std::string& what)
{
    EventLog().push_back(who + ":" + what);
}

// A screen layer that records its hooks under a name. Its file's root is named "CRecordingLayer"; it binds
// the member "m_pTitle" (a system-font label) and resolves the handler "_btGo".
class CRecordingLayer : public CGameLayer
{
public:
    ~CRecordingLayer() override { ReleaseMemberNode(m_pTitle); }
    const char* kindName() const override { return "CRecordingLayer"; }

    void TouchBegan(const engine::Point& p) override { Log("TouchBegan", p); }
    void TouchMoved(const engine::Point& p) override { Log("TouchMoved", p); }
    void TouchEnded(const engine::Point& p) override { Log("TouchEnded", p); }
    void TouchsBegan(const engine::Point& p, const int id) override
    {
        LogEvent(m_strName, "TouchsBegan " + std::to_string(id) + At(p));
    }
    void SetBackground(const bool background) override
    {
        LogEvent(m_strName, Flag("SetBackground", background));
    }
    void onEnterImpl() override { LogEvent(m_strName, "onEnterImpl"); }
    void onExitImpl() override
    {
        // Leaving lets go of the manager, delegate cleared, before this hook.
        LogEvent(m_strName, std::string("onExitImpl manager=") + (GetAnimationManager() ? "held" : "none"));
    }
    void SetEnableImpl(const bool enable) override { LogEvent(m_strName, Flag("SetEnableImpl", enable)); }
    void SetPauseImpl(const bool pause) override { LogEvent(m_strName, Flag("SetPauseImpl", pause)); }
    void SetAnimationManagerImpl(engine::AnimationManager* const manager) override
    {
        LogEvent(m_strName, std::string("SetAnimationManagerImpl ") + (manager ? "manager" : "none") +
                                (parent() ? " parent" : " no-parent"));
    }
    void ServerRecvData(const CServerMessage* /*message*/, const CServerParser* /*parser*/) override
    {
        LogEvent(m_strName, "ServerRecvData");
        if (m_onReply) {
            m_onReply(this);
        }
    }

    bool bindMember(engine::RefCounted* const target, const std::string& name,
                    engine::Node* const node) override
    {
        if (target == this && name == "m_pTitle") {
            return BindMemberNode(m_pTitle, node);
        }
        return false;
    }
    engine::ControlHandler resolveControlHandler(engine::RefCounted* const target,
                                                 const std::string& name) override
    {
        if (target == this && name == "_btGo") {
            return MakeControlHandler(this, &CRecordingLayer::_btGo);
        }
        return {};
    }
    void nodeLoaded(engine::Node* /*node*/, engine::NodeLoader* /*loader*/) override
    {
        LogEvent(m_strName, std::string("nodeLoaded") + (parent() ? " parent" : " no-parent") +
                                (GetAnimationManager() ? " manager" : " no-manager"));
    }

    void _btGo(engine::RefCounted* /*sender*/, engine::ControlEvent /*event*/)
    {
        LogEvent(m_strName, "_btGo");
    }

    // Lets a test poke the protected touch fields.
    void SetTouchRegistration(const int priority, const bool swallow)
    {
        m_nTouchPriority = priority;
        m_bSwallowTouch = swallow;
    }

    std::string m_strName = "layer";
    engine::SystemFontLabel* m_pTitle = nullptr;  // retained
    std::function<void(CRecordingLayer*)> m_onReply;

private:
    static std::string At(const engine::Point& p)
    {
        return " (" + std::to_string(static_cast<int>(p.x)) + "," + std::to_string(static_cast<int>(p.y)) +
               ")";
    }
    static std::string Flag(const char* what, const bool value)
    {
        return std::string(what) + (value ? " true" : " false");
    }
    void Log(const char* what, const engine::Point& p) { LogEvent(m_strName, what + At(p)); }
};

class CRecordingLayerLoader : public engine::LayerLoader
{
public:
    engine::Node* createNode(engine::Node* /*parent*/, engine::SceneFileReader& /*reader*/) override
    {
        return engine::createAutoreleased<CRecordingLayer>();
    }
};

// A recording layer named after its tag, added to the scene under that tag.
inline CRecordingLayer* AddTaggedLayer(engine::Node* const scene, const int tag, const int zOrder = 0)
{
    CRecordingLayer* const layer = engine::createAutoreleased<CRecordingLayer>();
    layer->m_strName = std::to_string(tag);
    scene->addChild(layer, zOrder, tag);
    return layer;
}

// A fresh loader library with the recording layer registered.
inline engine::NodeLoaderLibrary* RecordingLibrary()
{
    engine::NodeLoaderLibrary* const library = engine::NodeLoaderLibrary::createWithDefaults();
    auto* const loader = new CRecordingLayerLoader();
    library->registerLoader("CRecordingLayer", loader);
    loader->release();
    return library;
}

// A scene that records its own hooks.
class CRecordingScene : public CGameScene
{
public:
    const char* kindName() const override { return "CRecordingScene"; }
    void Destory() override { LogEvent("scene", "Destory"); }
    void onEnterImpl() override { LogEvent("scene", "onEnterImpl"); }
    void onExitImpl() override { LogEvent("scene", "onExitImpl"); }
    void ViewLayerImpl(const int viewId) override
    {
        LogEvent("scene", "ViewLayerImpl " + std::to_string(viewId));
    }
};

// A temporary resource root holding test scene files under ccb/.
class SceneFileFolders : public TempStorageFolders
{
protected:
    void SetUp() override
    {
        TempStorageFolders::SetUp();
        EventLog().clear();
    }

    void WriteSceneFile(const std::string& name, const std::string& json)
    {
        WriteBytes(ResourcePath("ccb/" + name), json);
    }

    // A recording layer with one timeline, so a kept animation manager has something to hold.
    void WriteRecordingLayerFile(const std::string& name)
    {
        WriteSceneFile(name, R"({"root": {"class": "Layer", "customClass": "CRecordingLayer", "id": "me",
            "children": [{"class": "SystemFontLabel", "member": {"target": "root", "name": "m_pTitle"},
                          "properties": {"text": "title", "tag": 10}}]},
            "sequences": [{"name": "Pulse", "duration": 1.0, "tracks": [{"node": "me", "property": "opacity",
                "keyframes": [{"time": 0, "value": 0}, {"time": 1, "value": 255}]}]}]})");
    }
};
