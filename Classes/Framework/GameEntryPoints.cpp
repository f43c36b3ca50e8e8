// The two native entry points the Java side calls at start-up.

#include <jni.h>

#include "Engine/platform/GLContext.h"
#include "Engine/platform/JavaBridge.h"
#include "Engine/platform/NativeEntryPoints.h"
#include "Engine/runtime/Director.h"
#include "Engine/runtime/NotificationCenter.h"
#include "Framework/CGameApplication.h"

extern "C" JNIEXPORT jint JNICALL JNI_OnLoad(JavaVM* const vm, void* /*reserved*/)
{
    engine::JavaBridge::setJavaVM(vm);
    return JNI_VERSION_1_4;
}

// Called each time the renderer has created its GL surface. The first call of the process starts the game;
// a later one follows a loss of the GL context and only restores the drawing state.
extern "C" JNIEXPORT void JNICALL Java_org_quorvix_engine_GameRenderer_nativeInit(JNIEnv* /*env*/,
                                                                                  jobject /*renderer*/,
                                                                                  const jint width,
                                                                                  const jint height)
{
    engine::Director& director = engine::Director::shared();
    if (director.glView() == nullptr) {
        engine::GLView::shared()->setFrameSize(
            engine::Size(static_cast<float>(width), static_cast<float>(height)));
        // Lives as long as the process.
        new CGameApplication();
        engine::Application::shared()->run();
        return;
    }
    engine::GLContext& gl = engine::GLContext::shared();
    gl.reinitPrimitives();
    gl.invalidateStateCache();
    gl.reloadDefaultShaders();
    gl.reloadAllTextures();
    engine::NotificationCenter::shared().post("event_come_to_foreground", nullptr);
    director.setGLDefaultValues();
}
