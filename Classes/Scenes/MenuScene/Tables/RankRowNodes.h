#pragma once

#include "Engine/base/Geometry.h"
#include "Services/CUserDataManager.h"

namespace engine {
class BitmapFontLabel;
class Node;
class Sprite;
class SystemFontLabel;
class Texture;
}  // namespace engine

// The nodes of one ranking row, shared by the rank, mode-rank and tournament rows: one layout and one
// colour scheme. Every node is a child of its cell, which owns it through the tree; the pointers are
// borrowed and null only where a picture or font file was missing (logged at construction).
struct stRankRowNodes
{
    enum eKIND
    {
        eKIND_RANK = 0,       // all nodes
        eKIND_MODE_RANK = 1,  // no invite label
        eKIND_TOUR = 2,       // no level and no invite label; name, total and no-score further left
    };

    // The rows are 293 x 50: x from the cell's left edge, y around the centre height.
    static constexpr float kRowHeightCentre = 25.0f;

    // Builds the nodes of the kind on the cell, in the order they draw.
    void Build(engine::Node& cell, eKIND kind);

    // Background colour of the row: the own row, else odd or even by the row number (from 1).
    void SetRowColour(bool own, int row) const;
    // The medal of ranks 1 to 3 for a score of 0 or more; hidden otherwise, so a frame that does not exist
    // (rank 0 of an entry never ranked, a negative rank) is never asked for.
    void SetMedal(int rank, int score) const;
    // Shows the photo with the texture, at x; a null or empty texture (no photo loaded, a missing file)
    // hides it. The frame stays at x in either case.
    void SetPhoto(engine::Texture* texture, float x) const;
    // A ranked player with the score the list ranks by (-1 none): every node of a ranked row shown and
    // set, the invite label hidden. The record is read during the call only.
    void FillRankedEntry(int row, int score, const CUserDataManager::stUserInfo& user) const;
    // Shows or hides every node of the row but the background.
    void SetAllVisible(bool visible) const;

    // The photo's scale: larger on a tablet and on a screen of exactly twice the design size.
    static float PhotoScale();

    engine::Sprite* m_pBackground = nullptr;
    engine::BitmapFontLabel* m_pRankLabel = nullptr;
    engine::Sprite* m_pMedal = nullptr;
    engine::SystemFontLabel* m_pNameLabel = nullptr;
    engine::BitmapFontLabel* m_pLevelLabel = nullptr;
    engine::BitmapFontLabel* m_pScoreLabel = nullptr;
    engine::SystemFontLabel* m_pNoScoreLabel = nullptr;
    engine::Sprite* m_pPhoto = nullptr;
    engine::Sprite* m_pPhotoFrame = nullptr;
    engine::SystemFontLabel* m_pInviteLabel = nullptr;
};

// Shows or hides a node that may be missing.
void SetNodeVisible(engine::Node* node, bool visible);

// The helpers every list row builds with.
// A sprite of a sprite id, not yet added anywhere; null, with a log line, when its frame is not loaded.
engine::Sprite* CreateRowSprite(int spriteId);
// Adds a node that may be missing to the row at the position and anchor; returns the node.
engine::Node* PlaceOnRow(engine::Node& row, engine::Node* node, const engine::Point& position,
                         const engine::Point& anchor, int zOrder = 0);
template <typename NodeType>
NodeType* PlaceOnRow(engine::Node& row, NodeType* const node, const engine::Point& position,
                     const engine::Point& anchor, const int zOrder = 0)
{
    PlaceOnRow(row, static_cast<engine::Node*>(node), position, anchor, zOrder);
    return node;
}
// The row frame (sprite 32) behind a list row of 293 x 50, from its lower-left corner; null when missing.
engine::Sprite* AddRowBackground(engine::Node& row);
// Shows the photo with the texture; a null or empty texture (no photo loaded, a missing file) hides it.
void ShowRowPhoto(engine::Sprite* photo, engine::Texture* texture);
