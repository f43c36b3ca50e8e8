/*
 * Sends touches through the shared TouchDispatcher into menus on a running scene and checks which
 * item handlers ran. Handlers append to a string log, and the layer below the widgets counts the
 * touches it receives, so a claimed tap shows in the log and a missed one in that counter. Later
 * tests put the menu where ownership or routing is harder: in a layer that its own handler
 * releases, and in table cells that also report touches.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Engine/base/RefCounted.h"
#include "Engine/input/TouchDispatcher.h"
#include "Engine/lists/TableView.h"
#include "Engine/runtime/Director.h"
#include "Engine/scene/Layer.h"
#include "Engine/widgets/Menu.h"
#include "Engine/widgets/MenuItemImage.h"

#include "WidgetTestScene.h"

using namespace engine;

namespace {

using Log = std::vector<std::string>;

// An image of a given size (any node with a content size serves).
Node* image(const Size& size)
{
    Node* n = Node::create();
    n->setContentSize(size);
    return n;
}

class WidgetMenu : public widget_test::WidgetTestScene
{
protected:
    // A 40 x 30 item centred at `centre` in the menu's space, logging its
    // activations by name.
    MenuItemImage* item(const std::string& name, const Point& centre)
    {
        // Three separate nodes of one size let a test tell by pointer which image is shown, while
        // the touch area stays 40 x 30.
        MenuItemImage* i = MenuItemImage::create(image({40, 30}), image({40, 30}), image({40, 30}));
        // The name is captured by value because the handler runs long after item() has returned. A
        // sender that is not a MenuItem changes the logged text, so a plain comparison of the log
        // also checks the sender.
        i->setHandler({i, [this, name](RefCounted* sender) {
                           log.push_back(name + (dynamic_cast<MenuItem*>(sender) ? "" : " (no sender)"));
                       }});
        i->setPosition(centre);
        return i;
    }

    void tap(const Point& at, const int id = 1)
    {
        // Both calls carry the same id, which ties them into one touch. No move is sent between
        // them.
        dispatcher.touchBegan(id, at);
        dispatcher.touchEnded(id, at);
    }

    TouchDispatcher& dispatcher = TouchDispatcher::shared();
    Log log;
};

}  // namespace

TEST_F(WidgetMenu, AnItemIsActivatedOnlyByATouchThatEndsOnTheItemItBeganOn)
{
    // Menu at (100, 100): item a covers x 80..120, y 85..115; b x 130..170.
    Menu* menu = Menu::create({item("a", {0, 0}), item("b", {50, 0})});
    menu->setPosition({100, 100});
    scene->addChild(menu);
    // The lookup point is in the scene's space: the menu's (100, 100) plus the item's (0, 0) is
    // the centre of a.
    auto* a = static_cast<MenuItemImage*>(menu->itemAt({100, 100}));
    ASSERT_NE(a, nullptr);

    // (90, 90) is inside a but off its centre, so the hit test works on the area and not on the
    // position alone.
    dispatcher.touchBegan(1, {90, 90});
    EXPECT_TRUE(a->isSelected());
    EXPECT_EQ(a->shownImage(), a->selectedImage());
    dispatcher.touchMoved(1, {150, 100});  // onto b
    EXPECT_FALSE(a->isSelected());
    EXPECT_EQ(a->shownImage(), a->normalImage());
    // This point is inside b, so the empty log shows that neither the item left behind nor the one
    // reached is activated.
    dispatcher.touchEnded(1, {150, 100});
    EXPECT_EQ(log, Log{}) << "ended on another item";

    // Leaving for empty space does not end the claim: selection follows the finger, and coming
    // back to (119, 114), just inside the edges at 120 and 115, selects a again.
    dispatcher.touchBegan(2, {90, 90});
    dispatcher.touchMoved(2, {200, 200});
    dispatcher.touchMoved(2, {119, 114});  // back on a
    EXPECT_TRUE(a->isSelected());
    // 100 + 20 and 100 + 15 give exactly the upper right corner, so the bounds are inclusive.
    dispatcher.touchEnded(2, {120, 115});  // the corner counts
    EXPECT_EQ(log, Log{"a"});

    // The cancel comes at the centre of b, where an ordinary end would have activated it.
    dispatcher.touchBegan(3, {150, 100});
    dispatcher.touchCancelled(3, {150, 100});
    EXPECT_EQ(log, Log{"a"}) << "a cancel activates nothing";
    EXPECT_EQ(below->began, 0) << "every touch began on an item, and the menu swallowed it";
}

TEST_F(WidgetMenu, ClaimsATouchOnlyOnAnEnabledVisibleItemOfAnEnabledMenuVisibleThroughItsAncestors)
{
    struct Case
    {
        const char* what;
        // Lambdas that capture nothing convert to this plain function pointer, so each row
        // receives all three objects and changes what it needs.
        void (*prepare)(Node& holder, Menu& menu, MenuItemImage& item);
        bool claims;
    };
    const Case cases[] = {
        {"as made", [](Node&, Menu&, MenuItemImage&) {}, true},
        {"item disabled", [](Node&, Menu&, MenuItemImage& i) { i.setEnabled(false); }, false},
        {"item hidden", [](Node&, Menu&, MenuItemImage& i) { i.setVisible(false); }, false},
        {"menu disabled", [](Node&, Menu& m, MenuItemImage&) { m.setEnabled(false); }, false},
        {"ancestor hidden", [](Node& h, Menu&, MenuItemImage&) { h.setVisible(false); }, false},
        {"touch input off", [](Node&, Menu& m, MenuItemImage&) { m.setTouchEnabled(false); }, false},
        {"item moved away",
         [](Node&, Menu&, MenuItemImage& i) {
             // In the scene's space this is (300, 300), far from the tap at (100, 100).
             i.setPosition({200, 200});
         },
         false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The scene lives through the whole loop, so the log and the counter start afresh for each
        // case.
        log.clear();
        below->began = 0;
        // The holder stands between scene and menu, which lets one case hide an ancestor while
        // menu and item stay visible themselves.
        Node* holder = Node::create();
        scene->addChild(holder);
        MenuItemImage* i = item("i", {0, 0});
        Menu* menu = Menu::create({i});
        menu->setPosition({100, 100});
        holder->addChild(menu);
        // Runs after the menu has joined the running scene, so each change must take effect on a
        // menu already in place.
        c.prepare(*holder, *menu, *i);
        tap({100, 100});
        EXPECT_EQ(log, c.claims ? Log{"i"} : Log{});
        // A claimed touch is swallowed and leaves the counter at 0; a refused one falls through
        // and makes it 1.
        EXPECT_EQ(below->began, c.claims ? 0 : 1);
        // The tap is over, so an enabled item must be back on its normal image and not be left on
        // the selected one.
        EXPECT_EQ(i->shownImage(), i->isEnabled() ? i->normalImage() : i->disabledImage());
        // Without this the menu would stay in the scene and could claim the taps of later cases.
        holder->removeFromParent();
    }
}

TEST_F(WidgetMenu, APriorityChangeCountsFromTheNextRegistration)
{
    // Both menus stay at the origin with their items on the same spot, so the order of dispatch
    // alone decides who gets the tap.
    Menu* first = Menu::create({item("first", {100, 100})});
    Menu* second = Menu::create({item("second", {100, 100})});
    scene->addChild(first);
    scene->addChild(second);
    // The menu is registered already, so the first tap still goes to the one added first.
    // Switching touch off and on registers it again with -2, which puts it ahead.
    second->setTouchPriority(-2);
    tap({100, 100});
    second->setTouchEnabled(false);
    second->setTouchEnabled(true);
    tap({100, 100});
    EXPECT_EQ(log, (Log{"first", "second"}));
}

namespace {

// A layer whose menu item's handler removes the layer from the scene and
// drops the last reference to it, then goes on using the layer.
class ClosingLayer : public Layer
{
public:
    explicit ClosingLayer(bool* destroyed) : m_destroyed(destroyed)
    {
        MenuItemImage* close = MenuItemImage::create(image({40, 30}));
        // The closure holds a plain pointer and keeps nothing alive. The layer lasts through the
        // call because of a reference held outside the closure.
        close->setHandler({this, [this](RefCounted*) { _btClose(); }});
        close->setPosition({100, 100});
        addChild(Menu::create({close}));
    }
    // Reports through a pointer to the test's own flag, since the layer cannot be asked once it is
    // gone.
    ~ClosingLayer() override { *m_destroyed = true; }

    void _btClose()
    {
        // Order matters: first the scene's reference goes, then the creator's. The member access
        // that follows needs the object still alive, and the static is written last to show that
        // the method reached its end.
        removeFromParent();
        release();
        ++m_closes;
        finishedCloses = m_closes;
    }
    static inline int finishedCloses = 0;

private:
    bool* m_destroyed;
    int m_closes = 0;
};

}  // namespace

TEST_F(WidgetMenu, AHandlerThatRemovesAndReleasesItsOwnLayerRunsToItsEnd)
{
    bool destroyed = false;
    auto* layer = new ClosingLayer(&destroyed);
    scene->addChild(layer);  // the test's reference is the one the handler drops
    // Drops references still waiting in the pool from building the layer, so they cannot hide when
    // the last one goes.
    AutoreleasePool::shared().drain();
    tap({100, 100});
    EXPECT_EQ(ClosingLayer::finishedCloses, 1);
    EXPECT_TRUE(destroyed);
}

namespace {

// Rows of 293 x 50, each with a menu holding one 40 x 30 item at (250, 25)
// of the cell; records the table's cell reports and the items' handlers.
class RowsWithButtons : public TableViewDataSource, public TableViewDelegate
{
public:
    unsigned int cellCount(TableView& /*table*/) override { return 10; }
    Size cellSize(TableView& /*table*/) override { return {293, 50}; }
    TableViewCell* tableCellAtIndex(TableView& table, const unsigned int /*index*/) override
    {
        // A null result means there is no cell to reuse. The menu is built just for a new cell; a
        // reused one still has its own, and adding another would stack two buttons.
        TableViewCell* cell = table.dequeueCell();
        if (cell == nullptr) {
            cell = TableViewCell::create();
            MenuItemImage* invite = MenuItemImage::create(image({40, 30}));
            // idx() is read at the time of the tap and not captured, so a reused cell reports the
            // row it shows by then.
            invite->setHandler({cell, [this, cell](RefCounted*) {
                                    log.push_back("invite " + std::to_string(cell->idx()));
                                }});
            invite->setPosition({250, 25});
            cell->addChild(Menu::create({invite}));
        }
        return cell;
    }
    void tableCellTouched(TableView& /*table*/, TableViewCell& cell) override
    {
        log.push_back("cell " + std::to_string(cell.idx()));
    }
    Log log;
};

}  // namespace

TEST_F(WidgetMenu, ATouchTheMenuOfACellClaimsNeverReachesTheTablesCellReport)
{
    RowsWithButtons rows;
    // A view 250 high shows five of the ten 50-high rows. Its top is at 112 + 250 = 362, where
    // cell 0 begins, and the item's centre is at (14 + 250, 312 + 25) = (264, 337).
    TableView* table = TableView::create(&rows, {293, 250});
    table->setDirection(ScrollDirection::Vertical);
    table->setPosition({14, 112});
    table->setDelegate(&rows);
    scene->addChild(table);
    table->reloadData();

    // Cell 0 at the top: world y 312..362; its item x 244..284, y 322..352.
    tap({264, 337});
    // Same row, but left of the item's edge at 244, so the menu lets it pass and the table reports
    // the cell.
    tap({100, 337});
    // Cell 1 below it: y 262..312.
    tap({264, 287}, 2);
    tap({30, 270}, 2);
    EXPECT_EQ(rows.log, (Log{"invite 0", "cell 0", "invite 1", "cell 1"}));
    table->setDelegate(nullptr);
}
