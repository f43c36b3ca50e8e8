#pragma once

#include <string>

#include "Framework/CGameTableLayerCell.h"
#include "Scenes/MenuScene/Tables/CoolDownCount.h"
#include "Services/CUserDataManager.h"

namespace engine {
class BitmapFontLabel;
class Sprite;
class SystemFontLabel;
}  // namespace engine

// One card of the gift shop's recipient list: the player's own card (row 1, a caption only) or a friend
// who plays, with photo, name and level, green while chosen. A friend who got a gift less than an hour
// ago cannot be chosen; touching the card then counts the time left down, once a second.
class CUserCardTableLayerCell : public CGameTableLayerCell
{
public:
    explicit CUserCardTableLayerCell(const engine::Point& center);
    ~CUserCardTableLayerCell() override;

    // Row numbers start at 1; a null user is the player's own card. The record is read during the call
    // only: the card keeps the friend's social and server ids, never the record, which the user data may
    // delete while the card waits for reuse.
    void SetData(int row, const CUserDataManager::stUserInfo* user, bool selected);
    // Whether touching the card chooses its friend: not the own card, not a friend gone from the records,
    // not a friend on cool-down (whose countdown starts instead).
    bool IsSelectEnable();
    void StartTimeCheck();
    void EndTimeCheck();
    // Scheduled per frame while the countdown runs.
    void Update(float dt);

    bool HasFriend() const { return m_bFriend; }
    const std::string& GetServerID() const { return m_strServerID; }
    const std::string& GetSocialID() const { return m_strSocialID; }

    // The cell's nodes; each is a child of the cell (null only where a picture or font was missing).
    engine::SystemFontLabel* m_pNameLabel = nullptr;
    engine::BitmapFontLabel* m_pLevelLabel = nullptr;
    engine::BitmapFontLabel* m_pTimeLabel = nullptr;
    engine::Sprite* m_pPhoto = nullptr;
    engine::Sprite* m_pPhotoFrame = nullptr;
    engine::Sprite* m_pBackground = nullptr;
    engine::SystemFontLabel* m_pCaptionLabel = nullptr;

private:
    stCoolDownCount m_coolDown;
    bool m_bFriend = false;
    std::string m_strSocialID;
    std::string m_strServerID;
};
