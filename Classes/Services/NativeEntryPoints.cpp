/*
 * Takes the answers the Java side sends back and passes them to the managers on the game side.
 * Each native reads a manager's singleton pointer, gives up when it is null, and otherwise hands
 * the answer over in one call. Social answers become messages whose kind tells the hub what
 * happened, while image and billing results go straight to their managers as plain values. JNI's
 * lookup by name ties each function to a Java package, class and method, so renaming either side
 * alone breaks the link.
 */
#include "Services/NativeEntryPoints.h"

#include <string>

#include "Engine/platform/JavaBridge.h"
#include "Framework/CSingleton.h"
#include "Framework/GameLog.h"
#include "Services/CBillingManager.h"
#include "Services/CNewsManager.h"
#include "Services/CSocialDefalutMessage.h"
#include "Services/CSocialManager.h"

// The managers these natives feed were made on the game thread before anything was asked of Java; an
// answer that finds none is dropped. Creating a manager here would race with the game thread.
namespace {

// The hub, or null (logged) before it exists.
CSocialManager* HubFor(const char* const native)
{
    CSocialManager* const social = CSingleton<CSocialManager>::m_pInstance;
    if (social == nullptr) {
        GameLog("%s: no social hub, the answer is dropped", native);
    }
    // Null goes back to the caller after the log line, so callers only test the pointer and need
    // no log of their own.
    return social;
}

// Posts an answer that carries nothing but its kind. The message is made only after a hub is
// found, so a dropped answer allocates nothing.
void PostPlainResult(const int kind, const char* const native)
{
    if (CSocialManager* const social = HubFor(native)) {
        social->RecvSocialMessage(new CSocialMessage(kind));
    }
}

}  // namespace

extern "C" JNIEXPORT void JNICALL Java_com_brevolt_g_quorvix_Quorvix_RecvSaveImg(JNIEnv* /*env*/,
                                                                                 jobject /*object*/,
                                                                                 const jint ok)
{
    // The manager exists before any download is asked for (the game thread made it); a result without one
    // answers nothing of ours. Creating it here would race with the game thread.
    CNewsManager* const news = CSingleton<CNewsManager>::m_pInstance;
    // A missing manager is passed over without a log line here, unlike in the social and billing
    // natives.
    if (news != nullptr) {
        news->PostImgSaveResult(ok != 0);
    }
}

extern "C" JNIEXPORT void JNICALL Java_com_brevolt_g_quorvix_GameFacebook_RecvLogin(JNIEnv* /*env*/,
                                                                                    jobject /*object*/)
{
    PostPlainResult(eSOCIAL_MESSAGE_LOGIN, "RecvLogin");
}

extern "C" JNIEXPORT void JNICALL Java_com_brevolt_g_quorvix_GameFacebook_RecvLogout(JNIEnv* /*env*/,
                                                                                     jobject /*object*/)
{
    PostPlainResult(eSOCIAL_MESSAGE_LOGOUT, "RecvLogout");
}

extern "C" JNIEXPORT void JNICALL
Java_com_brevolt_g_quorvix_GameFacebook_RecvRequestFriend(JNIEnv* /*env*/, jobject /*object*/)
{
    PostPlainResult(eSOCIAL_MESSAGE_INVITE_FRIEND, "RecvRequestFriend");
}

extern "C" JNIEXPORT void JNICALL Java_com_brevolt_g_quorvix_GameFacebook_RecvFeed(JNIEnv* /*env*/,
                                                                                   jobject /*object*/)
{
    PostPlainResult(eSOCIAL_MESSAGE_FEED, "RecvFeed");
}

extern "C" JNIEXPORT void JNICALL Java_com_brevolt_g_quorvix_GameFacebook_RecvFeedFriend(JNIEnv* /*env*/,
                                                                                         jobject /*object*/)
{
    PostPlainResult(eSOCIAL_MESSAGE_FEED_FRIEND, "RecvFeedFriend");
}

extern "C" JNIEXPORT void JNICALL Java_com_brevolt_g_quorvix_GameFacebook_RecvError(JNIEnv* /*env*/,
                                                                                    jobject /*object*/)
{
    // The message carries neither a reason nor the request that failed, since Java passes none.
    PostPlainResult(eSOCIAL_MESSAGE_ERROR, "RecvError");
}

extern "C" JNIEXPORT void JNICALL Java_com_brevolt_g_quorvix_GameFacebook_RecvCancel(JNIEnv* /*env*/,
                                                                                     jobject /*object*/)
{
    PostPlainResult(eSOCIAL_MESSAGE_CANCEL, "RecvCancel");
}

// Delivers one profile per call. The type is mapped first, so an unknown one is turned away before
// the hub is looked up or a string is read.
extern "C" JNIEXPORT void JNICALL Java_com_brevolt_g_quorvix_GameFacebook_RecvUserInfo(
    JNIEnv* const env, jobject /*object*/, const jint type, const jstring id, const jstring name)
{
    int kind = eSOCIAL_MESSAGE_NONE;
    switch (type) {
        case 1:
            kind = eSOCIAL_MESSAGE_ME;
            break;
        case 3:
            // The kinds ending in _ING carry a single friend; RecvUserInfoEnd posts the matching
            // kind without it to close the list. Two playing friends thus arrive as type 4 twice,
            // then RecvUserInfoEnd with 4.
            kind = eSOCIAL_MESSAGE_FRINED_NOT_PLAYING_ING;
            break;
        case 4:
            kind = eSOCIAL_MESSAGE_FRINED_PLAYING_ING;
            break;
        default:
            // Type 2, for example, ends here; returning keeps eSOCIAL_MESSAGE_NONE from being
            // posted.
            GameLog("RecvUserInfo: type %d names no result", static_cast<int>(type));
            return;
    }
    if (CSocialManager* const social = HubFor("RecvUserInfo")) {
        engine::JavaBridge& bridge = engine::JavaBridge::shared();
        // Both strings are read during the call because id and name are local references, which
        // JNI lets go once the native returns, while the message waits in the queue.
        social->RecvSocialMessage(
            new CSocialDefalutMessage(kind, bridge.readString(env, id), bridge.readString(env, name), 0));
    }
}

extern "C" JNIEXPORT void JNICALL Java_com_brevolt_g_quorvix_GameFacebook_RecvUserInfoEnd(JNIEnv* /*env*/,
                                                                                          jobject /*object*/,
                                                                                          const jint type)
{
    // Type 1 has no branch: the own profile is a single message with no list to close.
    if (type == 3) {
        PostPlainResult(eSOCIAL_MESSAGE_FRINED_NOT_PLAYING, "RecvUserInfoEnd");
    } else if (type == 4) {
        PostPlainResult(eSOCIAL_MESSAGE_FRINED_PLAYING, "RecvUserInfoEnd");
    } else {
        GameLog("RecvUserInfoEnd: type %d names no result", static_cast<int>(type));
    }
}

extern "C" JNIEXPORT void JNICALL Java_com_brevolt_g_quorvix_GameBilling_RecvPurchase(JNIEnv* const env,
                                                                                      jobject /*object*/,
                                                                                      const jint result,
                                                                                      const jstring productId)
{
    CBillingManager* const billing = CSingleton<CBillingManager>::m_pInstance;
    if (billing == nullptr) {
        GameLog("RecvPurchase: no billing manager, the answer %d is dropped", static_cast<int>(result));
        return;
    }
    // The local string owns the text, so the pointer passed below is good only until this function
    // returns.
    const std::string product = engine::JavaBridge::shared().readString(env, productId);
    billing->ResponsePurchase(result, product.c_str());
}
