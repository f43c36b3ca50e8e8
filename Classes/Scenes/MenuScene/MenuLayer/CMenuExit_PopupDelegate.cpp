/*
 * Ends the application through the shared director once OK is chosen.
 */
#include "Scenes/MenuScene/MenuLayer/CMenuExit_PopupDelegate.h"

#include "Engine/runtime/Director.h"

void CMenuExit_PopupDelegate::OK()
{
    engine::Director::shared().end();
}
