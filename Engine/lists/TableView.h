#pragma once

#include <vector>

#include "Engine/lists/ScrollView.h"
#include "Engine/lists/TableViewCell.h"

namespace engine {

class TableView;

// Answers a table's questions. The table asks for the count and the one
// cell size at each reloadData(), and for a cell whenever an index comes
// into view; the answer is a cell from dequeueCell() or a new autoreleased
// one (null leaves the place empty).
class TableViewDataSource
{
public:
    virtual ~TableViewDataSource() = default;
    virtual unsigned int cellCount(TableView& table) = 0;
    virtual Size cellSize(TableView& table) = 0;
    virtual TableViewCell* tableCellAtIndex(TableView& table, unsigned int index) = 0;
};

// Told of taps on cells, besides the scroll view's reports.
class TableViewDelegate : public ScrollViewDelegate
{
public:
    virtual void tableCellTouched(TableView& /*table*/, TableViewCell& /*cell*/) {}
};

// Where cell 0 of a vertical table stands.
enum class VerticalFillOrder
{
    TopDown,
    BottomUp
};

// A scroll view that lists equal cells along one axis and keeps only the
// cells in view.
//
// Layout: a horizontal table puts cell i at x = i * width (cell 0 at the
// left); any other direction lays the cells out vertically, cell 0 at the
// top (TopDown, the default) or at the bottom (BottomUp). A cell's position
// is its lower-left corner in the container; the scroll content is exactly
// the cells' extent.
//
// In view: the container holds exactly the cells that overlap the view by
// more than an edge. A cell that scrolls out leaves the container without
// cleanup (it exits, so its callbacks and actions pause), loses its index
// and joins the reuse queue; dequeueCell() hands the longest-waiting one
// back out.
//
// reloadData() sends every cell in view to the queue, asks the data source
// for the count and the cell size again, and asks for every cell in view.
// The first load, and the first after a change of direction or fill order,
// shows the start of the list (cell 0 at the top or at the left); later
// loads keep the offset, clamped to the new content.
//
// Taps: a touch the view claimed whose end lies inside the view and which
// never went 10 points or more from where it began reports the cell under
// its end point to the delegate. The table registers at priority 0 and does
// not swallow, so buttons and menus (priority -1, swallowing) inside a cell
// take their touches first and the table never hears of them.
class TableView : public ScrollView
{
public:
    static constexpr float kTapSlopPoints = 10.0f;

    // Borrowed: the data source outlives the table or is cleared first.
    static TableView* create(TableViewDataSource* dataSource, const Size& viewSize);  // autoreleased, or null

    TableView();
    ~TableView() override;
    bool initWithViewSize(TableViewDataSource* dataSource, const Size& viewSize);
    const char* kindName() const override { return "TableView"; }

    TableViewDataSource* dataSource() const { return m_dataSource; }
    void setDataSource(TableViewDataSource* dataSource) { m_dataSource = dataSource; }
    // Accepts any scroll view delegate; taps reach it when it is also a
    // table view delegate.
    void setDelegate(ScrollViewDelegate* delegate) override;
    TableViewDelegate* tableDelegate() const { return m_tableDelegate; }

    void setDirection(ScrollDirection direction) override;
    VerticalFillOrder verticalFillOrder() const { return m_fillOrder; }
    void setVerticalFillOrder(VerticalFillOrder order);

    void reloadData();
    // A cell waiting for reuse, autoreleased, or null.
    TableViewCell* dequeueCell();
    std::size_t reusableCellCount() const { return m_reusable.size(); }

    // The cell in view at that index, or null.
    TableViewCell* cellAtIndex(unsigned int index) const;
    // The cells in view, in index order.
    const std::vector<TableViewCell*>& cellsInView() const { return m_inView; }
    // The index whose place lies under the world point, or kNoIndex.
    unsigned int indexAtPoint(const Point& worldPoint) const;
    // As the data source answered at the last reloadData().
    unsigned int cellCount() const { return m_cellCount; }
    Size cellSize() const { return m_cellSize; }

    void touchEnded(Touch& touch) override;

protected:
    void contentMoved() override;

private:
    struct IndexRange
    {
        unsigned int first = 0;
        unsigned int end = 0;  // one past the last
    };

    bool isHorizontal() const { return direction() == ScrollDirection::Horizontal; }
    Point cellOrigin(unsigned int index) const;
    IndexRange indicesInView() const;
    void layOutContent();
    void fillView();
    void sendToQueue(TableViewCell* cell);

    TableViewDataSource* m_dataSource = nullptr;   // borrowed
    TableViewDelegate* m_tableDelegate = nullptr;  // borrowed, same object as the base's delegate
    VerticalFillOrder m_fillOrder = VerticalFillOrder::TopDown;
    unsigned int m_cellCount = 0;
    Size m_cellSize;
    bool m_loaded = false;
    bool m_showStart = true;  // the next load shows cell 0
    bool m_filling = false;
    bool m_refillAgain = false;
    bool m_reloadAgain = false;
    std::vector<TableViewCell*> m_inView;    // borrowed: the container holds them
    std::vector<TableViewCell*> m_reusable;  // retained; oldest first
};

}  // namespace engine
