/*
 * Defined out of line; being virtual, it lets subclasses be deleted through base pointers.
 */
#include "Services/CSocialMessage.h"

CSocialMessage::~CSocialMessage() = default;
