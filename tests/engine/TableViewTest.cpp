#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "Engine/base/RefCounted.h"
#include "Engine/input/Touch.h"
#include "Engine/lists/TableView.h"
#include "Engine/runtime/Scheduler.h"

using namespace engine;

namespace {

// A list of `count` equal cells that records what the table asks and reports.
class Rows : public TableViewDataSource, public TableViewDelegate
{
public:
    unsigned int cellCount(TableView& /*table*/) override
    {
        ++countAsked;
        return count;
    }
    Size cellSize(TableView& /*table*/) override { return size; }
    TableViewCell* tableCellAtIndex(TableView& table, const unsigned int index) override
    {
        asked.push_back(index);
        TableViewCell* cell = reuse ? table.dequeueCell() : nullptr;
        if (cell == nullptr) {
            cell = TableViewCell::create();
            ++created;
        }
        return cell;
    }
    void tableCellTouched(TableView& /*table*/, TableViewCell& cell) override
    {
        touched.push_back(cell.idx());
    }

    unsigned int count = 10;
    Size size{293.0f, 50.0f};
    bool reuse = true;
    int countAsked = 0;
    int created = 0;
    std::vector<unsigned int> asked;
    std::vector<unsigned int> touched;
};

struct Layout
{
    ScrollDirection direction;
    VerticalFillOrder order;
    Size cellSize;
    Size viewSize;
    Point position;
};

// The lists of the game: rows of 293 x 50 in 293 x 250 at (14, 112), and
// cards of 70 x 80 in a 260 x 80 strip at (30, 145).
const Layout kRowsTopDown{ScrollDirection::Vertical,
                          VerticalFillOrder::TopDown,
                          {293.0f, 50.0f},
                          {293.0f, 250.0f},
                          {14.0f, 112.0f}};
const Layout kRowsBottomUp{ScrollDirection::Vertical,
                           VerticalFillOrder::BottomUp,
                           {293.0f, 50.0f},
                           {293.0f, 250.0f},
                           {14.0f, 112.0f}};
const Layout kCards{ScrollDirection::Horizontal,
                    VerticalFillOrder::TopDown,
                    {70.0f, 80.0f},
                    {260.0f, 80.0f},
                    {30.0f, 145.0f}};

class TableViewTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        m_root = new Node();
        m_parent = Node::create();
        m_root->addChild(m_parent);
        m_root->onEnter();
    }

    void TearDown() override
    {
        m_root->onExit();
        m_root->release();
        AutoreleasePool::shared().drain();
    }

    TableView* makeTable(const Layout& layout)
    {
        m_rows.size = layout.cellSize;
        TableView* table = TableView::create(&m_rows, layout.viewSize);
        table->setDirection(layout.direction);
        table->setPosition(layout.position);
        table->setDelegate(&m_rows);
        table->setVerticalFillOrder(layout.order);
        m_parent->addChild(table);
        table->reloadData();
        return table;
    }

    // The indices of the cells in the container, read from the container.
    static std::vector<unsigned int> indicesInContainer(const TableView& table)
    {
        std::vector<unsigned int> indices;
        for (const Node* child : table.container()->children()) {
            const auto* cell = dynamic_cast<const TableViewCell*>(child);
            indices.push_back(cell != nullptr ? cell->idx() : TableViewCell::kNoIndex);
        }
        std::sort(indices.begin(), indices.end());
        return indices;
    }

    // Began at `from`, moved through `path`, ended at its last point.
    static void drag(TableView& table, const Point& from, const std::vector<Point>& path)
    {
        Touch touch(1, from);
        ASSERT_TRUE(table.touchBegan(touch));
        for (std::size_t i = 0; i + 1 < path.size(); ++i) {
            touch.moveTo(path[i]);
            table.touchMoved(touch);
        }
        touch.moveTo(path.empty() ? from : path.back());
        table.touchEnded(touch);
    }

    Node* m_root = nullptr;    // owned by the test
    Node* m_parent = nullptr;  // held by the tree
    Rows m_rows;
};

}  // namespace

TEST_F(TableViewTest, FillsFromTheStartOfTheListAndHoldsOnlyTheCellsInView)
{
    struct Case
    {
        std::string name;
        Layout layout;
        std::vector<unsigned int> inView;
        Point firstCellCorner;  // lower-left corner of cell 0 in the world
        Point lastCellCorner;   // and of the last cell in view
    };
    const std::vector<Case> cases = {
        // Cell 0 right under the view's top edge at y 362.
        {"rows top-down", kRowsTopDown, {0, 1, 2, 3, 4}, {14.0f, 312.0f}, {14.0f, 112.0f}},
        {"rows bottom-up", kRowsBottomUp, {0, 1, 2, 3, 4}, {14.0f, 112.0f}, {14.0f, 312.0f}},
        // 260 / 70: three cards and a part of the fourth.
        {"cards", kCards, {0, 1, 2, 3}, {30.0f, 145.0f}, {240.0f, 145.0f}},
    };
    for (const Case& c : cases) {
        m_rows = Rows{};
        TableView* table = makeTable(c.layout);
        EXPECT_EQ(m_rows.asked, c.inView) << c.name;
        EXPECT_EQ(indicesInContainer(*table), c.inView) << c.name;
        EXPECT_EQ(m_rows.created, static_cast<int>(c.inView.size())) << c.name;
        ASSERT_NE(table->cellAtIndex(0), nullptr) << c.name;
        EXPECT_EQ(table->cellAtIndex(0)->convertToWorldSpace(Point()), c.firstCellCorner) << c.name;
        EXPECT_EQ(table->cellAtIndex(c.inView.back())->convertToWorldSpace(Point()), c.lastCellCorner)
            << c.name;
        EXPECT_EQ(table->cellAtIndex(c.inView.back() + 1), nullptr) << c.name;
        table->removeFromParent();
    }
}

TEST_F(TableViewTest, ScrollingKeepsExactlyTheCellsInViewAndReusesTheCellThatLeft)
{
    struct Case
    {
        std::string name;
        Layout layout;
        Point from;
        Point to;
        std::vector<unsigned int> inView;
        unsigned int takesOverCellZero;  // the first index that came into view
        int created;                     // the cells in view at the start, plus one
    };
    const std::vector<Case> cases = {
        // Content up by 75: the view spans 75..325 from the top, rows 1 to 6.
        {"rows", kRowsTopDown, {100.0f, 200.0f}, {100.0f, 275.0f}, {1, 2, 3, 4, 5, 6}, 5, 6},
        // Content left by 105: the view spans 105..365, cards 1 to 5.
        {"cards", kCards, {250.0f, 180.0f}, {145.0f, 180.0f}, {1, 2, 3, 4, 5}, 4, 5},
    };
    for (const Case& c : cases) {
        m_rows = Rows{};
        TableView* table = makeTable(c.layout);
        TableViewCell* cellZero = table->cellAtIndex(0);
        drag(*table, c.from, {c.to});
        EXPECT_EQ(indicesInContainer(*table), c.inView) << c.name;
        EXPECT_EQ(table->container()->childCount(), c.inView.size()) << c.name;
        EXPECT_EQ(table->cellAtIndex(c.takesOverCellZero), cellZero) << c.name;
        EXPECT_EQ(m_rows.created, c.created) << c.name;
        EXPECT_EQ(table->reusableCellCount(), 0u) << c.name;
        EXPECT_TRUE(m_rows.touched.empty()) << c.name;
        table->removeFromParent();
    }
}

TEST_F(TableViewTest, ACellThatScrollsOutExitsWithItsCallbacksPausedAndComesBackThroughDequeue)
{
    m_rows.reuse = false;
    TableView* table = makeTable(kRowsTopDown);
    TableViewCell* cellZero = table->cellAtIndex(0);
    int ticks = 0;
    cellZero->schedule("count", [&ticks](float) { ++ticks; });
    Scheduler::shared().tick(1.0f / 60.0f);
    EXPECT_EQ(ticks, 1);

    table->setContentOffset(table->contentOffset() + Point(0.0f, 50.0f));
    EXPECT_EQ(cellZero->parent(), nullptr);
    EXPECT_FALSE(cellZero->isRunning());
    EXPECT_EQ(cellZero->idx(), TableViewCell::kNoIndex);
    EXPECT_EQ(indicesInContainer(*table), (std::vector<unsigned int>{1, 2, 3, 4, 5}));
    Scheduler::shared().tick(1.0f / 60.0f);
    EXPECT_EQ(ticks, 1);

    EXPECT_EQ(table->reusableCellCount(), 1u);

    // Back to the top: row 5 leaves after cell zero, so the data source's
    // dequeueCell() hands cell zero out first, and its callback runs again.
    m_rows.reuse = true;
    table->setContentOffset(table->contentOffset() - Point(0.0f, 50.0f));
    EXPECT_EQ(table->cellAtIndex(0), cellZero);
    EXPECT_TRUE(cellZero->isRunning());
    Scheduler::shared().tick(1.0f / 60.0f);
    EXPECT_EQ(ticks, 2);
    EXPECT_NE(table->dequeueCell(), nullptr);
    EXPECT_EQ(table->dequeueCell(), nullptr);
}

TEST_F(TableViewTest, ReloadAsksAgainRefillsFromTheQueueAndKeepsTheOffset)
{
    TableView* table = makeTable(kRowsTopDown);
    table->setContentOffset(Point(0.0f, -200.0f));
    m_rows.asked.clear();

    table->reloadData();
    EXPECT_EQ(m_rows.countAsked, 2);
    EXPECT_EQ(table->contentOffset(), Point(0.0f, -200.0f));
    EXPECT_EQ(m_rows.asked, (std::vector<unsigned int>{1, 2, 3, 4, 5}));
    EXPECT_EQ(indicesInContainer(*table), (std::vector<unsigned int>{1, 2, 3, 4, 5}));
    EXPECT_EQ(m_rows.created, 5);

    // Three rows fill 150 of the 250: they hang from the top edge.
    m_rows.count = 3;
    table->reloadData();
    EXPECT_EQ(indicesInContainer(*table), (std::vector<unsigned int>{0, 1, 2}));
    EXPECT_EQ(table->cellAtIndex(0)->convertToWorldSpace(Point()), Point(14.0f, 312.0f));
    EXPECT_EQ(table->reusableCellCount(), 2u);
    EXPECT_EQ(m_rows.created, 5);

    m_rows.count = 0;
    table->reloadData();
    EXPECT_EQ(table->container()->childCount(), 0u);
    EXPECT_EQ(table->reusableCellCount(), 5u);
}

TEST_F(TableViewTest, ATouchThatStaysWithinTenPointsReportsTheCellUnderItsEnd)
{
    struct Case
    {
        std::string name;
        Point from;
        std::vector<Point> path;
        std::vector<unsigned int> reported;
    };
    // The view's top edge is at y 362; row 0 covers y 312..362 at the start.
    const std::vector<Case> cases = {
        {"still", {100.0f, 340.0f}, {}, {0}},
        {"9.9 up, the row follows the finger", {100.0f, 340.0f}, {{100.0f, 349.9f}}, {0}},
        {"10 up is a drag", {100.0f, 340.0f}, {{100.0f, 350.0f}}, {}},
        {"9.9 across", {100.0f, 340.0f}, {{109.9f, 340.0f}}, {0}},
        {"out 12 and back is a drag", {100.0f, 340.0f}, {{100.0f, 352.0f}, {100.0f, 341.0f}}, {}},
        {"second row", {100.0f, 300.0f}, {}, {1}},
        // The content cannot go lower, so the finger ends over row 1.
        {"9.9 down against the top", {100.0f, 316.0f}, {{100.0f, 306.1f}}, {1}},
    };
    for (const Case& c : cases) {
        m_rows = Rows{};
        TableView* table = makeTable(kRowsTopDown);
        drag(*table, c.from, c.path);
        EXPECT_EQ(m_rows.touched, c.reported) << c.name;
        table->removeFromParent();
    }
}

TEST_F(TableViewTest, ATapOnAHorizontalStripFindsTheCardUnderTheFinger)
{
    TableView* table = makeTable(kCards);
    table->setContentOffset(Point(-35.0f, 0.0f));
    // x 180 is 150 into the view, 185 into the strip: card 2.
    drag(*table, {180.0f, 185.0f}, {});
    EXPECT_EQ(m_rows.touched, (std::vector<unsigned int>{2}));
}

TEST_F(TableViewTest, AHiddenOrDisabledTableTakesNoTouch)
{
    TableView* table = makeTable(kRowsTopDown);
    Touch touch(1, Point(100.0f, 340.0f));
    m_parent->setVisible(false);
    EXPECT_FALSE(table->touchBegan(touch));
    m_parent->setVisible(true);
    table->setEnabled(false);
    EXPECT_FALSE(table->touchBegan(touch));
    table->touchEnded(touch);
    EXPECT_TRUE(m_rows.touched.empty());
}
