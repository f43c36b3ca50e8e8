// Stand-ins for the framework's two native entry points, so the host runs
// before the framework exists. The framework defines both itself; when it
// lands, this file goes.

#include <jni.h>

#include "Engine/platform/Application.h"
#include "Engine/platform/DebugLog.h"
#include "Engine/platform/GLContext.h"
#include "Engine/platform/JavaBridge.h"
#include "Engine/platform/NativeEntryPoints.h"
#include "Engine/runtime/Director.h"
#include "Engine/scene/Layer.h"

namespace {

// An application that shows an empty scene on the game's design area.
class EmptyApplication : public engine::Application
{
public:
    bool applicationDidFinishLaunching() override
    {
        engine::Director& director = engine::Director::shared();
        director.setGLView(engine::GLView::shared());
        engine::GLView::shared()->setDesignResolution(engine::Size(320.0f, 480.0f),
                                                      engine::GLView::Fit::ShowAll);
        director.setAnimationInterval(1.0 / 60.0);
        director.runWithScene(engine::Scene::create());
        engine::DebugLog::write(engine::LogPriority::Info, "host", "empty application launched");
        return true;
    }
    void applicationDidEnterBackground() override
    {
        engine::DebugLog::write(engine::LogPriority::Info, "host", "application entered the background");
    }
    void applicationWillEnterForeground() override
    {
        engine::DebugLog::write(engine::LogPriority::Info, "host", "application returns to the foreground");
    }
};

}  // namespace

extern "C" JNIEXPORT jint JNICALL JNI_OnLoad(JavaVM* vm, void* /*reserved*/)
{
    engine::JavaBridge::setJavaVM(vm);
    return JNI_VERSION_1_4;
}

extern "C" JNIEXPORT void JNICALL Java_org_quorvix_engine_GameRenderer_nativeInit(JNIEnv* /*env*/,
                                                                                  jobject /*renderer*/,
                                                                                  const jint width,
                                                                                  const jint height)
{
    engine::Director& director = engine::Director::shared();
    if (director.glView() == nullptr) {
        engine::GLView::shared()->setFrameSize(
            engine::Size(static_cast<float>(width), static_cast<float>(height)));
        // Lives as long as the process, as the phone's application object does.
        new EmptyApplication();
        engine::Application::shared()->run();
        return;
    }
    engine::GLContext& gl = engine::GLContext::shared();
    gl.reinitPrimitives();
    gl.invalidateStateCache();
    gl.reloadDefaultShaders();
    gl.reloadAllTextures();
    director.setGLDefaultValues();
    engine::DebugLog::write(engine::LogPriority::Info, "host", "GL state restored");
}
