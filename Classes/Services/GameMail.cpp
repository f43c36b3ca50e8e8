#include "Services/GameMail.h"

void DestroyGameMail() {}
