/*
 * Wraps static Java methods of the activity as plain functions. Each wrapper pairs a method name
 * with its JNI signature and sends its texts through JavaText; CallGameActivityMethod then makes
 * the call and logs a failure.
 */
#include "Services/PlatformBridges.h"

#include "Framework/GameLog.h"

bool CallGameActivityMethod(const char* const name, const char* const signature,
                            const std::initializer_list<engine::JavaArg> args)
{
    const bool called =
        engine::JavaBridge::shared().callStaticVoidMethod(kGameActivityClass, name, signature, args);
    if (!called) {
        GameLog("Java method %s%s of %s not called: not found", name, signature, kGameActivityClass);
    }
    return called;
}

bool GameOpenURL(const char* const url)
{
    return CallGameActivityMethod("openURL", "(Ljava/lang/String;)V", {engine::JavaArg::text(JavaText(url))});
}

bool GamePurchase(const char* const productId)
{
    return CallGameActivityMethod("requestPurchase", "(Ljava/lang/String;)V",
                                  {engine::JavaArg::text(JavaText(productId))});
}

bool GameSaveImgFromURL(const char* const url, const char* const fileName)
{
    // The signature lists one String per argument and V for no result, so arguments and signature
    // must change together.
    return CallGameActivityMethod(
        "saveImgFromURL", "(Ljava/lang/String;Ljava/lang/String;)V",
        {engine::JavaArg::text(JavaText(url)), engine::JavaArg::text(JavaText(fileName))});
}

void GamePurchaseInit() {}

void GamePurchaseDestory() {}
