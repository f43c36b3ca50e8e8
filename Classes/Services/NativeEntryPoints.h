#pragma once

#include <jni.h>

// The native entry point of the Java activity class (com.brevolt.g.quorvix.Quorvix): the Java side
// reports a finished image download (saveImgFromURL) with ok non-zero on success. It runs on the Java
// side's thread and only hands the result to the game thread, where the news manager takes it in its
// next frame.
extern "C" JNIEXPORT void JNICALL Java_com_brevolt_g_quorvix_Quorvix_RecvSaveImg(JNIEnv* env, jobject object,
                                                                                 jint ok);

// The natives of the social-network class (com.brevolt.g.quorvix.GameFacebook). Each turns one answer of
// the Java side into a result message in the social hub's incoming queue (CSocialManager); they run on
// whatever thread the Java side calls from. Texts are read as UTF-16, so every character arrives as sent;
// a null string reads as "". Without a hub the answer is logged and dropped.
extern "C" JNIEXPORT void JNICALL Java_com_brevolt_g_quorvix_GameFacebook_RecvLogin(JNIEnv* env,
                                                                                    jobject object);
extern "C" JNIEXPORT void JNICALL Java_com_brevolt_g_quorvix_GameFacebook_RecvLogout(JNIEnv* env,
                                                                                     jobject object);
extern "C" JNIEXPORT void JNICALL Java_com_brevolt_g_quorvix_GameFacebook_RecvRequestFriend(JNIEnv* env,
                                                                                            jobject object);
extern "C" JNIEXPORT void JNICALL Java_com_brevolt_g_quorvix_GameFacebook_RecvFeed(JNIEnv* env,
                                                                                   jobject object);
extern "C" JNIEXPORT void JNICALL Java_com_brevolt_g_quorvix_GameFacebook_RecvFeedFriend(JNIEnv* env,
                                                                                         jobject object);
extern "C" JNIEXPORT void JNICALL Java_com_brevolt_g_quorvix_GameFacebook_RecvError(JNIEnv* env,
                                                                                    jobject object);
extern "C" JNIEXPORT void JNICALL Java_com_brevolt_g_quorvix_GameFacebook_RecvCancel(JNIEnv* env,
                                                                                     jobject object);
// type 1: the own profile; 3: a friend who does not play; 4: a friend who plays. Others give nothing.
extern "C" JNIEXPORT void JNICALL Java_com_brevolt_g_quorvix_GameFacebook_RecvUserInfo(JNIEnv* env,
                                                                                       jobject object,
                                                                                       jint type, jstring id,
                                                                                       jstring name);
// type 3: the end of the friends who do not play; 4: of those who play. Others give nothing.
extern "C" JNIEXPORT void JNICALL Java_com_brevolt_g_quorvix_GameFacebook_RecvUserInfoEnd(JNIEnv* env,
                                                                                          jobject object,
                                                                                          jint type);

// The native of the billing class (com.brevolt.g.quorvix.GameBilling): the store's answer to a purchase
// (1 success, any other value a failure) with the product id. It only queues the answer for the billing
// manager's next frame; without a billing manager it is logged and dropped.
extern "C" JNIEXPORT void JNICALL Java_com_brevolt_g_quorvix_GameBilling_RecvPurchase(JNIEnv* env,
                                                                                      jobject object,
                                                                                      jint result,
                                                                                      jstring productId);
