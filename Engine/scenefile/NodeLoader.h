#pragma once

#include <string>

#include "Engine/base/RefCounted.h"

struct cJSON;

namespace engine {

class Node;
class SceneFileReader;

// Makes one kind of node for the scene-file reader and applies the file's
// properties to it.
//
// createNode() constructs the node and runs its init(); when init fails the
// node is destroyed and none is given, otherwise it is autoreleased and
// given. Subclasses for the game's own classes override createNode() only;
// the base classes apply the properties of their node kind.
class NodeLoader : public RefCounted
{
public:
    virtual Node* createNode(Node* parent, SceneFileReader& reader);

    // Applies every property of the node's "properties" object in file
    // order. A key no loader of the chain knows is logged and skipped.
    void applyProperties(Node* node, const cJSON* properties, SceneFileReader& reader);

    // Adds a child the file lists under `node` (with its tag). A loader
    // whose node keeps its content in an inner node (a scroll view's
    // container) puts it there.
    virtual void addChildFromFile(Node* node, Node* child, int zOrder);

protected:
    // One property; false when the key is unknown to this loader.
    virtual bool applyProperty(Node* node, const std::string& key, const cJSON* value, SceneFileReader& reader);
};

// The common construction: new, init, autorelease (or none).
template <typename T>
T* createAutoreleased()
{
    T* node = new T();
    if (!node->init()) {
        delete node;
        return nullptr;
    }
    node->autorelease();
    return node;
}

// Loader of plain layers; the game's layer loaders derive from it.
// Properties: "touchEnabled", "keypadEnabled".
class LayerLoader : public NodeLoader
{
public:
    Node* createNode(Node* parent, SceneFileReader& reader) override;

protected:
    bool applyProperty(Node* node, const std::string& key, const cJSON* value, SceneFileReader& reader) override;
};

// Loader of colour layers. Properties: "color" and "opacity" as for every
// node; the layer's size is its "contentSize".
class ColorLayerLoader : public LayerLoader
{
public:
    Node* createNode(Node* parent, SceneFileReader& reader) override;
};

}  // namespace engine
