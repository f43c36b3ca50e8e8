/*
 * Tests CGameTableLayer, a layer that creates an engine table view and serves as its data source
 * and delegate. The table asks the list for the cells that fit its window, and the test list
 * records each index asked for and each cell it had to make. From these records and the table's
 * state the tests check creation, layout, reloading and the release of the table. CreateTableView
 * has to come first: before it there is no table to fill.
 */
#include <gtest/gtest.h>

#include <vector>

#include "Engine/base/RefCounted.h"
#include "Engine/lists/TableView.h"
#include "Engine/runtime/Director.h"
#include "Engine/scene/Layer.h"
#include "Framework/CGameTableLayer.h"
#include "Framework/CGameTableLayerCell.h"

using engine::Point;
using engine::ScrollDirection;
using engine::Size;

namespace {

class TestCell : public CGameTableLayerCell
{
public:
    explicit TestCell(const Point& center) : CGameTableLayerCell(center) {}
    Point Center() const { return m_cellCenter; }
};

// A list as the screens write them: reuse a cell when the table has one, else make one with the list's
// centre; every answer is recorded.
class TestList : public CGameTableLayer
{
public:
    // Follows the engine's ownership pattern: the new list is handed to the autorelease pool, so
    // it must be added to a parent or retained before the pool next drains.
    static TestList* create()
    {
        TestList* const list = new TestList();
        list->init();
        list->autorelease();
        return list;
    }

    // Only a cell made here raises the count in created, so comparing it with asked tells reuse
    // from new cells. A new cell is autoreleased, which leaves the table as its holder once it
    // takes the cell.
    engine::TableViewCell* tableCellAtIndex(engine::TableView& table, const unsigned int index) override
    {
        asked.push_back(index);
        engine::TableViewCell* cell = table.dequeueCell();
        if (cell == nullptr) {
            cell = new TestCell(m_cellCenter);
            cell->autorelease();
            ++created;
        }
        return cell;
    }

    engine::TableView* Table() const { return m_pTableView; }
    Point CellCenter() const { return m_cellCenter; }

    std::vector<unsigned int> asked;
    int created = 0;
};

// The rankings: rows of 293 x 50 in a 293 x 250 window at (14, 112).
const Point kRowsPosition{14.0f, 112.0f};
const Size kRowsView{293.0f, 250.0f};
const Size kRowSize{293.0f, 50.0f};

class GameTableLayerTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        m_pScene = engine::Scene::create();
        engine::Director::shared().runWithScene(m_pScene);
        m_pList = TestList::create();
        m_pScene->addChild(m_pList);
    }

    engine::Scene* m_pScene = nullptr;  // held by the director
    TestList* m_pList = nullptr;        // held by the scene
};

}  // namespace

TEST_F(GameTableLayerTest, BeforeCreateTheListAnswersOneEmptyCellAndReloadDoesNothing)
{
    // Stands in only as the argument the two questions need; it has no data source and is not the
    // list's own table.
    engine::TableView* const probe = engine::TableView::create(nullptr, kRowsView);
    EXPECT_EQ(m_pList->cellCount(*probe), 1u);
    EXPECT_FLOAT_EQ(m_pList->cellSize(*probe).width, 0.0f);
    EXPECT_FLOAT_EQ(m_pList->cellSize(*probe).height, 0.0f);
    EXPECT_FALSE(m_pList->m_bCellTouchEnable);
    // With no table yet, this must neither build one nor ask for a cell.
    m_pList->Reload();
    EXPECT_EQ(m_pList->childCount(), 0u);
    EXPECT_TRUE(m_pList->asked.empty());
}

TEST_F(GameTableLayerTest, CreateTableViewBuildsTheListOnceAndIgnoresLaterCalls)
{
    m_pList->CreateTableView(12, kRowsPosition, kRowsView, kRowSize, ScrollDirection::Vertical);
    engine::TableView* const table = m_pList->Table();
    ASSERT_NE(table, nullptr);
    ASSERT_EQ(m_pList->childCount(), 1u);
    EXPECT_EQ(m_pList->childAt(0), table);
    EXPECT_EQ(table->dataSource(), m_pList);
    EXPECT_EQ(table->tableDelegate(), m_pList);
    EXPECT_TRUE(m_pList->m_bCellTouchEnable);
    // Five rows of 50 fill the 250-point window; they were asked for in the creating call.
    EXPECT_EQ(m_pList->asked, (std::vector<unsigned int>{0, 1, 2, 3, 4}));

    // Creation turned this flag on; clearing it shows whether the second call runs any of the
    // setup again.
    m_pList->m_bCellTouchEnable = false;
    // Count, position, view size, cell size and direction all differ from the first call, so any
    // of them taken over would show in the checks below.
    m_pList->CreateTableView(3, Point(0, 0), Size(100, 100), Size(70, 80), ScrollDirection::Horizontal);
    EXPECT_EQ(m_pList->Table(), table);
    EXPECT_EQ(m_pList->childCount(), 1u);
    EXPECT_EQ(table->cellCount(), 12u);
    EXPECT_FLOAT_EQ(table->cellSize().height, 50.0f);
    EXPECT_FLOAT_EQ(table->position().x, 14.0f);
    EXPECT_FLOAT_EQ(table->viewSize().width, 293.0f);
    EXPECT_EQ(table->direction(), ScrollDirection::Vertical);
    EXPECT_FLOAT_EQ(m_pList->CellCenter().x, 146.5f);
    EXPECT_FALSE(m_pList->m_bCellTouchEnable);
}

TEST_F(GameTableLayerTest, EveryNewCellGetsHalfTheCellSizeAsItsCentre)
{
    m_pList->CreateTableView(3, kRowsPosition, kRowsView, kRowSize, ScrollDirection::Vertical);
    // Half of 293 x 50 is (146.5, 25). The list works this out in CreateTableView, before the
    // first cells are asked for, or they would be built with another centre.
    EXPECT_FLOAT_EQ(m_pList->CellCenter().x, 146.5f);
    EXPECT_FLOAT_EQ(m_pList->CellCenter().y, 25.0f);
    // Three rows take 150 of the 250 points, so all of them are in view.
    ASSERT_EQ(m_pList->Table()->cellsInView().size(), 3u);
    for (const engine::TableViewCell* const cell : m_pList->Table()->cellsInView()) {
        // The cast holds because TestList makes no other kind of cell.
        const Point center = static_cast<const TestCell*>(cell)->Center();
        EXPECT_FLOAT_EQ(center.x, 146.5f);
        EXPECT_FLOAT_EQ(center.y, 25.0f);
    }
}

TEST_F(GameTableLayerTest, VerticalListShowsCellZeroAtTopAndHorizontalAtLeft)
{
    struct Case
    {
        ScrollDirection direction;
        Size viewSize;
        Size cellSize;
        Point cell0;  // lower-left corner of cell 0 in the container
        Point cell1;
    };
    // Four cells: a vertical list stacks them top-down (cell 0 at y = 3 x 50), a horizontal one puts
    // them side by side from x = 0.
    const Case cases[] = {
        {ScrollDirection::Vertical, Size(293, 250), Size(293, 50), Point(0, 150), Point(0, 100)},
        {ScrollDirection::Horizontal, Size(260, 80), Size(70, 80), Point(0, 0), Point(70, 0)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.direction));
        TestList* const list = TestList::create();
        m_pScene->addChild(list);
        // Four rows of 50 fill only 200 of the 250 points in the vertical case, so the top
        // alignment is really tested. The four columns of 70 come to 280 and overrun their
        // 260-point window.
        list->CreateTableView(4, Point(30, 145), c.viewSize, c.cellSize, c.direction);
        engine::TableView* const table = list->Table();
        ASSERT_NE(table, nullptr);
        EXPECT_EQ(table->direction(), c.direction);
        const engine::TableViewCell* const cell0 = table->cellAtIndex(0);
        const engine::TableViewCell* const cell1 = table->cellAtIndex(1);
        ASSERT_NE(cell0, nullptr);
        ASSERT_NE(cell1, nullptr);
        EXPECT_FLOAT_EQ(cell0->position().x, c.cell0.x);
        EXPECT_FLOAT_EQ(cell0->position().y, c.cell0.y);
        EXPECT_FLOAT_EQ(cell1->position().x, c.cell1.x);
        EXPECT_FLOAT_EQ(cell1->position().y, c.cell1.y);
        // Cell 0 is in view, at the top (vertical) or the left edge (horizontal) of the window.
        const Point corner = cell0->convertToWorldSpace(Point(0, 0));
        if (c.direction == ScrollDirection::Vertical) {
            // The top edge of cell 0 must meet the top of the window: 145 + 250 = 395, so the
            // cell's lower corner lies at 345.
            EXPECT_FLOAT_EQ(corner.y + c.cellSize.height, 145.0f + c.viewSize.height);
        } else {
            EXPECT_FLOAT_EQ(corner.x, 30.0f);
        }
    }
}

TEST_F(GameTableLayerTest, ListOfNoEntriesAsksForNoCell)
{
    // Zero entries still create a table, but one without cells, unlike the single empty cell
    // answered before creation.
    m_pList->CreateTableView(0, kRowsPosition, kRowsView, kRowSize, ScrollDirection::Vertical);
    ASSERT_NE(m_pList->Table(), nullptr);
    EXPECT_TRUE(m_pList->Table()->cellsInView().empty());
    EXPECT_TRUE(m_pList->asked.empty());
}

TEST_F(GameTableLayerTest, ReloadAsksForTheVisibleCellsAgainAndReusesThem)
{
    m_pList->CreateTableView(8, kRowsPosition, kRowsView, kRowSize, ScrollDirection::Vertical);
    // Drops the indexes asked for during creation, so that the next check sees those of the reload
    // alone.
    m_pList->asked.clear();
    m_pList->Reload();
    EXPECT_EQ(m_pList->asked, (std::vector<unsigned int>{0, 1, 2, 3, 4}));
    // Five cells were made at creation and none since: the reload put the old ones back for reuse
    // before asking again.
    EXPECT_EQ(m_pList->created, 5);
    EXPECT_EQ(m_pList->Table()->cellCount(), 8u);
    // A few frames pass to show that the five visible cells stay in place after the reload.
    for (int frame = 0; frame < 3; ++frame) {
        engine::Director::shared().stepFrame(1.0f / 60);
    }
    EXPECT_EQ(m_pList->Table()->cellsInView().size(), 5u);
}

TEST_F(GameTableLayerTest, ListLeavingWithItsTableOutlivedLeavesNoDanglingDataSource)
{
    m_pList->CreateTableView(3, kRowsPosition, kRowsView, kRowSize, ScrollDirection::Vertical);
    engine::TableView* const table = m_pList->Table();
    // The extra reference lets the table outlive its list, the case in which a data source left
    // set would point at a destroyed object.
    table->retain();
    m_pList->removeFromParent();
    engine::Director::shared().stepFrame(1.0f / 60);  // the pool lets the list go
    EXPECT_EQ(table->dataSource(), nullptr);
    EXPECT_EQ(table->tableDelegate(), nullptr);
    // With the data source cleared, a reload must get by without calling the list, which no longer
    // exists.
    table->reloadData();
    table->release();
}
