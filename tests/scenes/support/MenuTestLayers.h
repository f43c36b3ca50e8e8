#pragma once

// Stand-ins for the menu layers that later screens build, added to a running menu scene at their tags:
// they switch their Back key with the layer as every menu screen does, and record what reaches them.

#include <functional>
#include <string>
#include <vector>

#include "Engine/scenefile/NodeLoader.h"
#include "Framework/CGameLayer.h"
#include "Framework/CGameScene.h"
#include "Scenes/MenuScene/NewsLayer/CNewsCBLayer.h"
#include "Services/CServerMessage.h"

namespace screens_test {

template <class Base>
class RecordingMenuLayer : public Base
{
public:
    void SetEnableImpl(const bool enable) override
    {
        this->setKeypadEnabled(enable);
        if (m_fnOnEnable) {
            m_fnOnEnable(enable);
        }
    }
    void backKeyPressed() override { ++m_nBackKeys; }
    void ServerRecvData(const CServerMessage* message, const CServerParser* /*parser*/) override
    {
        m_vecReplies.push_back(message != nullptr ? message->m_nType : 0);
    }

    std::function<void(bool)> m_fnOnEnable;
    int m_nBackKeys = 0;
    std::vector<int> m_vecReplies;
};

using RecordingLayer = RecordingMenuLayer<CGameLayer>;
using RecordingNewsLayer = RecordingMenuLayer<CNewsCBLayer>;

// Adds a stand-in, disabled, at a tag of the scene, in place of a layer the scene built there; the scene
// keeps it.
template <class T>
T* AddStandIn(CGameScene* scene, const int tag, const int zOrder = 10)
{
    T* const layer = engine::createAutoreleased<T>();
    layer->SetEnable(false);
    layer->setTag(tag);
    while (scene->childByTag(tag) != nullptr) {
        scene->removeChildByTag(tag);
    }
    scene->addChild(layer, zOrder, tag);
    return layer;
}

}  // namespace screens_test
