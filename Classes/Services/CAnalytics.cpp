/*
 * Turns each call's texts and numbers into Java arguments and passes them on under a method name
 * and a type signature, keeping no state between calls.
 */
#include "Services/CAnalytics.h"

#include "Services/PlatformBridges.h"

// The tracker lives on the Java side: each operation is one static method of the activity class.

void CAnalytics::Start() {}

void CAnalytics::TrackView(const char* const screenName)
{
    // Java finds the method by name and signature together, so both must match the activity class:
    // here one String and no result.
    CallGameActivityMethod("TrackView", "(Ljava/lang/String;)V",
                           {engine::JavaArg::text(JavaText(screenName))});
}

void CAnalytics::TrackEvent(const char* const category, const char* const action, const char* const label,
                            const int value)
{
    CallGameActivityMethod(
        "TrackEvent", "(Ljava/lang/String;Ljava/lang/String;Ljava/lang/String;I)V",
        {engine::JavaArg::text(JavaText(category)), engine::JavaArg::text(JavaText(action)),
         engine::JavaArg::text(JavaText(label)), engine::JavaArg::integer(value)});
}

void CAnalytics::TrackTransaction(const char* const item, const char* const productId,
                                  const char* const coins, const char* const shop, const float price)
{
    // Four Strings, then F: the price goes over as a Java float, so a change of its type must
    // change the signature too.
    CallGameActivityMethod("TrackTransaction",
                           "(Ljava/lang/String;Ljava/lang/String;Ljava/lang/String;Ljava/lang/String;F)V",
                           {engine::JavaArg::text(JavaText(item)), engine::JavaArg::text(JavaText(productId)),
                            engine::JavaArg::text(JavaText(coins)), engine::JavaArg::text(JavaText(shop)),
                            engine::JavaArg::number(price)});
}
