/*
 * Records the steps of losing and rebuilding a GL context, and runs the hooks tied to two of them.
 * notifyContextLost() and reloadAllTextures() each add their step and then walk their own hook
 * list; the other steps are only recorded. While a list is being walked its entries keep their
 * places: remove() just flags them, and they are erased when the last walk of that list ends.
 */
#include "Engine/platform/GLContext.h"

#include <algorithm>

namespace engine {

const char* glContextStepName(const GLContextStep step)
{
    switch (step) {
        case GLContextStep::ContextLost:
            return "context lost";
        case GLContextStep::ReinitPrimitives:
            return "reinit primitives";
        case GLContextStep::InvalidateStateCache:
            return "invalidate state cache";
        case GLContextStep::ReloadDefaultShaders:
            return "reload default shaders";
        case GLContextStep::ReloadTextures:
            return "reload textures";
    }
    return "?";
}

GLContext& GLContext::shared()
{
    static GLContext* context = new GLContext();
    return *context;
}

GLContext::GLContext()
{
    m_record.reserve(64);
}

void GLContext::reinitPrimitives()
{
    m_record.push_back(GLContextStep::ReinitPrimitives);
}

void GLContext::invalidateStateCache()
{
    m_record.push_back(GLContextStep::InvalidateStateCache);
}

void GLContext::reloadDefaultShaders()
{
    m_record.push_back(GLContextStep::ReloadDefaultShaders);
}

void GLContext::reloadAllTextures()
{
    // Recorded before the hooks run, so a step that a hook triggers comes after this one in the
    // record.
    m_record.push_back(GLContextStep::ReloadTextures);
    run(m_textureReloaders);
}

void GLContext::notifyContextLost()
{
    m_record.push_back(GLContextStep::ContextLost);
    run(m_lostListeners);
}

void GLContext::addTextureReloader(const void* const owner, Hook reload)
{
    add(m_textureReloaders, owner, std::move(reload));
}

void GLContext::removeTextureReloader(const void* const owner)
{
    remove(m_textureReloaders, owner);
}

void GLContext::addContextLostListener(const void* const owner, Hook onLost)
{
    add(m_lostListeners, owner, std::move(onLost));
}

void GLContext::removeContextLostListener(const void* const owner)
{
    remove(m_lostListeners, owner);
}

void GLContext::add(HookList& list, const void* const owner, Hook hook)
{
    // Duplicates are not checked: an owner that registers twice is called twice, and a single
    // removal drops both entries.
    list.entries.push_back({owner, std::move(hook), false});
}

void GLContext::remove(HookList& list, const void* const owner)
{
    for (Entry& entry : list.entries) {
        if (entry.owner == owner) {
            entry.removed = true;
        }
    }
    // Erasing during a walk would shift the later entries down, so the walk would skip some and
    // run past the end.
    if (list.running == 0) {
        std::erase_if(list.entries, [](const Entry& e) { return e.removed; });
    }
}

void GLContext::run(HookList& list)
{
    // A depth, not a flag, because a hook may start the same list again. The inner walk then takes
    // 2 back to 1 and erases nothing; the outer one reaches 0 and clears the flagged entries.
    ++list.running;
    // Index walk over the entries present at the start: hooks may add
    // (appended, not reached) or remove (flagged) entries meanwhile.
    const std::size_t count = list.entries.size();
    for (std::size_t i = 0; i < count; ++i) {
        if (!list.entries[i].removed) {
            // A copy: the hook may add entries, which can move the vector.
            const Hook hook = list.entries[i].hook;
            hook();
        }
    }
    --list.running;
    if (list.running == 0) {
        std::erase_if(list.entries, [](const Entry& e) { return e.removed; });
    }
}

}  // namespace engine
