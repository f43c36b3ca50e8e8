/*
 * Frees both texts, also when the message is deleted as a CSocialMessage.
 */
#include "Services/CSocialDefalutMessage.h"

CSocialDefalutMessage::~CSocialDefalutMessage() = default;
