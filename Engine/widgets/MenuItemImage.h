#pragma once

#include <string>

#include "Engine/widgets/MenuItem.h"

namespace engine {

// A menu item shown by one of three images: the disabled image while not
// enabled, else the selected image while selected, else the normal one; a
// missing selected or disabled image shows the normal one. The images are
// nodes (usually sprites) and become the item's children with their
// lower-left corners at the item's origin; the item's content size, and so
// its touch area, is the normal image's content size.
//
// Each image keeps its own colour and opacity (a selected image may be a
// tinted copy); setColor and setOpacity on the item pass the value on to
// all three images at the call.
class MenuItemImage : public MenuItem
{
public:
    // Autoreleased; none without a normal image.
    static MenuItemImage* create(Node* normal, Node* selected = nullptr, Node* disabled = nullptr,
                                 MenuHandler handler = {});
    // Sprites of the frame cache's frames; an empty name is no image. None
    // when the normal frame is not in the cache.
    static MenuItemImage* createWithFrameNames(const std::string& normal, const std::string& selected,
                                               const std::string& disabled, MenuHandler handler = {});

    ~MenuItemImage() override;
    const char* kindName() const override { return "MenuItemImage"; }

    Node* normalImage() const { return m_normal; }
    Node* selectedImage() const { return m_selected; }
    Node* disabledImage() const { return m_disabled; }
    // Null removes the image; a null normal image leaves the item without
    // area.
    void setNormalImage(Node* image);
    void setSelectedImage(Node* image);
    void setDisabledImage(Node* image);
    // The image shown now, or null.
    Node* shownImage() const;

    void setEnabled(bool enabled) override;
    void selected() override;
    void unselected() override;

    void setColor(const Color3& color) override;
    void setOpacity(std::uint8_t opacity) override;

private:
    MenuItemImage() = default;
    void exchange(Node*& slot, Node* image);
    void updateImages();

    Node* m_normal = nullptr;    // retained, and our child
    Node* m_selected = nullptr;  // retained, and our child
    Node* m_disabled = nullptr;  // retained, and our child
};

}  // namespace engine
