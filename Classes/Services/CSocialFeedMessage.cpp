/*
 * Frees the six texts, also when deleted as a CSocialMessage.
 */
#include "Services/CSocialFeedMessage.h"

CSocialFeedMessage::~CSocialFeedMessage() = default;
