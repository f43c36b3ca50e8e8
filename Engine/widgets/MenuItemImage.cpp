/*
 * Shows a menu item through up to three child nodes, with one visible at a time. Each setter swaps
 * a slot through exchange, which handles references and parentage, and then updateImages applies
 * the choice made by shownImage. The state changes a menu makes (selected, unselected, setEnabled)
 * update the base class first and then take the same path, since shownImage reads that state.
 */
#include "Engine/widgets/MenuItemImage.h"

#include "Engine/graphics/Sprite.h"

namespace engine {

MenuItemImage* MenuItemImage::create(Node* normal, Node* selected, Node* disabled, MenuHandler handler)
{
    if (normal == nullptr) {
        return nullptr;
    }
    auto* item = new MenuItemImage();
    item->autorelease();
    item->setNormalImage(normal);
    item->setSelectedImage(selected);
    item->setDisabledImage(disabled);
    item->setHandler(std::move(handler));
    return item;
}

MenuItemImage* MenuItemImage::createWithFrameNames(const std::string& normal, const std::string& selected,
                                                   const std::string& disabled, MenuHandler handler)
{
    const auto spriteOf = [](const std::string& name) -> Node* {
        return name.empty() ? nullptr : Sprite::createWithFrameName(name);
    };
    return create(spriteOf(normal), spriteOf(selected), spriteOf(disabled), std::move(handler));
}

MenuItemImage::~MenuItemImage()
{
    // One release per filled slot matches the one retain made in exchange, also when a node fills
    // two slots.
    for (Node* image : {m_normal, m_selected, m_disabled}) {
        if (image != nullptr) {
            image->release();
        }
    }
}

void MenuItemImage::setNormalImage(Node* image)
{
    exchange(m_normal, image);
    // The size is read at this call, so a later resize of the image does not reach the item.
    // Setting the same image again does refresh it, as exchange then returns early but this line
    // still runs.
    setContentSize(m_normal != nullptr ? m_normal->contentSize() : Size());
    updateImages();
}

void MenuItemImage::setSelectedImage(Node* image)
{
    exchange(m_selected, image);
    updateImages();
}

void MenuItemImage::setDisabledImage(Node* image)
{
    exchange(m_disabled, image);
    updateImages();
}

void MenuItemImage::exchange(Node*& slot, Node* image)
{
    Node* const old = slot;
    if (old == image) {
        return;
    }
    if (image != nullptr) {
        // Retained before it leaves its old parent, whose reference may be the last one.
        image->retain();
        if (image->parent() != this) {
            if (image->parent() != nullptr) {
                image->removeFromParent();
            }
            addChild(image);
        }
    }
    // Written before the test below, which must see the slots as they now stand. If one node is
    // both normal and selected and the selected slot is set to null, old still equals m_normal: it
    // stays a child and loses just one reference.
    slot = image;
    if (old != nullptr) {
        if (old != m_normal && old != m_selected && old != m_disabled) {
            removeChild(old);
        }
        old->release();
    }
}

Node* MenuItemImage::shownImage() const
{
    if (!isEnabled() && m_disabled != nullptr) {
        return m_disabled;
    }
    // An item both disabled and selected, with no disabled image, fails both tests and shows the
    // normal image.
    if (isEnabled() && isSelected() && m_selected != nullptr) {
        return m_selected;
    }
    return m_normal;
}

void MenuItemImage::updateImages()
{
    Node* const shown = shownImage();
    for (Node* image : {m_normal, m_selected, m_disabled}) {
        if (image != nullptr) {
            // All are hidden before the chosen one is shown, so a node shared by two slots ends up
            // visible.
            image->setVisible(false);
            // Lower-left corner at the item's origin, whatever its anchor.
            image->setPosition(image->anchorPointInPoints());
        }
    }
    if (shown != nullptr) {
        shown->setVisible(true);
    }
}

void MenuItemImage::setEnabled(const bool enabled)
{
    MenuItem::setEnabled(enabled);
    updateImages();
}

void MenuItemImage::selected()
{
    MenuItem::selected();
    updateImages();
}

void MenuItemImage::unselected()
{
    MenuItem::unselected();
    updateImages();
}

void MenuItemImage::setColor(const Color3& color)
{
    MenuItem::setColor(color);
    // Reaches the images held now; one set later keeps its own colour.
    for (Node* image : {m_normal, m_selected, m_disabled}) {
        if (image != nullptr) {
            image->setColor(color);
        }
    }
}

void MenuItemImage::setOpacity(const std::uint8_t opacity)
{
    MenuItem::setOpacity(opacity);
    for (Node* image : {m_normal, m_selected, m_disabled}) {
        if (image != nullptr) {
            image->setOpacity(opacity);
        }
    }
}

}  // namespace engine
