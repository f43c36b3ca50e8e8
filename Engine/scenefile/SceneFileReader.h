#pragma once

#include <map>
#include <string>
#include <vector>

#include "Engine/base/RefCounted.h"
#include "Engine/scenefile/SceneFileInterfaces.h"

struct cJSON;

namespace engine {

class AnimationManager;
class Node;
class NodeLoader;
class NodeLoaderLibrary;

// Reads a scene-description file (our JSON format, see docs) into a node
// tree through the loaders of a library.
//
// While reading, the file's root node (the document root) answers member
// binding and handler resolution: a member or handler whose target is the
// root is offered to the root, if it implements MemberBinder or the handler
// resolvers; one whose target is the owner given to the read is not
// offered to anyone (the owner binds and resolves nothing). Nested nodes
// that implement NodeLoadedListener are told as soon as their subtree is
// built; the root is told last, after the whole tree is built and bound.
//
// A class name with no loader in the library, or a loader that gives no
// node, makes the whole read give none (the name is logged); so does a
// missing or unreadable file.
class SceneFileReader : public RefCounted
{
public:
    explicit SceneFileReader(NodeLoaderLibrary* library);
    ~SceneFileReader() override;

    // `name` is a resource name such as "ccb/Logo.ccbi". The root comes back
    // autoreleased (the caller keeps it by adding it to the tree), or none.
    Node* readNodeGraphFromFile(const std::string& name, RefCounted* owner);
    Node* readNodeGraphFromText(const std::string& text, RefCounted* owner);

    // The timelines of the last read, retained by the reader.
    AnimationManager* animationManager() const { return m_animationManager; }

    // For loaders while a read is in progress.
    Node* documentRoot() const { return m_root; }
    // The "properties" object of the node being created (loaders that need
    // a value at construction read it here), or none.
    const cJSON* currentProperties() const { return m_currentProperties; }
    RefCounted* owner() const { return m_owner; }
    const std::string& fileName() const { return m_fileName; }
    // A handler object of the file: {"target": "root" | "owner", "name": ...}.
    ControlHandler resolveControlHandler(const cJSON* handler);
    MenuHandler resolveMenuHandler(const cJSON* handler);

private:
    struct LoadedNode
    {
        Node* node = nullptr;
        NodeLoader* loader = nullptr;
    };

    Node* readNode(const cJSON* description, Node* parent);
    void bindMember(const cJSON* member, Node* node);
    bool readSequences(const cJSON* document);

    NodeLoaderLibrary* m_library = nullptr;        // retained
    AnimationManager* m_animationManager = nullptr;  // retained
    RefCounted* m_owner = nullptr;                 // borrowed, during a read
    Node* m_root = nullptr;                        // borrowed, during a read
    NodeLoader* m_rootLoader = nullptr;            // borrowed, during a read
    std::string m_fileName;
    std::map<std::string, Node*> m_nodesById;      // borrowed, during a read
    const cJSON* m_currentProperties = nullptr;    // borrowed, during a read
};

}  // namespace engine
