#pragma once

#include <functional>
#include <vector>

namespace engine {

// One call of the GL context's loss and re-creation, as recorded.
enum class GLContextStep
{
    ContextLost,
    ReinitPrimitives,
    InvalidateStateCache,
    ReloadDefaultShaders,
    ReloadTextures
};

const char* glContextStepName(GLContextStep step);

// The drawing state that must be rebuilt when the phone re-creates the GL
// context. There is no GL here, so each call is recorded in order; the
// texture reload and the loss run the hooks registered with them.
//
// The platform reports the loss first (notifyContextLost: render targets
// clear their contents); the framework's initialisation entry then makes
// the restoring calls in this order: reinitPrimitives,
// invalidateStateCache, reloadDefaultShaders, reloadAllTextures; it then
// posts its notification and sets the director's GL defaults itself.
//
// Hooks are keyed by an owner, which removes them before it dies. A hook
// added while the hooks run is first called the next time; one removed
// then is not called after its removal. Game thread only.
class GLContext
{
public:
    using Hook = std::function<void()>;

    static GLContext& shared();

    void reinitPrimitives();
    void invalidateStateCache();
    void reloadDefaultShaders();
    // Runs the texture reloaders in registration order.
    void reloadAllTextures();
    // Runs the context-lost listeners in registration order.
    void notifyContextLost();

    void addTextureReloader(const void* owner, Hook reload);
    void removeTextureReloader(const void* owner);
    void addContextLostListener(const void* owner, Hook onLost);
    void removeContextLostListener(const void* owner);

    const std::vector<GLContextStep>& record() const { return m_record; }
    void clearRecord() { m_record.clear(); }

private:
    struct Entry
    {
        const void* owner = nullptr;  // borrowed: only a key
        Hook hook;
        bool removed = false;
    };
    struct HookList
    {
        std::vector<Entry> entries;
        int running = 0;  // nesting depth of run()
    };

    GLContext();
    static void add(HookList& list, const void* owner, Hook hook);
    static void remove(HookList& list, const void* owner);
    static void run(HookList& list);

    std::vector<GLContextStep> m_record;
    HookList m_textureReloaders;
    HookList m_lostListeners;
};

}  // namespace engine
