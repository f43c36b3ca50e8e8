#pragma once

#include <initializer_list>

#include "Engine/platform/JavaBridge.h"

// The calls the core makes into the app's Java side, besides the social network: web pages, the store
// purchase and image downloads (the analytics tracker is CAnalytics, the mail composer GameMail). Each is
// a static void method of the activity class, called on the game thread; none waits for the Java side.
// Answers come back later through the native entry points.
//
// Every call returns whether the Java side was asked: false when the method does not exist there (or
// the arguments do not fit its signature), in which case nothing was called.

// The Java activity class that owns every static method the core calls.
inline constexpr const char* kGameActivityClass = "com/brevolt/g/quorvix/Quorvix";

// Looks the static method up on the activity class by name and signature, makes a Java string of each
// text, calls it and releases the strings and the class. A missing method is logged and skipped.
bool CallGameActivityMethod(const char* name, const char* signature,
                            std::initializer_list<engine::JavaArg> args);

// The text a Java method is given for a C text: a null text goes over as the empty text, since none of
// the Java methods expects a null string.
inline const char* JavaText(const char* const text)
{
    return text != nullptr ? text : "";
}

// Opens a web page (or a store page) in the platform's browser.
bool GameOpenURL(const char* url);
// Asks the store to buy a product; the store answers through the billing entry point.
bool GamePurchase(const char* productId);
// Downloads an image from the web address into the writable directory under the file name (a bare name);
// the Java side then reports the result through the activity's RecvSaveImg entry point.
bool GameSaveImgFromURL(const char* url, const char* fileName);

// Set-up and tear-down of the purchase bridge; it needs neither here.
void GamePurchaseInit();
void GamePurchaseDestory();
