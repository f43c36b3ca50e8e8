#include <gtest/gtest.h>

#include <sstream>
#include <string>

#include "Engine/scene/Layer.h"
#include "Engine/scene/Node.h"
#include "host/SceneTreePrinter.h"

using namespace engine;

namespace {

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
    parent->addChild(child, z, tag);
    child->release();
}

}  // namespace

TEST(PlatformHostTreePrint, EachNodeShowsKindTagPositionVisibilityAndTextInChildOrder)
{
    Node* root = new Node();
    Layer* layer = new Layer();
    layer->init();
    layer->setPosition(160.0f, 240.5f);
    layer->setVisible(false);
    Node* label = new TextNode("Play");
    label->setPosition(-1.0f, 2.0f);
    Node* front = new Node();

    adopt(root, front, 1, 7);
    adopt(root, layer, 0, 3);
    adopt(layer, label, 0, 0);

    std::ostringstream out;
    host::printSceneTree(root, out);
    EXPECT_EQ(out.str(),
              "Node tag=- pos=(0, 0) visible\n"
              "  Layer tag=3 pos=(160, 240.5) hidden\n"
              "    Label tag=0 pos=(-1, 2) visible \"Play\"\n"
              "  Node tag=7 pos=(0, 0) visible\n");
    root->release();
}

TEST(PlatformHostTreePrint, NoSceneIsSaidSo)
{
    std::ostringstream out;
    host::printSceneTree(nullptr, out);
    EXPECT_EQ(out.str(), "(no running scene)\n");
}
