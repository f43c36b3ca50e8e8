/*
 * Gives a back-end that overrides nothing optional neutral answers: no work, true, no photo.
 */
#include "Services/CSocialBase.h"

void CSocialBase::HandleDidBecomeActive() {}

bool CSocialBase::HandleOpenURL(const char* /*url*/)
{
    return true;
}

engine::Texture* CSocialBase::GetTexture(const char* /*socialId*/)
{
    return nullptr;
}
