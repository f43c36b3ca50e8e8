#include "Scenes/MenuScene/MessageBoxLayer/CNotVersion_PopupDelegate.h"

#include "Scenes/PlayScene/GameOverLayer/CGameOverCBLayer.h"
#include "Services/PlatformBridges.h"

void CNotVersion_PopupDelegate::OK()
{
    // The same store page the review offer opens.
    GameOpenURL(CGameOverCBLayer::kStoreAddress);
}
