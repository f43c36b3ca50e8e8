#pragma once

#include <string>

#include "Engine/scene/Node.h"

namespace engine {

// What every label offers, whatever draws its glyphs: game code that finds
// a label by tag or binds one from a scene file sets its text and look
// through this interface without knowing the kind.
//
// The look (colour, opacity, scale, anchor) is the label node's own; the
// forwarders below are here so code holding only the interface needs no
// cast. A label class derives from Node (or a Node subclass) and from this,
// and brings the Node names into its own scope with using-declarations so
// that calls through the concrete class stay unambiguous.
class TextLabel
{
public:
    virtual ~TextLabel() = default;

    // The label interface of a node, or null when the node is not a label.
    static TextLabel* fromNode(Node* node) { return dynamic_cast<TextLabel*>(node); }

    // UTF-8; the content size follows the text.
    virtual void setString(const std::string& text) = 0;
    virtual const std::string& string() const = 0;

    virtual Node* asNode() = 0;
    virtual const Node* asNode() const = 0;

    void setColor(const Color3& color) { asNode()->setColor(color); }
    const Color3& color() const { return asNode()->color(); }
    void setOpacity(const std::uint8_t opacity) { asNode()->setOpacity(opacity); }
    std::uint8_t opacity() const { return asNode()->opacity(); }
    void setScale(const float scale) { asNode()->setScale(scale); }
    float scale() const { return asNode()->scale(); }
    void setAnchorPoint(const Point& anchor) { asNode()->setAnchorPoint(anchor); }
    const Point& anchorPoint() const { return asNode()->anchorPoint(); }

protected:
    TextLabel() = default;
};

}  // namespace engine
