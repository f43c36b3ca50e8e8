#pragma once

#include <cstdint>
#include <vector>

namespace engine {

class WeakControl;

// Intrusive reference counting. A new object holds one reference, owned by
// its creator; autorelease() hands that reference to the per-frame pool,
// which drops it when the frame ends. Code that owns an object outright may
// simply delete it.
class RefCounted
{
public:
    RefCounted() = default;
    RefCounted(const RefCounted&) = delete;
    RefCounted& operator=(const RefCounted&) = delete;
    virtual ~RefCounted();

    void retain();
    void release();
    RefCounted* autorelease();
    int referenceCount() const { return m_references; }

    // Shared with every weak handle of this object; created on first use.
    WeakControl* weakControl();

protected:
    // Runs when the last reference is dropped: deletes the object. A class
    // that recycles its objects keeps it instead; it must first call
    // dropWeakHandles() (its handles then read null, as for a dead object)
    // and revive() it when it hands it out again.
    virtual void lastReferenceDropped();
    void dropWeakHandles();
    void revive() { m_references = 1; }

private:
    int m_references = 1;
    WeakControl* m_weak = nullptr;  // owned jointly with the handles
};

// The cell a weak handle looks through: cleared when its object dies.
class WeakControl
{
public:
    RefCounted* object = nullptr;
    int handles = 0;
};

// A pointer that does not keep its object alive and reads as null once the
// object is destroyed.
template <typename T>
class WeakHandle
{
public:
    WeakHandle() = default;
    explicit WeakHandle(T* object) { reset(object); }
    WeakHandle(const WeakHandle& o)
    {
        attach(o.m_control);
        m_typed = o.m_typed;
    }
    WeakHandle& operator=(const WeakHandle& o)
    {
        if (this != &o) {
            detach();
            attach(o.m_control);
            m_typed = o.m_typed;
        }
        return *this;
    }
    WeakHandle& operator=(T* object)
    {
        reset(object);
        return *this;
    }
    ~WeakHandle() { detach(); }

    void reset(T* object = nullptr)
    {
        detach();
        if (object != nullptr) {
            attach(static_cast<RefCounted*>(object)->weakControl());
            m_typed = object;
        }
    }
    T* get() const { return (m_control != nullptr && m_control->object != nullptr) ? m_typed : nullptr; }
    explicit operator bool() const { return get() != nullptr; }
    T* operator->() const { return get(); }

private:
    void attach(WeakControl* control)
    {
        m_control = control;
        if (m_control != nullptr) {
            ++m_control->handles;
        }
    }
    void detach()
    {
        if (m_control != nullptr && --m_control->handles == 0 && m_control->object == nullptr) {
            delete m_control;
        }
        m_control = nullptr;
        m_typed = nullptr;
    }
    template <typename U>
    friend class WeakHandle;

    WeakControl* m_control = nullptr;
    T* m_typed = nullptr;
};

// The per-frame release pool: every autoreleased reference is dropped once,
// when the director drains the pool at the end of a frame.
class AutoreleasePool
{
public:
    static AutoreleasePool& shared();

    void add(RefCounted* object);
    // Releases everything added so far; objects autoreleased while draining
    // are released in the same drain.
    void drain();
    std::size_t pendingCount() const { return m_objects.size(); }
    // Room for this many objects autoreleased between two drains.
    void reserve(const std::size_t objects)
    {
        m_objects.reserve(objects);
        m_draining.reserve(objects);
    }

private:
    AutoreleasePool() { m_objects.reserve(1024); }
    std::vector<RefCounted*> m_objects;
    std::vector<RefCounted*> m_draining;
};

// Keeps a reference for the lifetime of a scope.
class ScopedRetain
{
public:
    explicit ScopedRetain(RefCounted* object) : m_object(object)
    {
        if (m_object != nullptr) {
            m_object->retain();
        }
    }
    ScopedRetain(const ScopedRetain&) = delete;
    ScopedRetain& operator=(const ScopedRetain&) = delete;
    ~ScopedRetain()
    {
        if (m_object != nullptr) {
            m_object->release();
        }
    }

private:
    RefCounted* m_object;
};

}  // namespace engine
