/*
 * These tests build small node trees by hand, print them to a string stream and compare the whole
 * text. The printer walks from the root through the children in drawing order, indents each level
 * by two blanks and writes one line per node from what the node reports about itself. Sprites add
 * the name of their frame or picture file, which is looked up through the shared frame cache. A
 * missing root gives a fixed line instead of a tree.
 */
#include <gtest/gtest.h>

#include <sstream>
#include <string>

#include "Engine/graphics/Sprite.h"
#include "Engine/graphics/SpriteFrame.h"
#include "Engine/graphics/SpriteFrameCache.h"
#include "Engine/graphics/Texture.h"
#include "Engine/scene/Layer.h"
#include "Engine/scene/Node.h"
#include "host/SceneTreePrinter.h"

using namespace engine;

namespace {

// Overrides the two functions that supply a line's kind and quoted text, so the text output can be
// tested without a real label.
class TextNode : public Node
{
public:
    explicit TextNode(std::string text) : m_text(std::move(text)) {}
    const char* kindName() const override { return "Label"; }
    std::string debugText() const override { return m_text; }

private:
    std::string m_text;
};

// Adds `child` to `parent` and drops the creator's reference.
void adopt(Node* parent, Node* child, const int z, const int tag)
{
    // The parent must take its reference before the creator's is released. From then on the tree
    // keeps the child alive, and releasing the root is enough to let it go.
    parent->addChild(child, z, tag);
    child->release();
}

}  // namespace

TEST(PlatformHostTreePrint, EachNodeShowsKindTagPositionVisibilityOpacityAndTextInChildOrder)
{
    Node* root = new Node();
    Layer* layer = new Layer();
    layer->init();
    layer->setPosition(160.0f, 240.5f);
    layer->setVisible(false);
    Node* label = new TextNode("Play");
    label->setPosition(-1.0f, 2.0f);
    Node* front = new Node();
    front->setOpacity(40);

    // Added first but with z 1, so it must be printed after the layer with z 0. Printing in the
    // order of adding would fail.
    adopt(root, front, 1, 7);
    adopt(root, layer, 0, 3);
    adopt(layer, label, 0, 0);

    std::ostringstream out;
    host::printSceneTree(root, out);
    // The root was given no tag and shows a dash, while the label's tag 0 is printed as a real
    // tag. The label stays "visible" below a hidden layer because each line shows the node's own
    // flag. Opacity appears just for the node where it was lowered to 40.
    EXPECT_EQ(out.str(),
              "Node tag=- pos=(0, 0) visible\n"
              "  Layer tag=3 pos=(160, 240.5) hidden\n"
              "    Label tag=0 pos=(-1, 2) visible \"Play\"\n"
              "  Node tag=7 pos=(0, 0) visible opacity=40\n");
    root->release();
}

// The board's colours and the slots' icons are read from a print, so a sprite names what it shows.
TEST(PlatformHostTreePrint, ASpriteNamesItsFrameOrItsPictureFile)
{
    Texture* const sheet = Texture::createBlank(8, 8);
    SpriteFrame* const listed = SpriteFrame::create(sheet, Rect(0, 0, 4, 4));
    SpriteFrame* const twice = SpriteFrame::create(sheet, Rect(4, 0, 4, 4));
    SpriteFrame* const dropped = SpriteFrame::create(sheet, Rect(0, 4, 4, 4));
    SpriteFrameCache& cache = SpriteFrameCache::shared();
    // The three frames cover the lookups by name: one name, two names for one frame, and a frame
    // that is never put in the cache and so prints as a question mark.
    cache.addSpriteFrame(listed, "TreePrintBlock3");
    cache.addSpriteFrame(twice, "TreePrintZ");
    // Registered after TreePrintZ yet expected in the output, so the choice between two names
    // follows the alphabet and not the order of adding.
    cache.addSpriteFrame(twice, "TreePrintA");
    Texture* const photo = Texture::createBlank(2, 2);
    // Only the last part of the path is expected in the print.
    photo->setSourcePath("some/folder/Icon-Small-50.png");

    Node* root = new Node();
    root->addChild(Sprite::createWithFrame(listed), 0, 1);
    root->addChild(Sprite::createWithFrame(twice), 0, 2);
    root->addChild(Sprite::createWithFrame(dropped), 0, 3);
    root->addChild(Sprite::createWithTexture(photo), 0, 4);
    root->addChild(Sprite::create(), 0, 5);

    std::ostringstream out;
    host::printSceneTree(root, out);
    EXPECT_EQ(out.str(),
              "Node tag=- pos=(0, 0) visible\n"
              "  Sprite tag=1 pos=(0, 0) visible frame=TreePrintBlock3\n"
              "  Sprite tag=2 pos=(0, 0) visible frame=TreePrintA\n"
              "  Sprite tag=3 pos=(0, 0) visible frame=?\n"
              "  Sprite tag=4 pos=(0, 0) visible file=Icon-Small-50.png\n"
              "  Sprite tag=5 pos=(0, 0) visible\n");
    root->release();
    // The cache is shared, so these names would otherwise stay in it after the test.
    cache.removeAll();
}

TEST(PlatformHostTreePrint, NoSceneIsSaidSo)
{
    std::ostringstream out;
    host::printSceneTree(nullptr, out);
    EXPECT_EQ(out.str(), "(no running scene)\n");
}
