#pragma once

#include <string>

#include "Framework/CGameTableLayerCell.h"

namespace engine {
class Sprite;
class SystemFontLabel;
class Texture;
}  // namespace engine

// One row of the message box's list: the header, the notice that no gift came, or a received gift with
// the sender's photo and name, what the gift is and its icon (an item, or coins).
class CMessageTableLayerCell : public CGameTableLayerCell
{
public:
    explicit CMessageTableLayerCell(const engine::Point& center);
    ~CMessageTableLayerCell() override;

    // Row 1 is the header; any other row a gift from the named sender. A gift id that names no item
    // shows as coins. A null or empty photo hides the photo; the frame stays.
    void SetData(int row, const std::string& name, int giftId, engine::Texture* photo);
    // The row under the header when no gift came.
    void SetNoneMessage();

    // The cell's nodes; each is a child of the cell (null only where a picture or font was missing).
    engine::SystemFontLabel* m_pSenderLabel = nullptr;
    engine::SystemFontLabel* m_pGiftLabel = nullptr;
    engine::SystemFontLabel* m_pCaptionLabel = nullptr;
    engine::Sprite* m_pPhoto = nullptr;
    engine::Sprite* m_pPhotoFrame = nullptr;
    engine::Sprite* m_pBackground = nullptr;
    engine::Sprite* m_pGiftIcon = nullptr;

private:
    // Shows the caption alone with a text and colour, on a background colour.
    void SetCaptionRow(int textId, bool ownColour, int row);
};
