/*
 * Sets the default rule for which results end a one-shot listener's wait; the hub asks it after
 * the listeners have been called.
 */
#include "Services/CSocialDelegate.h"

#include "Services/CSocialMessage.h"

CSocialDelegate::~CSocialDelegate() = default;

bool CSocialDelegate::EndsWait(const int kind) const
{
    switch (kind) {
        case eSOCIAL_MESSAGE_INVITE_FRIEND:
        case eSOCIAL_MESSAGE_FEED:
        case eSOCIAL_MESSAGE_FEED_FRIEND:
        case eSOCIAL_MESSAGE_ERROR:
        case eSOCIAL_MESSAGE_CANCEL:
            return true;
        default:
            return false;
    }
}
