#pragma once

#include <functional>

#include "Engine/actions/Action.h"

namespace engine {

// Instant actions act once, in their first step (in a Sequence: in the
// frame the element before them ends).

class Show : public InstantAction
{
public:
    static Show* create();
    void update(float fraction) override;
};

class Hide : public InstantAction
{
public:
    static Hide* create();
    void update(float fraction) override;
};

// Calls a function. The function may stop its node's actions (the whole
// Sequence it stands in then ends there, and no later element starts),
// run new ones, or remove and release its node: the node stays alive until
// its step is over.
// Each form keeps the caller's function as it is given, never wrapped in
// another: a small one (a lambda with a pointer and a number or two) then
// lives inside the function object, with no allocation.
class CallFunc : public InstantAction
{
public:
    static CallFunc* create(std::function<void()> function);
    // Called with the node the action runs on.
    static CallFunc* create(std::function<void(Node*)> function);
    // Called with the node and the given value, which is not owned.
    static CallFunc* create(std::function<void(Node*, void*)> function, void* data);
    bool initWithFunction(std::function<void(Node*, void*)> function, void* data);

    void update(float fraction) override;

protected:
    void clearForReuse() override;

private:
    // At most one of the three is set.
    std::function<void()> m_plain;
    std::function<void(Node*)> m_withNode;
    std::function<void(Node*, void*)> m_function;
    void* m_data = nullptr;  // borrowed: the caller's value, handed back as it is
};

}  // namespace engine
