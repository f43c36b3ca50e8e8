/*
 * Shows a long list of equal-sized cells by keeping just those that overlap the view in the
 * container, and recycling the rest through a queue. reloadData() asks the data source for count
 * and size, lays out the content and fills the view; after that, every scroll or zoom arrives
 * through contentMoved() and refills it. Cells in view are kept in m_inView in index order and
 * owned by the container, while waiting cells hold a reference from m_reusable. Data source and
 * cell callbacks may re-enter the table, so m_filling guards the work and nested requests are
 * noted in m_refillAgain and m_reloadAgain, to be handled by the outer call.
 */
#include "Engine/lists/TableView.h"

#include <algorithm>
#include <cmath>

namespace engine {

TableView* TableView::create(TableViewDataSource* dataSource, const Size& viewSize)
{
    TableView* table = new TableView();
    if (!table->initWithViewSize(dataSource, viewSize)) {
        delete table;
        return nullptr;
    }
    table->autorelease();
    return table;
}

TableView::TableView()
{
    m_inView.reserve(16);
    m_reusable.reserve(16);
}

TableView::~TableView()
{
    // Waiting cells have no parent, and the queue's own reference has to be given back here. Cells
    // in view are the container's to release.
    for (TableViewCell* cell : m_reusable) {
        cell->release();
    }
}

bool TableView::initWithViewSize(TableViewDataSource* dataSource, const Size& viewSize)
{
    if (!ScrollView::initWithViewSize(viewSize)) {
        return false;
    }
    m_dataSource = dataSource;
    // The base version is called on purpose: the override may start a reload.
    ScrollView::setDirection(ScrollDirection::Vertical);
    return true;
}

void TableView::setDelegate(ScrollViewDelegate* delegate)
{
    ScrollView::setDelegate(delegate);
    // Null when the delegate is null or handles scrolling alone; scroll reports still reach it
    // then, but taps are not delivered.
    m_tableDelegate = dynamic_cast<TableViewDelegate*>(delegate);
}

void TableView::setDirection(const ScrollDirection direction)
{
    const bool wasHorizontal = isHorizontal();
    ScrollView::setDirection(direction);
    if (isHorizontal() != wasHorizontal) {
        // An offset along the old axis means nothing on the new one, so the next reload goes back
        // to the start of the list.
        m_showStart = true;
        if (m_loaded) {
            reloadData();
        }
    }
}

void TableView::setVerticalFillOrder(const VerticalFillOrder order)
{
    if (order == m_fillOrder) {
        return;
    }
    m_fillOrder = order;
    m_showStart = true;
    if (m_loaded) {
        reloadData();
    }
}

// ---------------------------------------------------------------- layout

Point TableView::cellOrigin(const unsigned int index) const
{
    const float i = static_cast<float>(index);
    if (isHorizontal()) {
        return {i * m_cellSize.width, 0.0f};
    }
    if (m_fillOrder == VerticalFillOrder::TopDown) {
        // Space runs upward, so the first cell gets the highest origin: of 10 cells 40 high, index
        // 0 sits at 360 and index 9 at 0. The index must be below m_cellCount, or the unsigned
        // subtraction wraps.
        return {0.0f, static_cast<float>(m_cellCount - index - 1) * m_cellSize.height};
    }
    return {0.0f, i * m_cellSize.height};
}

// Returns a half-open range, first included and end excluded, that never passes m_cellCount. It is
// empty when there are no cells or they have no length along the list.
TableView::IndexRange TableView::indicesInView() const
{
    const float length = isHorizontal() ? m_cellSize.width : m_cellSize.height;
    if (m_cellCount == 0 || !(length > 0.0f)) {
        return {};
    }
    // The view's span in the container's space, along the list.
    const float scale = zoomScale();
    const Point offset = contentOffset();
    const Size view = viewSize();
    double low = 0.0;
    double high = 0.0;
    if (isHorizontal()) {
        low = -offset.x / scale;
        high = (view.width - offset.x) / scale;
    } else {
        low = -offset.y / scale;
        high = (view.height - offset.y) / scale;
        if (m_fillOrder == VerticalFillOrder::TopDown) {
            // Measure from the top of the content instead.
            const double extent = static_cast<double>(m_cellCount) * length;
            // Example: 10 cells of 40 make 400; offset y -130 in a view 200 high at scale 1 gives
            // a span of 130 to 330 from the bottom, or 70 to 270 from the top. Floor of 70 / 40 is
            // 1 and ceil of 270 / 40 is 7, so cells 1 to 6 are in view.
            const double top = extent - low;
            low = extent - high;
            high = top;
        }
    }
    // Cell i spans [i, i + 1) lengths; it is in view when it overlaps the
    // span by more than an edge.
    const double count = static_cast<double>(m_cellCount);
    // Clamped while still a double, because converting a negative or too large value to unsigned
    // would be undefined.
    const double first = std::clamp(std::floor(low / length), 0.0, count);
    const double end = std::clamp(std::ceil(high / length), 0.0, count);
    // Happens when the span lies wholly before the first cell or after the last.
    if (first >= end) {
        return {};
    }
    return {static_cast<unsigned int>(first), static_cast<unsigned int>(end)};
}

unsigned int TableView::indexAtPoint(const Point& worldPoint) const
{
    // Going through the container's space takes care of both scroll offset and zoom, so the cell
    // size can be used unscaled below.
    const Point p = container()->convertToNodeSpace(worldPoint);
    const float along = isHorizontal() ? p.x : p.y;
    const float across = isHorizontal() ? p.y : p.x;
    const float length = isHorizontal() ? m_cellSize.width : m_cellSize.height;
    const float breadth = isHorizontal() ? m_cellSize.height : m_cellSize.width;
    const float extent = static_cast<float>(m_cellCount) * length;
    // An empty table also leaves here, since its extent is 0; the m_cellCount - 1 below therefore
    // cannot wrap.
    if (!(length > 0.0f) || along < 0.0f || along >= extent || across < 0.0f || across > breadth) {
        return TableViewCell::kNoIndex;
    }
    // The min guards against a division that rounds up to the count for a point just short of the
    // far edge.
    const auto slot = std::min(static_cast<unsigned int>(along / length), m_cellCount - 1);
    if (!isHorizontal() && m_fillOrder == VerticalFillOrder::TopDown) {
        // With 10 cells of 40, a point at y 370 falls in slot 9 from the bottom, which is index 0.
        return m_cellCount - 1 - slot;
    }
    return slot;
}

void TableView::layOutContent()
{
    const float extent = static_cast<float>(m_cellCount);
    if (isHorizontal()) {
        setScrollContentSize(Size(extent * m_cellSize.width, m_cellSize.height));
    } else {
        setScrollContentSize(Size(m_cellSize.width, extent * m_cellSize.height));
    }
}

// ---------------------------------------------------------------- cells

void TableView::reloadData()
{
    if (m_filling) {
        // Asked from inside a fill (a cell's hook or the data source): the
        // fill in progress reloads when it is done.
        m_reloadAgain = true;
        return;
    }
    const ScopedRetain keep(this);
    m_loaded = true;
    // Busy while the content is laid out: the moves below fill nothing, the
    // one fill at the end does.
    m_filling = true;
    // Existing cells are queued before the data source is asked for new ones, so it can dequeue
    // and refill them. A cell leaves m_inView first, so callbacks during its removal no longer
    // find it by index.
    while (!m_inView.empty()) {
        TableViewCell* cell = m_inView.back();
        m_inView.pop_back();
        sendToQueue(cell);
    }
    m_cellCount = m_dataSource != nullptr ? m_dataSource->cellCount(*this) : 0;
    const Size size = m_dataSource != nullptr ? m_dataSource->cellSize(*this) : Size();
    m_cellSize = Size(std::max(size.width, 0.0f), std::max(size.height, 0.0f));

    // Room for a full view plus the cells half in at each end, so that
    // scrolling never grows the lists.
    const float length = isHorizontal() ? m_cellSize.width : m_cellSize.height;
    const float span = isHorizontal() ? viewSize().width : viewSize().height;
    if (length > 0.0f) {
        const double perView = std::ceil(static_cast<double>(span) / length) + 2.0;
        // A view of 200 with cells of 40 gives 5 + 2 = 7 places, but a list of 3 cells needs no
        // more than 4. Taking the minimum before the cast also keeps very small cell lengths from
        // asking for a huge reserve.
        const auto room = static_cast<std::size_t>(std::min(perView, static_cast<double>(m_cellCount) + 1.0));
        m_inView.reserve(room);
        m_reusable.reserve(room);
    }

    layOutContent();
    if (m_showStart) {
        m_showStart = false;
        // For 400 of content in a view of 200, the top-down start is y -200, where cell 0 touches
        // the view's top, and the bottom-up start is 0, where it touches the bottom.
        const Point start = (isHorizontal() || m_fillOrder == VerticalFillOrder::BottomUp)
                                ? Point(0.0f, maxContentOffset().y)
                                : Point(0.0f, minContentOffset().y);
        setContentOffset(start, false);
    }
    // Has to be cleared before the call, or fillView() would merely note a refill and return.
    m_filling = false;
    fillView();
}

void TableView::contentMoved()
{
    // Until reloadData() has run there is no count or cell size to fill from, so early moves are
    // ignored.
    if (m_loaded) {
        fillView();
    }
}

void TableView::sendToQueue(TableViewCell* cell)
{
    // Taken before the removal, because the container may hold the last reference to the cell.
    cell->retain();
    m_reusable.push_back(cell);
    // Without cleanup: the cell exits and its callbacks pause until reuse.
    container()->removeChild(cell, false);
    cell->reset();
}

void TableView::fillView()
{
    if (m_filling) {
        // The content moved from inside a callback of the running fill; its loop starts over with
        // a fresh range.
        m_refillAgain = true;
        return;
    }
    const ScopedRetain keep(this);
    m_filling = true;
    do {
        m_refillAgain = false;
        const IndexRange range = indicesInView();
        // Runs backward so that erasing an entry does not shift those still to be visited. Cells
        // leave before new ones are requested: when the range goes from 1-6 to 2-7, cell 1 is
        // already waiting when index 7 is asked for.
        for (std::size_t i = m_inView.size(); i-- > 0;) {
            TableViewCell* cell = m_inView[i];
            if (cell->idx() < range.first || cell->idx() >= range.end) {
                m_inView.erase(m_inView.begin() + static_cast<std::ptrdiff_t>(i));
                sendToQueue(cell);
            }
        }
        // Stops as soon as a callback has moved the content or asked for a reload, since the range
        // is then out of date.
        for (unsigned int index = range.first; index < range.end && !m_refillAgain && !m_reloadAgain;
             ++index) {
            if (cellAtIndex(index) != nullptr || m_dataSource == nullptr) {
                continue;
            }
            TableViewCell* cell = m_dataSource->tableCellAtIndex(*this, index);
            if (cell == nullptr || cell->parent() == container()) {
                // Nothing, or a cell already in view: the place stays empty.
                continue;
            }
            // Leaving its old parent or the queue may drop the last other reference, so the cell
            // is held until the container has taken it.
            const ScopedRetain keepCell(cell);
            if (cell->parent() != nullptr) {
                cell->removeFromParent(false);
            }
            // A waiting cell handed out without dequeueCell() leaves the queue.
            if (const auto queued = std::find(m_reusable.begin(), m_reusable.end(), cell);
                queued != m_reusable.end()) {
                m_reusable.erase(queued);
                cell->release();
            }
            // Index and position are set before the cell is added, so it enters the container
            // already in place.
            cell->setIdx(index);
            cell->setPosition(cellOrigin(index));
            const auto at =
                std::upper_bound(m_inView.begin(), m_inView.end(), index,
                                 [](const unsigned int i, const TableViewCell* c) { return i < c->idx(); });
            // Entered in the list before addChild(), so that callbacks run by the add can find it
            // through cellAtIndex(). The list takes no reference of its own.
            m_inView.insert(at, cell);
            container()->addChild(cell);
        }
    } while (m_refillAgain && !m_reloadAgain);
    // Cleared before the pending reload, which would otherwise just be postponed again.
    m_filling = false;
    if (m_reloadAgain) {
        m_reloadAgain = false;
        reloadData();
    }
}

// Hands out the cell that has waited longest, or null when none waits, in which case the data
// source has to make one. A caller that wants to keep the cell without returning it must retain
// it.
TableViewCell* TableView::dequeueCell()
{
    if (m_reusable.empty()) {
        return nullptr;
    }
    TableViewCell* cell = m_reusable.front();
    m_reusable.erase(m_reusable.begin());
    // The queue's reference goes to the pool: the data source returns the
    // cell and the container takes its own.
    cell->autorelease();
    return cell;
}

TableViewCell* TableView::cellAtIndex(const unsigned int index) const
{
    for (TableViewCell* cell : m_inView) {
        if (cell->idx() == index) {
            return cell;
        }
    }
    return nullptr;
}

// ---------------------------------------------------------------- touch

void TableView::touchEnded(Touch& touch)
{
    // Tested before the base call, which ends the tracking and would make this test fail.
    if (!isTracking(touch)) {
        return;
    }
    const ScopedRetain keep(this);
    // Runs first so that the end location counts towards the travel and the content is at its
    // final offset when the cell is looked up.
    ScrollView::touchEnded(touch);
    if (touchTravel() >= kTapSlopPoints || !isPointInView(touch.location()) || m_tableDelegate == nullptr) {
        return;
    }
    // Null when the point misses the cells or its place was left empty; no tap is reported then.
    if (TableViewCell* cell = cellAtIndex(indexAtPoint(touch.location()))) {
        // The delegate may reload the table or remove the cell while it is still using it.
        const ScopedRetain keepCell(cell);
        m_tableDelegate->tableCellTouched(*this, *cell);
    }
}

}  // namespace engine
