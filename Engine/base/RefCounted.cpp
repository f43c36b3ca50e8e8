/*
 * Ends object lifetimes: release() drops a reference at once, while autorelease() queues it until
 * drain(), and the last drop runs lastReferenceDropped().
 */
#include "Engine/base/RefCounted.h"

#include <cassert>
#include <cstdio>
#include <cstdlib>

namespace engine {

RefCounted::~RefCounted()
{
    dropWeakHandles();
}

void RefCounted::dropWeakHandles()
{
    if (m_weak != nullptr) {
        m_weak->object = nullptr;
        // With handles left, the last one to detach deletes the cell instead.
        if (m_weak->handles == 0) {
            delete m_weak;
        }
        // A recycled object gets a new cell on its next use, so handles from its earlier life stay
        // null.
        m_weak = nullptr;
    }
}

void RefCounted::lastReferenceDropped()
{
    delete this;
}

void RefCounted::retain()
{
    assert(m_references > 0);
    ++m_references;
}

void RefCounted::release()
{
    if (m_references <= 0) {
        std::fprintf(stderr, "engine: release of an object with no references left\n");
        std::abort();
    }
    if (--m_references == 0) {
        lastReferenceDropped();
    }
}

RefCounted* RefCounted::autorelease()
{
    AutoreleasePool::shared().add(this);
    return this;
}

WeakControl* RefCounted::weakControl()
{
    if (m_weak == nullptr) {
        m_weak = new WeakControl();
        m_weak->object = this;
    }
    return m_weak;
}

AutoreleasePool& AutoreleasePool::shared()
{
    // Never destroyed, so it remains usable during static destruction.
    static AutoreleasePool* pool = new AutoreleasePool();
    return *pool;
}

void AutoreleasePool::add(RefCounted* object)
{
    m_objects.push_back(object);
}

void AutoreleasePool::drain()
{
    while (!m_objects.empty()) {
        // Releasing may autorelease more objects; they go into the other vector, leaving this
        // loop's iterators valid.
        m_draining.swap(m_objects);
        for (RefCounted* object : m_draining) {
            object->release();
        }
        m_draining.clear();
    }
}

}  // namespace engine
