#pragma once

#include <functional>
#include <string>

namespace engine {

class Node;
class NodeLoader;
class RefCounted;

// Events a control button reports to its handler.
enum class ControlEvent : unsigned int {
    TouchDown = 1u << 0,
    TouchDragInside = 1u << 1,
    TouchDragOutside = 1u << 2,
    TouchDragEnter = 1u << 3,
    TouchDragExit = 1u << 4,
    TouchUpInside = 1u << 5,
    TouchUpOutside = 1u << 6,
    TouchCancel = 1u << 7,
    ValueChanged = 1u << 8,
};

// A control button's handler: the sender and the event. `target` is the
// object the handler runs on; the button keeps it alive while it runs.
struct ControlHandler
{
    RefCounted* target = nullptr;  // borrowed
    std::function<void(RefCounted* sender, ControlEvent event)> function;
    explicit operator bool() const { return static_cast<bool>(function); }
};

// A menu item's handler: the sender.
struct MenuHandler
{
    RefCounted* target = nullptr;  // borrowed
    std::function<void(RefCounted* sender)> function;
    explicit operator bool() const { return static_cast<bool>(function); }
};

// The roles a scene file's root node can play while it is read. The reader
// finds them on the root with a run-time type test.

// Offered every named member whose target is the root. Answers whether it
// took the node.
class MemberBinder
{
public:
    virtual ~MemberBinder() = default;
    virtual bool bindMember(RefCounted* target, const std::string& name, Node* node) = 0;
};

// Resolves control-button handlers named in the file.
class ControlHandlerResolver
{
public:
    virtual ~ControlHandlerResolver() = default;
    virtual ControlHandler resolveControlHandler(RefCounted* target, const std::string& name) = 0;
};

// Resolves menu-item handlers named in the file.
class MenuHandlerResolver
{
public:
    virtual ~MenuHandlerResolver() = default;
    virtual MenuHandler resolveMenuHandler(RefCounted* target, const std::string& name) = 0;
};

// Told once the node and everything below it are built and bound.
class NodeLoadedListener
{
public:
    virtual ~NodeLoadedListener() = default;
    virtual void nodeLoaded(Node* node, NodeLoader* loader) = 0;
};

}  // namespace engine
