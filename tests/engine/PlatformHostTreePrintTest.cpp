#include <gtest/gtest.h>

#include <sstream>
#include <string>

#include "Engine/graphics/Sprite.h"
#include "Engine/graphics/SpriteFrame.h"
#include "Engine/graphics/SpriteFrameCache.h"
#include "Engine/graphics/Texture.h"
#include "Engine/runtime/Director.h"
#include "Engine/scene/Layer.h"
#include "Engine/scene/Node.h"
#include "Engine/scenefile/SceneFileNames.h"
#include "Engine/widgets/ControlButton.h"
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

    adopt(root, front, 1, 7);
    adopt(root, layer, 0, 3);
    adopt(layer, label, 0, 0);

    std::ostringstream out;
    host::printSceneTree(root, out);
    EXPECT_EQ(out.str(),
              "Node tag=- pos=(0, 0) visible size=0x0\n"
              "  Layer tag=3 pos=(160, 240.5) hidden size=0x0\n"
              "    Label tag=0 pos=(-1, 2) visible size=0x0 \"Play\"\n"
              "  Node tag=7 pos=(0, 0) visible opacity=40 size=0x0\n");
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
    cache.addSpriteFrame(listed, "TreePrintBlock3");
    cache.addSpriteFrame(twice, "TreePrintZ");
    cache.addSpriteFrame(twice, "TreePrintA");
    Texture* const photo = Texture::createBlank(2, 2);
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
              "Node tag=- pos=(0, 0) visible size=0x0\n"
              "  Sprite tag=1 pos=(0, 0) visible frame=TreePrintBlock3 size=4x4\n"
              "  Sprite tag=2 pos=(0, 0) visible frame=TreePrintA size=4x4\n"
              "  Sprite tag=3 pos=(0, 0) visible frame=? size=4x4\n"
              "  Sprite tag=4 pos=(0, 0) visible file=Icon-Small-50.png size=2x2\n"
              "  Sprite tag=5 pos=(0, 0) visible size=0x0\n");
    root->release();
    cache.removeAll();
}

TEST(PlatformHostTreePrint, NoSceneIsSaidSo)
{
    std::ostringstream out;
    host::printSceneTree(nullptr, out);
    EXPECT_EQ(out.str(), "(no running scene)\n");
}

namespace {

// A surface of the given size showing the 320 x 480 design area, undone at the end so that no other test
// sees it.
class SurfaceView
{
public:
    explicit SurfaceView(const Size& pixels)
    {
        GLView* const view = GLView::shared();
        view->setFrameSize(pixels);
        view->setDesignResolution(Size(320, 480), GLView::Fit::ShowAll);
        Director::shared().setGLView(view);
    }
    ~SurfaceView()
    {
        GLView::shared()->setFrameSize(Size());
        Director::shared().setGLView(nullptr);
    }
    SurfaceView(const SurfaceView&) = delete;
    SurfaceView& operator=(const SurfaceView&) = delete;
};

}  // namespace

// A button 80 x 40, anchored at its centre, at (40, 60) scaled 2 inside a node at (100, 200) scaled 0.5.
// In its parent it spans x -40..120, y 20..100; in the world (design points) x 80..160, y 210..250.
// On a surface of scale s whose design area starts at (ox, oy) (top left), its pixels are
// x ox + 80 s .. ox + 160 s and y oy + (480 - 250) s .. oy + (480 - 210) s.
TEST(PlatformHostTreePrint, AButtonsRectangleIsItsHitAreaInTheSurfacePixelsOfATouch)
{
    struct Case
    {
        Size surface;
        const char* expectedGeometry;
        Point inside;   // surface pixels just inside the top-left corner
        Point outside;  // just beyond it
    };
    const Case cases[] = {
        // Exactly twice the design size: s 2, no strips.
        {{640, 960}, " rect=(160,460)-(320,540) tap=(240,500)", {160.5f, 460.5f}, {159.5f, 460.5f}},
        // Taller: s = min(720 / 320, 1280 / 480) = 2.25; the 720 x 1080 area starts 100 px down.
        {{720, 1280}, " rect=(180,617.5)-(360,707.5) tap=(270,662.5)", {180.5f, 618}, {180.5f, 617}},
        // Wider: s 2; the 640 x 960 area starts 160 px right.
        {{960, 960}, " rect=(320,460)-(480,540) tap=(400,500)", {320.5f, 460.5f}, {319.5f, 460.5f}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(static_cast<int>(c.surface.width)) + "x" +
                     std::to_string(static_cast<int>(c.surface.height)));
        const SurfaceView surface(c.surface);
        Node* const root = new Node();
        Node* const holder = new Node();
        holder->setPosition(100, 200);
        holder->setScale(0.5f);
        ControlButton* const button = ControlButton::create();
        button->setPreferredSize(Size(80, 40));
        button->setAnchorPoint(Point(0.5f, 0.5f));
        button->setPosition(40, 60);
        button->setScale(2.0f);
        button->setTag(11);
        button->editSceneFileNames() = SceneFileNames{"m_pStartCtrlBt", "_btGotoItemSetScene"};
        holder->addChild(button);
        adopt(root, holder, 0, 1);

        EXPECT_EQ(host::describeNode(*button),
                  std::string("ControlButton tag=11 pos=(40, 60) visible size=80x40 member=m_pStartCtrlBt "
                              "handler=_btGotoItemSetScene") +
                      c.expectedGeometry);
        // The print's pixels are the touch's: the view takes them back to points the button calls inside.
        const GLView& view = *GLView::shared();
        EXPECT_TRUE(button->isTouchInside(view.surfaceToDesign(c.inside)));
        EXPECT_FALSE(button->isTouchInside(view.surfaceToDesign(c.outside)));
        root->release();
    }
}

TEST(PlatformHostTreePrint, APlainNodeGivesItsRectangleWithoutATapPoint)
{
    const SurfaceView surface(Size(640, 960));
    Node* const node = new Node();
    node->setContentSize(Size(10, 20));
    node->setPosition(5, 5);
    // Lower-left corner (5, 5), upper right (15, 25): pixels x 10..30, y 960 - 50 .. 960 - 10.
    EXPECT_EQ(host::describeNode(*node), "Node tag=- pos=(5, 5) visible size=10x20 rect=(10,910)-(30,950)");
    node->release();
}

TEST(PlatformHostTreePrint, VisibleOnlyLeavesHiddenSubtreesOutAndNotesFollowTheirNode)
{
    Node* root = new Node();
    Node* shown = new Node();
    Node* hidden = new Node();
    hidden->setVisible(false);
    Node* underHidden = new Node();
    adopt(root, shown, 0, 1);
    adopt(root, hidden, 0, 2);
    adopt(hidden, underHidden, 0, 3);
    // A hidden parent hides its child whatever the child's own flag says.
    host::PrintOptions options;
    options.visibleOnly = true;
    options.notes = [](const Node& node, std::vector<std::string>& lines) {
        if (node.tag() == 1) {
            lines = {"first note", "second note"};
        }
    };
    std::ostringstream out;
    host::printSceneTree(root, out, options);
    EXPECT_EQ(out.str(),
              "Node tag=- pos=(0, 0) visible size=0x0\n"
              "  Node tag=1 pos=(0, 0) visible size=0x0\n"
              "    | first note\n"
              "    | second note\n");
    std::ostringstream all;
    host::printSceneTree(root, all);
    EXPECT_EQ(all.str(),
              "Node tag=- pos=(0, 0) visible size=0x0\n"
              "  Node tag=1 pos=(0, 0) visible size=0x0\n"
              "  Node tag=2 pos=(0, 0) hidden size=0x0\n"
              "    Node tag=3 pos=(0, 0) visible size=0x0\n");
    root->release();
}
