#pragma once

#include "tools/content_generator/Canvas.h"

namespace content {

// The game's pictures: plain shapes and colours that tell the frames apart,
// at the sizes the screens lay them out (320 x 480 design points, one
// pixel per point).
namespace pictures {

inline constexpr int kBlockPx = 44;         // the board's cells are 44.5 points apart
inline constexpr int kBlockOverlayPx = 32;  // item marks, centred on a tile
inline constexpr int kItemIconPx = 40;
inline constexpr int kLoadingIconPx = 64;  // shown at half size

// The five block colours are 1 to 5.
Canvas transparentBlock();
Canvas block(int colour);
Canvas blockUnderItem(int colour);  // the plain variant an item or bomb mark covers
Canvas selectedBlock(int colour);
Canvas blockBackEffect();

enum class BombLook
{
    Calm,       // more than 10 seconds left
    Hurry,      // 10 seconds or less
    Exploding,  // being removed
};
Canvas bomb(BombLook look, bool gold);
Canvas frozenBomb();

// The board's item marks and the matching icons: 1 meteor, 2 black hole,
// 3 laser, 4 paint, 5 nuclear; icons also 6 time, 7 fever fast, 8 to 10.
Canvas blockItemMark(int mark);
Canvas itemIcon(int number);
Canvas lockedItemMark();
Canvas unknownItemIcon();
Canvas coinsRewardIcon();
Canvas skullIcon();
Canvas coinGiftIcon();

Canvas logo();
Canvas coin();
Canvas star();
Canvas rowFrame();
Canvas rankMedal(int rank);
Canvas photoFrame();
Canvas starSendButton();
Canvas itemCard();
Canvas userCard();
Canvas cardSelection();
Canvas lockedItemCard();
Canvas inviteButton();
Canvas ownedItemMark();

Canvas feverGauge(int level);  // 1 to 3

// The top information bar.
Canvas topCoinIcon();
Canvas topLevelIcon();
Canvas expBarBack();
Canvas expBar();
Canvas expBarMask();
Canvas coinChargeButton();

// The play screens' buttons and the pause popup.
Canvas pauseButton();
Canvas remixButton();
Canvas pausePopup();
Canvas pausePopupButton();

Canvas loadingIcon(int number);  // 1 to 5

}  // namespace pictures
}  // namespace content
