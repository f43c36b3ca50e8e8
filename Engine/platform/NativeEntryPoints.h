#pragma once

#include <jni.h>

// The two native entry points the Java side calls at start-up. The engine
// only declares them: the game's framework defines both (JNI_OnLoad itself
// is declared by jni.h).
//
//  - JNI_OnLoad(vm, reserved): the library was loaded; hand the VM to the
//    Java bridge (engine::JavaBridge::setJavaVM) and return
//    JNI_VERSION_1_4.
//  - The renderer's initialisation entry: the engine's Java renderer,
//    class org.quorvix.engine.GameRenderer, calls its
//    instance method `native void nativeInit(int width, int height)` each time it
//    has created its GL surface: once at start (with the surface size in
//    pixels) and again after each re-creation of the GL context.
extern "C" JNIEXPORT void JNICALL Java_org_quorvix_engine_GameRenderer_nativeInit(JNIEnv* env,
                                                                                  jobject renderer,
                                                                                  jint width, jint height);
