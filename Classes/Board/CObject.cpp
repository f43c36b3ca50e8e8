/*
 * Supplies the empty default bodies of the hooks that subclasses override.
 */
#include "Board/CObject.h"

CObject::~CObject() = default;

void CObject::Init() {}

void CObject::Destroy() {}

void CObject::Update(float /*dt*/) {}
