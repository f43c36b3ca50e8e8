#pragma once

#include <string>

#include "Framework/CGameTableLayerCell.h"
#include "Scenes/MenuScene/Tables/CoolDownCount.h"

namespace engine {
class BitmapFontLabel;
class MenuItemImage;
class RefCounted;
class Sprite;
class SystemFontLabel;
class Texture;
}  // namespace engine

// One row of the friends screen's list: the caption row first, then a friend who does not play yet with
// the invite button. A friend invited less than an hour ago shows the time left when pressed, counting
// down once per second, instead of the question.
class CFriendsTableLayerCell : public CGameTableLayerCell
{
public:
    explicit CFriendsTableLayerCell(const engine::Point& center);
    ~CFriendsTableLayerCell() override;

    // Row numbers start at 1; row 1 is the caption row (empty id and name). The cell copies the id and the
    // name, so nothing of the friend's record is kept. A null or empty photo hides the photo; the frame
    // stays. Every call ends a running countdown without its end step.
    void SetData(int row, const std::string& socialId, const std::string& name, engine::Texture* photo);

    // The button, or a touch anywhere on the row: the countdown while the friend's invitation is less than
    // an hour old, else the question whether to invite him. Nothing on the caption row.
    void _btInvite(engine::RefCounted* sender);

    void StartTimeCheck();
    void EndTimeCheck();
    void Update(float dt);

    const std::string& GetSocialID() const { return m_strSocialID; }

    // Every node is a child of the cell, which owns it through the tree; the pointers are borrowed and
    // null only where a picture or font file was missing (logged at construction).
    engine::SystemFontLabel* m_pNameLabel = nullptr;
    engine::SystemFontLabel* m_pCaptionLabel = nullptr;
    engine::Sprite* m_pPhoto = nullptr;
    engine::Sprite* m_pPhotoFrame = nullptr;
    engine::Sprite* m_pBackground = nullptr;
    engine::MenuItemImage* m_pInviteButton = nullptr;
    engine::BitmapFontLabel* m_pTimeLabel = nullptr;

private:
    std::string m_strSocialID;
    stCoolDownCount m_coolDown;
};
