#pragma once

// The sprite ids the code draws by, each naming a frame of the loaded frame atlases (used as it stands,
// no extension added). The start-up registers them with the sprite manager; the content tests hold the
// shipped atlases to them.

struct stSpriteRow
{
    int nID;
    const char* szFrameName;
};

// The item icons are 43 + the item id; the frames of items 1 to 4 are numbered differently from their
// ids (item 4 shows "ItemIcon001").
inline constexpr stSpriteRow kSpriteRows[] = {
    {1, "Logo"},
    {2, "Block_Transparent"},
    {3, "Block01_01"},
    {4, "Block01_02"},
    {5, "Block01_03"},
    {6, "Block01_04"},
    {7, "Block01_05"},
    {8, "Block01_01_blank"},
    {9, "Block01_02_blank"},
    {10, "Block01_03_blank"},
    {11, "Block01_04_blank"},
    {12, "Block01_05_blank"},
    {13, "Block01_01_selected"},
    {14, "Block01_02_selected"},
    {15, "Block01_03_selected"},
    {16, "Block01_04_selected"},
    {17, "Block01_05_selected"},
    {18, "BlockBomb_01"},
    {19, "BlockBomb_02"},
    {20, "BlockBomb_03"},
    {21, "BlockBomb_Gold_01"},
    {22, "BlockBomb_Gold_02"},
    {23, "BlockBomb_Gold_03"},
    {24, "BlockBomb_Cold"},
    {25, "BlockItem_01"},
    {26, "BlockItem_02"},
    {27, "BlockItem_03"},
    {28, "BlockItem_04"},
    {29, "BlockItem_05"},
    {30, "Coin"},
    {31, "Star"},
    {32, "Cell001"},
    {33, "Rank001"},
    {34, "Rank002"},
    {35, "Rank003"},
    {36, "PhotoBack"},
    {37, "StarSendBt"},
    {38, "ItemCard"},
    {39, "UserCard"},
    {40, "CardSelect"},
    {41, "LockItemCard"},
    {42, "FrInvateBt"},
    {43, "ItemIcon000"},
    {44, "ItemIcon002"},
    {45, "ItemIcon003"},
    {46, "ItemIcon004"},
    {47, "ItemIcon001"},
    {48, "ItemIcon005"},
    {49, "ItemIcon006"},
    {50, "ItemIcon007"},
    {51, "ItemIcon008"},
    {52, "ItemIcon009"},
    {53, "ItemIcon010"},
    {54, "CoinsIcon"},
    {55, "SkullIcon"},
    {56, "ItemUnknownIcon"},
    {57, "ItemOwnIcon"},
    {58, "ItemIconStar"},
    {59, "FeverGage1"},
    {60, "FeverGage2"},
    {61, "FeverGage3"},
    {62, "Block_BackEffect"},
};
