/*
 * Runs scene descriptions written as JSON through the real reader and default loaders, then checks
 * the sprites, buttons, menus, timers, scroll views and frame animations that come out. The
 * fixture creates small images and sheets in a temporary directory and makes that the resource
 * root, so names inside the JSON resolve to known sizes. A test passes its JSON to read(), which
 * writes it to disk, builds a library with one custom root class, and keeps the reader for the
 * rest of the test. Expected frames come from the shared frame cache, which the reader fills while
 * it loads sheets, so a frame lookup before a read and one after it can differ.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "Engine/base/RefCounted.h"
#include "Engine/graphics/ProgressTimer.h"
#include "Engine/graphics/Sprite.h"
#include "Engine/graphics/SpriteBatchNode.h"
#include "Engine/graphics/SpriteFrame.h"
#include "Engine/graphics/SpriteFrameCache.h"
#include "Engine/graphics/Texture.h"
#include "Engine/graphics/TextureCache.h"
#include "Engine/lists/ScrollView.h"
#include "Engine/platform/FileUtils.h"
#include "Engine/scene/Layer.h"
#include "Engine/scenefile/AnimationManager.h"
#include "Engine/scenefile/NodeLoader.h"
#include "Engine/scenefile/NodeLoaderLibrary.h"
#include "Engine/scenefile/SceneFileNames.h"
#include "Engine/scenefile/SceneFileReader.h"
#include "Engine/text/SystemFontLabel.h"
#include "Engine/widgets/ControlButton.h"
#include "Engine/widgets/Menu.h"
#include "Engine/widgets/MenuItemImage.h"
#include "GraphicsTestSupport.h"

using namespace engine;
using namespace graphics_test;

namespace {

using Log = std::vector<std::string>;

// A file root that resolves "_btOK" and "_btDown" for buttons and
// "_btInvite" for menu items, and logs what they report.
class TestRoot : public Layer, public ControlHandlerResolver, public MenuHandlerResolver
{
public:
    // An empty handler is the answer for a name or target this root does not take, and the button
    // then reports no handler for that event. Both known names get the same callback, so the log
    // tells events and sender types apart but not the names.
    ControlHandler resolveControlHandler(RefCounted* target, const std::string& name) override
    {
        if (target != this || (name != "_btOK" && name != "_btDown")) {
            return {};
        }
        // The handler carries the root next to a lambda that captures this, so it may run only
        // while the root is alive. A button sending touch-up-inside logs "button up inside";
        // another kind of sender would log "? up inside".
        return {this, [this](RefCounted* sender, const ControlEvent event) {
                    log.push_back(std::string(dynamic_cast<ControlButton*>(sender) ? "button " : "? ") +
                                  (event == ControlEvent::TouchUpInside ? "up inside" : "other"));
                }};
    }
    MenuHandler resolveMenuHandler(RefCounted* target, const std::string& name) override
    {
        // The target check matters as much as the name: a handler entry aimed at another object
        // must not end up on this root even if the name matches.
        if (target != this || name != "_btInvite") {
            return {};
        }
        return {this, [this](RefCounted* sender) {
                    log.push_back(dynamic_cast<MenuItemImage*>(sender) ? "invite" : "?");
                }};
    }
    // Filled only by the handlers above, so an empty log proves that no callback ran.
    Log log;
};

// Stands in for the stock layer loader where a file gives "customClass": "TestRoot". It changes
// only the creation of the node; the layer properties are still applied by the base class.
class TestRootLoader : public LayerLoader
{
public:
    // The node is autoreleased: it lives until the pool is drained in TearDown unless something
    // else keeps it.
    Node* createNode(Node*, SceneFileReader&) override { return createAutoreleased<TestRoot>(); }
};

// Resources in a temporary root: the sheets "Play" (Block_01: 2 x 2;
// Block_02: 2 x 2 trimmed out of 4 x 4) and "Buttons" (up, down: 2 x 2),
// each on a 4 x 2 image, and the image "Logo.png" of 3 x 5.
class SceneFileLoaders : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // Comes first because the names in the JSON, such as "Play" or "Logo.png", are relative
        // and are looked up under this root.
        FileUtils::shared().setResourceRoot(dir.file(""));
        std::filesystem::create_directories(dir.file("ccb"));
        writePng(dir.file("Play.png"), 4, 2, solid(4, 2, {255, 0, 0, 255}));
        // Block_02 occupies 2 x 2 pixels of the sheet but records an untrimmed size of 4 x 4 and
        // an offset. A sprite showing it must therefore report 4 x 4, which tells the two sizes
        // apart; Block_01 has no trimming and could not.
        writeText(dir.file("Play.plist"),
                  atlasPlist(atlasFrame("Block_01.png", "{{0,0},{2,2}}") +
                             atlasFrame("Block_02.png", "{{2,0},{2,2}}", "{1,-1}", "{4,4}")));
        writePng(dir.file("Buttons.png"), 4, 2, solid(4, 2, {0, 0, 255, 255}));
        writeText(dir.file("Buttons.plist"), atlasPlist(atlasFrame("up.png", "{{0,0},{2,2}}") +
                                                        atlasFrame("down.png", "{{2,0},{2,2}}")));
        writePng(dir.file("Logo.png"), 3, 5, solid(3, 5, {0, 255, 0, 255}));
    }
    void TearDown() override
    {
        // A test that fails before its first read leaves the pointer null, so there may be nothing
        // to release.
        if (reader != nullptr) {
            reader->release();
        }
        // Nodes from a read are held by the pool during the test body, which is why tests use the
        // returned pointers without retaining them. Draining here keeps them from reaching into
        // the next test.
        AutoreleasePool::shared().drain();
    }

    // Writes the file as "ccb/<name>.ccbi" and reads it.
    Node* read(const std::string& name, const std::string& text)
    {
        writeText(dir.file("ccb/" + name + ".ccbi"), text);
        // Each read gets a new library, so loaders registered for one file do not carry over to
        // another.
        NodeLoaderLibrary* library = NodeLoaderLibrary::createWithDefaults();
        TestRootLoader* rootLoader = new TestRootLoader();
        library->registerLoader("TestRoot", rootLoader);
        // Creating the loader with new gave this function one reference. It is given up once the
        // loader is registered, and the library's own hold keeps the loader usable for the read.
        rootLoader->release();
        // A test may read more than once. The previous reader is released here, so only the latest
        // one is left for TearDown, and reader->animationManager() refers to the latest file.
        if (reader != nullptr) {
            reader->release();
        }
        reader = new SceneFileReader(library);
        // There is no owner object, so entries with "target": "owner" have nothing to resolve
        // against. The result is null when the file cannot be built.
        return reader->readNodeGraphFromFile("ccb/" + name + ".ccbi", nullptr);
    }

    // Gives null until the sheet holding the frame has been loaded. Tests use it both as the
    // expected value and as a probe for whether a sheet was loaded yet.
    static SpriteFrame* frame(const char* name) { return SpriteFrameCache::shared().frameByName(name); }

    TempDir dir;
    SceneFileReader* reader = nullptr;  // owned
};

}  // namespace

TEST_F(SceneFileLoaders, SpritesTakeAFrameLoadingItsSheetOrAnImageFileAndAMissingFrameLeavesThemEmpty)
{
    // Shows that the sheet is not in the cache yet; without this, finding the frame after the read
    // would not prove that the reader loaded it.
    ASSERT_EQ(frame("Block_02.png"), nullptr);
    // Three sprites cover the ways to get a picture: a frame in a sheet, an image file, and a
    // frame the sheet does not have. The blend function is given once by names and once by
    // numbers, and both spellings must end in the same enumeration: [770, 1] reads as SrcAlpha and
    // One.
    Node* root = read("Sprites", R"({ "root": { "class": "Node", "children": [
      { "class": "Sprite", "properties": { "tag": 1, "spriteFrame": { "sheet": "Play", "frame": "Block_02.png" },
        "flipX": true, "blendFunc": ["one", "oneMinusSrcAlpha"] } },
      { "class": "Sprite", "properties": { "tag": 2, "file": "Logo.png", "flipY": true, "blendFunc": [770, 1] } },
      { "class": "Sprite", "properties": { "tag": 3, "spriteFrame": { "sheet": "Play", "frame": "Missing.png" } } }
    ] } })");
    ASSERT_NE(root, nullptr);

    auto* fromFrame = dynamic_cast<Sprite*>(root->childByTag(1));
    ASSERT_NE(fromFrame, nullptr);
    ASSERT_NE(frame("Block_02.png"), nullptr) << "the reader loaded the sheet";
    EXPECT_EQ(fromFrame->displayFrame(), frame("Block_02.png"));
    EXPECT_EQ(fromFrame->contentSize(), Size(4, 4)) << "the untrimmed size";
    EXPECT_TRUE(fromFrame->isFlipX());
    EXPECT_EQ(fromFrame->blendFunc(), (BlendFunc{BlendFactor::One, BlendFactor::OneMinusSrcAlpha}));

    auto* fromFile = dynamic_cast<Sprite*>(root->childByTag(2));
    ASSERT_NE(fromFile, nullptr);
    ASSERT_NE(fromFile->texture(), nullptr);
    EXPECT_EQ(fromFile->texture()->sizeInPixels(), Size(3, 5));
    EXPECT_EQ(fromFile->contentSize(), Size(3, 5));
    EXPECT_TRUE(fromFile->isFlipY());
    EXPECT_EQ(fromFile->blendFunc(), (BlendFunc{BlendFactor::SrcAlpha, BlendFactor::One}));

    // A missing frame does not fail the read. The sprite still exists with its tag, but has no
    // texture and a size of 0 x 0, and its siblings are unaffected.
    auto* missing = dynamic_cast<Sprite*>(root->childByTag(3));
    ASSERT_NE(missing, nullptr);
    EXPECT_EQ(missing->texture(), nullptr);
    EXPECT_EQ(missing->contentSize(), Size(0, 0));
}

TEST_F(SceneFileLoaders, ABatchNodeHoldsSpritesOfItsTextureAndNeedsItsFile)
{
    Node* root =
        read("Batch",
             R"({ "root": { "class": "SpriteBatchNode", "properties": { "file": "Play.png", "capacity": 2 },
      "children": [
        { "class": "Sprite", "properties": { "spriteFrame": { "sheet": "Play", "frame": "Block_01.png" } } },
        { "class": "Sprite", "properties": { "spriteFrame": { "sheet": "Play", "frame": "Block_02.png" } } },
        { "class": "Sprite", "properties": { "spriteFrame": { "sheet": "Play", "frame": "Block_01.png" } } } ] } })");
    auto* batch = dynamic_cast<SpriteBatchNode*>(root);
    ASSERT_NE(batch, nullptr);
    // Compares pointers, not contents: the batch names "Play.png" while its sprites name the sheet
    // "Play", and both must lead to one shared texture object for the sprites to belong to the
    // batch.
    EXPECT_EQ(batch->texture(), frame("Block_01.png")->texture());
    EXPECT_EQ(batch->childCount(), 3u);
    // The file asks for room for 2 sprites but lists 3. The third one finds the batch full, which
    // doubles the capacity from 2 to 4.
    EXPECT_EQ(batch->capacity(), 4u) << "2, doubled once full";

    // No such image was written by the fixture. A batch cannot exist without its texture, so here
    // the whole read gives null, unlike a sprite with a missing frame.
    EXPECT_EQ(read("NoBatch",
                   R"({ "root": { "class": "SpriteBatchNode", "properties": { "file": "None.png" } } })"),
              nullptr);
}

TEST_F(SceneFileLoaders, AButtonTakesTitlesFontBackgroundsAreaAndHandlersResolvedOnTheRoot)
{
    // The four handler entries each test one path: no event given, an explicit event, a target
    // that is the absent owner, and a name the root refuses. The second button uses the single
    // "title" form and is both disabled and selected.
    Node* root = read("Button", R"({ "root": { "class": "Layer", "customClass": "TestRoot", "children": [
      { "class": "ControlButton", "properties": { "tag": 1,
        "titles": { "normal": "OK", "highlighted": "Push" }, "fontName": "Arial", "fontSize": 20,
        "titleColors": { "disabled": [90, 90, 90] },
        "backgrounds": { "normal": { "sheet": "Buttons", "frame": "up.png" },
                         "highlighted": { "sheet": "Buttons", "frame": "down.png" } },
        "preferredSize": [120, 44], "touchPriority": -1100,
        "handler": [ { "target": "root", "name": "_btOK" },
                     { "target": "root", "name": "_btOK", "event": "touchDown" },
                     { "target": "owner", "name": "_btOK", "event": "touchCancel" },
                     { "target": "root", "name": "_btNone", "event": "touchUpOutside" } ] } },
      { "class": "ControlButton", "properties": { "tag": 2, "title": "Off", "enabled": false, "selected": true } }
    ] } })");
    auto* layer = dynamic_cast<TestRoot*>(root);
    ASSERT_NE(layer, nullptr);
    auto* ok = dynamic_cast<ControlButton*>(root->childByTag(1));
    ASSERT_NE(ok, nullptr);

    EXPECT_EQ(ok->contentSize(), Size(120, 44));
    EXPECT_EQ(ok->touchPriority(), -1100);
    EXPECT_EQ(ok->titleForState(ControlState::Normal), "OK");
    EXPECT_EQ(ok->titleForState(ControlState::Highlighted), "Push");
    // The file sets no disabled title, so the normal one is used. The disabled background falls
    // back in the same way further down, to "up.png".
    EXPECT_EQ(ok->titleForState(ControlState::Disabled), "OK");
    EXPECT_EQ(ok->titleColorForState(ControlState::Disabled), (Color3{90, 90, 90}));
    auto* label = dynamic_cast<SystemFontLabel*>(ok->titleLabel());
    ASSERT_NE(label, nullptr);
    EXPECT_EQ(label->fontName(), "Arial");
    EXPECT_EQ(label->fontSize(), 20.0f);
    EXPECT_EQ(label->string(), "OK");
    ASSERT_NE(ok->backgroundSpriteForState(ControlState::Normal), nullptr);
    EXPECT_EQ(ok->backgroundSpriteForState(ControlState::Normal)->displayFrame(), frame("up.png"));
    EXPECT_EQ(ok->backgroundSpriteForState(ControlState::Highlighted)->displayFrame(), frame("down.png"));
    EXPECT_EQ(ok->backgroundSpriteForState(ControlState::Disabled)->displayFrame(), frame("up.png"));

    // The first entry gives no "event", so touch-up-inside is the default.
    EXPECT_TRUE(ok->hasHandler(ControlEvent::TouchUpInside));
    EXPECT_TRUE(ok->hasHandler(ControlEvent::TouchDown));
    EXPECT_FALSE(ok->hasHandler(ControlEvent::TouchCancel)) << "the owner resolves nothing";
    EXPECT_FALSE(ok->hasHandler(ControlEvent::TouchUpOutside)) << "a name the root does not know";
    // Sending the event directly runs the stored callback without any touch. The single log line
    // also shows that the touch-down handler was not run along with it.
    ok->sendEvent(ControlEvent::TouchUpInside);
    EXPECT_EQ(layer->log, Log{"button up inside"});

    auto* off = dynamic_cast<ControlButton*>(root->childByTag(2));
    ASSERT_NE(off, nullptr);
    // Being disabled decides the reported state even though the button is selected too; the
    // selected flag is kept separately.
    EXPECT_EQ(off->state(), ControlState::Disabled);
    EXPECT_TRUE(off->isSelected());
    EXPECT_EQ(off->titleLabel()->string(), "Off");
}

TEST_F(SceneFileLoaders, AMenuHoldsImageItemsWithPicturesAndAHandlerResolvedOnTheRoot)
{
    // The "selected" picture names a frame without a sheet. It can be found because "normal" names
    // the sheet "Buttons", which puts both of its frames into the shared cache. The "disabled"
    // picture is an image file, so its size of 3 x 5 differs from the 2 x 2 frames.
    Node* root = read("Menu", R"({ "root": { "class": "Layer", "customClass": "TestRoot", "children": [
      { "class": "Menu", "properties": { "tag": 1, "position": [100, 50], "touchPriority": -3 }, "children": [
        { "class": "MenuItemImage", "properties": { "tag": 2,
          "normal": { "sheet": "Buttons", "frame": "up.png" }, "selected": { "frame": "down.png" },
          "disabled": { "file": "Logo.png" }, "enabled": false,
          "handler": { "target": "root", "name": "_btInvite" } } } ] } ] } })");
    auto* layer = dynamic_cast<TestRoot*>(root);
    ASSERT_NE(layer, nullptr);
    auto* menu = dynamic_cast<Menu*>(root->childByTag(1));
    ASSERT_NE(menu, nullptr);
    EXPECT_EQ(menu->touchPriority(), -3);
    EXPECT_TRUE(menu->isTouchEnabled());
    auto* item = dynamic_cast<MenuItemImage*>(menu->childByTag(2));
    ASSERT_NE(item, nullptr);

    auto* normal = dynamic_cast<Sprite*>(item->normalImage());
    auto* selected = dynamic_cast<Sprite*>(item->selectedImage());
    auto* disabled = dynamic_cast<Sprite*>(item->disabledImage());
    ASSERT_TRUE(normal != nullptr && selected != nullptr && disabled != nullptr);
    EXPECT_EQ(normal->displayFrame(), frame("up.png"));
    EXPECT_EQ(selected->displayFrame(), frame("down.png"));
    EXPECT_EQ(disabled->contentSize(), Size(3, 5));
    EXPECT_EQ(item->contentSize(), Size(2, 2)) << "the normal image's size";
    EXPECT_FALSE(item->isEnabled());
    // The picture shown follows the enabled flag, so the item starts out showing its disabled
    // image while its size stays that of the normal one.
    EXPECT_EQ(item->shownImage(), disabled);

    item->activate();
    EXPECT_EQ(layer->log, Log{}) << "a disabled item is never activated";
    // The handler was attached although the file disabled the item, so enabling it is enough for
    // activate() to reach the root.
    item->setEnabled(true);
    item->activate();
    EXPECT_EQ(layer->log, Log{"invite"});
}

// The handler a print names for a button is the one a tap runs: touch-up-inside, whatever the file's order;
// a name the root does not resolve runs nothing and is not named.
TEST_F(SceneFileLoaders, AButtonAndAMenuItemRememberTheHandlerATapRuns)
{
    // Button 1 has a touch-up-inside entry whose name is refused, button 2 has no such entry, and
    // button 3 has nothing that resolves. The menu item has a single handler and no event.
    Node* root = read("Named", R"({ "root": { "class": "Layer", "customClass": "TestRoot", "children": [
      { "class": "ControlButton", "properties": { "tag": 1,
        "handler": [ { "target": "root", "name": "_btDown", "event": "touchDown" },
                     { "target": "root", "name": "_btNone", "event": "touchUpInside" } ] } },
      { "class": "ControlButton", "properties": { "tag": 2,
        "handler": [ { "target": "root", "name": "_btDown", "event": "touchDown" },
                     { "target": "root", "name": "_btOK", "event": "touchDragInside" } ] } },
      { "class": "ControlButton", "properties": { "tag": 3,
        "handler": { "target": "root", "name": "_btNone" } } },
      { "class": "Menu", "properties": { "tag": 4 }, "children": [
        { "class": "MenuItemImage", "properties": { "tag": 5,
          "normal": { "sheet": "Buttons", "frame": "up.png" },
          "handler": { "target": "root", "name": "_btInvite" } } } ] } ] } })");
    ASSERT_NE(root, nullptr);
    // A null node and a node without recorded names both come back as "(none)", so the comparisons
    // below print a readable text instead of following a null pointer.
    const auto handlerOf = [](const Node* node) {
        return node != nullptr && node->sceneFileNames() != nullptr ? node->sceneFileNames()->handler
                                                                    : std::string("(none)");
    };
    EXPECT_EQ(handlerOf(root->childByTag(1)), "_btDown") << "touch-up-inside unresolved: the first resolved";
    EXPECT_EQ(handlerOf(root->childByTag(2)), "_btDown") << "no touch-up-inside: the first resolved";
    EXPECT_EQ(handlerOf(root->childByTag(3)), "(none)");
    Node* const menu = root->childByTag(4);
    ASSERT_NE(menu, nullptr);
    EXPECT_EQ(handlerOf(menu->childByTag(5)), "_btInvite");
}

TEST_F(SceneFileLoaders, AResolvedTouchUpInsideNamesTheButtonOverAnEarlierEvent)
{
    // Touch-down is listed first and resolves, so picking the first resolved entry would give
    // "_btDown". The expected "_btOK" shows that a resolved touch-up-inside wins over file order.
    Node* root = read("TapFirst", R"({ "root": { "class": "Layer", "customClass": "TestRoot", "children": [
      { "class": "ControlButton", "properties": { "tag": 1,
        "handler": [ { "target": "root", "name": "_btDown", "event": "touchDown" },
                     { "target": "root", "name": "_btOK", "event": "touchUpInside" } ] } } ] } })");
    ASSERT_NE(root, nullptr);
    const Node* const button = root->childByTag(1);
    ASSERT_NE(button->sceneFileNames(), nullptr);
    EXPECT_EQ(button->sceneFileNames()->handler, "_btOK");
}

TEST_F(SceneFileLoaders, AProgressTimerShowsAFrameWithItsTypeMidpointRateDirectionAndPercentage)
{
    // The values are chosen to be distinguishable: a midpoint of (0, 0.5) and a change rate of (1,
    // 0) would both fail if x and y were swapped. The trimmed Block_02 again makes the timer take
    // the untrimmed 4 x 4 size.
    Node* root = read("Gauge", R"({ "root": { "class": "ProgressTimer", "properties": {
      "spriteFrame": { "sheet": "Play", "frame": "Block_02.png" }, "type": "bar", "midpoint": [0, 0.5],
      "barChangeRate": [1, 0], "reverse": true, "percentage": 40 } } })");
    auto* timer = dynamic_cast<ProgressTimer*>(root);
    ASSERT_NE(timer, nullptr);
    EXPECT_EQ(timer->sprite()->displayFrame(), frame("Block_02.png"));
    EXPECT_EQ(timer->contentSize(), Size(4, 4));
    EXPECT_EQ(timer->type(), ProgressTimer::Type::Bar);
    EXPECT_EQ(timer->midpoint(), Point(0, 0.5f));
    EXPECT_EQ(timer->barChangeRate(), Point(1, 0));
    EXPECT_TRUE(timer->isReverseDirection());
    EXPECT_EQ(timer->percentage(), 40.0f);
}

TEST_F(SceneFileLoaders, AScrollViewPutsTheFilesChildrenIntoItsContainer)
{
    // The child's "zOrder" stands beside "properties", not inside it, and must survive the move
    // into the container.
    Node* root = read("Scroll", R"({ "root": { "class": "ScrollView", "properties": {
      "viewSize": [200, 100], "direction": "vertical", "scrollContentSize": [200, 300] },
      "children": [ { "class": "Node", "zOrder": 2, "properties": { "tag": 5 } } ] } })");
    auto* view = dynamic_cast<ScrollView*>(root);
    ASSERT_NE(view, nullptr);
    EXPECT_EQ(view->viewSize(), Size(200, 100));
    EXPECT_EQ(view->direction(), ScrollDirection::Vertical);
    EXPECT_EQ(view->scrollContentSize(), Size(200, 300));
    // The file does not mention touch; a scroll view read from a file has it enabled anyway.
    EXPECT_TRUE(view->isTouchEnabled());
    ASSERT_NE(view->container()->childByTag(5), nullptr);
    EXPECT_EQ(view->container()->childByTag(5)->zOrder(), 2);
    // Looking the child up on the view itself finds nothing, so code that searches a scroll view
    // from a file has to go through container().
    EXPECT_EQ(view->childByTag(5), nullptr);
}

TEST_F(SceneFileLoaders, DisplayFrameKeyframesSwitchTheSpritesFrameAndLoadTheirSheet)
{
    // The track finds its sprite through the "id" given in the node tree. The two keyframes use
    // different sheets, and only "Play" is needed to build the tree itself.
    Node* root = read("Blink", R"({
      "root": { "class": "Node", "children": [
        { "class": "Sprite", "id": "block", "properties": { "tag": 1,
          "spriteFrame": { "sheet": "Play", "frame": "Block_01.png" } } } ] },
      "sequences": [ { "name": "Press", "duration": 0.5, "tracks": [
        { "node": "block", "property": "displayFrame", "keyframes": [
          { "time": 0, "value": { "sheet": "Play", "frame": "Block_02.png" } },
          { "time": 0.25, "value": { "sheet": "Buttons", "frame": "down.png" } } ] } ] } ] })");
    ASSERT_NE(root, nullptr);
    auto* block = static_cast<Sprite*>(root->childByTag(1));
    EXPECT_EQ(block->displayFrame(), frame("Block_01.png"));
    // Reading the file does not load the sheet of the second keyframe. This check makes the later
    // one meaningful, where the frame is found once the keyframe has been reached.
    EXPECT_EQ(frame("down.png"), nullptr);

    // With steps of 0.1 s the second keyframe at 0.25 s falls between two steps: the sprite still
    // shows Block_02 at 0.2 s and has switched by 0.3 s, so no check depends on hitting a keyframe
    // time exactly.
    constexpr float kDt = 0.1f;
    reader->animationManager()->runAnimations("Press");
    AnimationManager::stepAll(kDt);  // 0.1 s
    EXPECT_EQ(block->displayFrame(), frame("Block_02.png"));
    AnimationManager::stepAll(kDt);  // 0.2 s: the first frame holds
    EXPECT_EQ(block->displayFrame(), frame("Block_02.png"));
    AnimationManager::stepAll(kDt);  // 0.3 s
    ASSERT_NE(frame("down.png"), nullptr) << "the keyframe loaded its sheet";
    EXPECT_EQ(block->displayFrame(), frame("down.png"));
}
