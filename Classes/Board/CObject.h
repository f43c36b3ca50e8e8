#pragma once

#include "Engine/base/RefCounted.h"

// Base of the game's plain logic objects: reference counted like the engine's objects, with three hooks
// that do nothing unless a subclass fills them in.
class CObject : public engine::RefCounted
{
public:
    CObject() = default;
    ~CObject() override;

    virtual void Init();
    virtual void Destroy();
    virtual void Update(float dt);
};
