/*
 * Makes Java strings of the three texts for the activity's static sendMail method and passes back
 * whether that call was made.
 */
#include "Services/GameMail.h"

#include "Services/PlatformBridges.h"

bool GameSendMail(const char* const address, const char* const subject, const char* const body)
{
    return CallGameActivityMethod(
        "sendMail", "(Ljava/lang/String;Ljava/lang/String;Ljava/lang/String;)V",
        {engine::JavaArg::text(JavaText(address)), engine::JavaArg::text(JavaText(subject)),
         engine::JavaArg::text(JavaText(body))});
}

void DestroyGameMail() {}
