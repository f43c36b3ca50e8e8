#pragma once

#include <jni.h>

// The native entry point of the Java activity class (com.brevolt.g.quorvix.Quorvix): the Java side
// reports a finished image download (saveImgFromURL) with ok non-zero on success. It runs on the Java
// side's thread and only hands the result to the game thread, where the news manager takes it in its
// next frame.
extern "C" JNIEXPORT void JNICALL Java_com_brevolt_g_quorvix_Quorvix_RecvSaveImg(JNIEnv* env, jobject object,
                                                                                 jint ok);
