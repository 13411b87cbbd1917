/*
 * Holds the booking chart's data and draws it as a scrolling grid. ChartData keeps the items as
 * rows, a map from each upper-cased item code to its row, the reservations by booking number, and,
 * for each row, that row's booking numbers sorted by arrival date. It drops any reservation whose
 * item has no row. ctlGridView is a QAbstractScrollArea that reads a ChartData through a const
 * reference. It paints a band of day headings, an item column and a body of reservation cells, and
 * its scroll-bar values are pixel offsets into the body. A mouse press starts a Drag that marks
 * days, moves a reservation or stretches one end of it. A release emits daysMarked,
 * reservationDropped or scopeLimitReached, and the view never changes the data itself. After
 * changing the data, the owner calls dataChanged, reservationsChanged or updateReservation so the
 * caches and the selection stay in step.
 */
#include "frmGridItemView.h"

#include "Captions.h"
#include "Colours.h"
#include "frmGridItemEntries.h"

#include <QApplication>
#include <QHelpEvent>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QScrollBar>
#include <QToolTip>
#include <algorithm>

namespace rvh {

namespace {

const QColor kWeekend(238, 240, 244);
const QColor kGridLine(214, 218, 224);
const QColor kHeading(246, 247, 249);
const QColor kToday(255, 244, 204);
// Translucent blue (alpha 90) for the rectangle of a drag.
const QColor kMarked(80, 140, 220, 90);

// Black or white, whichever reads better on the background.
QColor textOn(const QColor& background)
{
    // A weighted luminance in thousandths. For example, (40, 80, 160) gives 77160 / 1000 = 77,
    // which is not above 140, so the text is white. (200, 200, 200) gives 200, so the text is
    // black.
    const int luminance = (background.red() * 299 + background.green() * 587 + background.blue() * 114) / 1000;
    return luminance > 140 ? Qt::black : Qt::white;
}

}  // namespace

// ---- ChartData

void ChartData::setItems(std::vector<ChartItem> rows)
{
    // Row numbers change with the items, so the reservations are indexed again against the new
    // rows.
    items = std::move(rows);
    m_rowOf.clear();
    for (int i = 0; i < int(items.size()); ++i)
        m_rowOf.insert(items[size_t(i)].Code.toUpper(), i);
    // The reservations are copied out first, because setReservations clears the map they are
    // stored in.
    std::vector<ChartReservation> keep;
    keep.reserve(m_reservations.size());
    for (const auto& entry : m_reservations)
        keep.push_back(entry.second);
    setReservations(std::move(keep));
}

void ChartData::setReservations(std::vector<ChartReservation> rows)
{
    m_reservations.clear();
    // Gives every item row an empty list, so m_byRow always has the same size as items.
    m_byRow.assign(items.size(), {});
    m_reservations.reserve(rows.size());
    for (ChartReservation& r : rows) {
        // A reservation of an item the chart does not show is not kept.
        const int row = rowOf(r.ItemCode);
        if (row < 0)
            continue;
        const qint64 number = r.BookingNumber;
        // The reservation is stored first and its stored copy is then indexed. r has been moved
        // from by then, and index's comparator looks numbers up in the map.
        index(m_reservations.insert_or_assign(number, std::move(r)).first->second, row);
    }
}

void ChartData::index(const ChartReservation& r, int row)
{
    if (row < 0)
        return;
    std::vector<qint64>& list = m_byRow[size_t(row)];
    // A binary search on arrival date that finds each listed reservation through the map. A
    // reservation with the same arrival as others goes before them. For example, in arrivals [1,
    // 3, 3, 5] a new arrival of 3 is inserted at position 1.
    const auto at = std::lower_bound(list.begin(), list.end(), r.ArrivalDate, [this](qint64 n, const QDate& day) {
        return m_reservations.at(n).ArrivalDate < day;
    });
    list.insert(at, r.BookingNumber);
}

void ChartData::remove(qint64 bookingNumber)
{
    const auto found = m_reservations.find(bookingNumber);
    if (found == m_reservations.end())
        return;
    // The row comes from the stored item code, so the number is erased from the row it was indexed
    // under.
    if (const int row = rowOf(found->second.ItemCode); row >= 0) {
        std::vector<qint64>& list = m_byRow[size_t(row)];
        list.erase(std::remove(list.begin(), list.end(), bookingNumber), list.end());
    }
    m_reservations.erase(found);
}

void ChartData::put(const ChartReservation& row)
{
    // Removing first means a changed item or arrival date is sorted into its new place. A
    // reservation whose item has no row ends up removed and is not stored again.
    remove(row.BookingNumber);
    if (const int itemRow = rowOf(row.ItemCode); itemRow >= 0)
        index(m_reservations.insert_or_assign(row.BookingNumber, row).first->second, itemRow);
}

// Returns -1 when the code is not found in either spelling.
int ChartData::rowOf(const QString& itemCode) const
{
    // Codes are mostly stored in capitals already: only another spelling pays for the copy.
    if (const auto found = m_rowOf.constFind(itemCode); found != m_rowOf.constEnd())
        return *found;
    return m_rowOf.value(itemCode.toUpper(), -1);
}

const ChartReservation* ChartData::find(qint64 bookingNumber) const
{
    const auto found = m_reservations.find(bookingNumber);
    return found == m_reservations.end() ? nullptr : &found->second;
}

const std::vector<qint64>& ChartData::rowReservations(int row) const
{
    // An out-of-range row, such as the -1 from rowAt, gets a shared empty list.
    static const std::vector<qint64> none;
    return row >= 0 && row < int(m_byRow.size()) ? m_byRow[size_t(row)] : none;
}

// Returns the first reservation in arrival order, other than except and not cancelled, that
// overlaps start to end with both days included, or 0 if there is none. The tolerance narrows the
// test. For a reservation departing on the 10th and a start on the 10th, a tolerance of 0 counts
// it as taken, but a tolerance of 1 needs the departure on or after the 11th, so the row is free.
qint64 ChartData::takenBy(int row, const QDate& start, const QDate& end, qint64 except, int tolerance) const
{
    for (qint64 n : rowReservations(row)) {
        const ChartReservation& r = m_reservations.at(n);
        if (n == except || r.Status == kStatusCancelled)
            continue;
        if (r.ArrivalDate <= end.addDays(-tolerance) && r.DepartureDate >= start.addDays(tolerance))
            return n;
    }
    return 0;
}

// ---- ctlGridView

ctlGridView::ctlGridView(const ChartData& chartData, QWidget* parent) : QAbstractScrollArea(parent), m_data(chartData)
{
    setObjectName(QStringLiteral("grdItems"));
    setFocusPolicy(Qt::StrongFocus);
    viewport()->setMouseTracking(true);
    // Opaque painting is safe because paintArea fills every area white before drawing on it.
    viewport()->setAttribute(Qt::WA_OpaquePaintEvent);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
}

int ctlGridView::headerHeight() const
{
    // Room for four heading lines (day name, day number, month, year) plus 8 pixels.
    return fontMetrics().height() * 4 + 8;
}

int ctlGridView::rowsPerPage() const
{
    // Never less than one, so paging always moves at least one row.
    return std::max(1, (viewport()->height() - headerHeight()) / kRowHeight);
}

void ctlGridView::updateScrollBars()
{
    // Each scroll range is the content size minus the visible body and never below 0, so a chart
    // that fits does not scroll.
    const int bodyWidth = std::max(0, viewport()->width() - kItemWidth);
    const int bodyHeight = std::max(0, viewport()->height() - headerHeight());
    horizontalScrollBar()->setRange(0, std::max(0, m_data.days() * kDayWidth - bodyWidth));
    horizontalScrollBar()->setSingleStep(kDayWidth);
    horizontalScrollBar()->setPageStep(std::max(kDayWidth, bodyWidth));
    verticalScrollBar()->setRange(0, std::max(0, int(m_data.items.size()) * kRowHeight - bodyHeight));
    verticalScrollBar()->setSingleStep(kRowHeight);
    verticalScrollBar()->setPageStep(std::max(kRowHeight, bodyHeight));
}

void ctlGridView::dropTextCache()
{
    // The cell and item labels depend on both the data and the font. The day headings are kept,
    // because they depend only on the font.
    m_cellLabels.clear();
    m_itemLabels.clear();
}

void ctlGridView::changeEvent(QEvent* event)
{
    if (event->type() == QEvent::FontChange) {
        dropTextCache();
        // Only a font change drops the heading cache, since a day's heading text never changes.
        m_headings.clear();
    }
    QAbstractScrollArea::changeEvent(event);
}

const QStaticText& ctlGridView::cellLabel(const ChartReservation& r, int width) const
{
    // operator[] creates an entry on first use. The label is elided again only when the width
    // differs from the cached one. A text change is not noticed here, which is why dataChanged and
    // updateReservation erase entries.
    CellLabel& cached = m_cellLabels[r.BookingNumber];
    if (cached.width != width) {
        cached.width = width;
        const QString label = QString::number(r.BookingNumber) + QLatin1Char(' ') + r.ClientDescription;
        cached.text.setTextFormat(Qt::PlainText);
        cached.text.setText(fontMetrics().elidedText(label, Qt::ElideRight, width));
        cached.text.prepare(QTransform(), font());
    }
    return cached.text;
}

void ctlGridView::dataChanged()
{
    dropTextCache();
    // Pulls the current row back when the items shrink. It becomes -1 when there are none.
    if (m_currentRow >= int(m_data.items.size()))
        m_currentRow = int(m_data.items.size()) - 1;
    // A selected reservation that is no longer in the data is deselected, which also emits
    // selectionChanged(0).
    if (m_selected != 0 && !m_data.find(m_selected))
        select(0);
    updateScrollBars();
    viewport()->update();
}

void ctlGridView::reservationsChanged()
{
    // Checks only the selection: it keeps the label cache and does not repaint.
    if (m_selected != 0 && !m_data.find(m_selected))
        select(0);
}

void ctlGridView::updateReservation(const QRect& before, qint64 bookingNumber)
{
    // The old and new rectangles are repainted with a 2-pixel margin, which covers the 2-pixel
    // selection outline.
    m_cellLabels.erase(bookingNumber);
    viewport()->update(before.adjusted(-2, -2, 2, 2));
    viewport()->update(cellRect(bookingNumber).adjusted(-2, -2, 2, 2));
}

void ctlGridView::select(qint64 bookingNumber)
{
    if (bookingNumber == m_selected)
        return;
    // The old rectangle must be taken before m_selected changes. For 0 it is an empty QRect.
    const QRect before = cellRect(m_selected);
    m_selected = bookingNumber;
    if (const ChartReservation* r = m_data.find(bookingNumber))
        m_currentRow = m_data.rowOf(r->ItemCode);
    updateReservation(before, bookingNumber);
    // The item column is repainted because the current row's highlight may have moved.
    viewport()->update(0, 0, kItemWidth, viewport()->height());
    emit selectionChanged(bookingNumber);
}

void ctlGridView::setCurrentRow(int row)
{
    if (m_data.items.empty())
        return;
    // Clamped, so Up on the first row stays on row 0.
    m_currentRow = std::clamp(row, 0, int(m_data.items.size()) - 1);
    ensureRowVisible(m_currentRow);
    viewport()->update();
}

void ctlGridView::ensureRowVisible(int row)
{
    if (row < 0)
        return;
    // Scrolls by the least amount that shows the whole row: to its top when it is above the view,
    // or to its bottom when it is below.
    const int top = row * kRowHeight;
    const int bodyHeight = viewport()->height() - headerHeight();
    QScrollBar* bar = verticalScrollBar();
    if (top < bar->value())
        bar->setValue(top);
    else if (top + kRowHeight > bar->value() + bodyHeight)
        bar->setValue(top + kRowHeight - bodyHeight);
}

void ctlGridView::ensureDayVisible(const QDate& day)
{
    // Does the same for a day column horizontally.
    const int left = int(m_data.first.daysTo(day)) * kDayWidth;
    const int bodyWidth = viewport()->width() - kItemWidth;
    QScrollBar* bar = horizontalScrollBar();
    if (left < bar->value())
        bar->setValue(left);
    else if (left + kDayWidth > bar->value() + bodyWidth)
        bar->setValue(left + kDayWidth - bodyWidth);
}

QDate ctlGridView::firstDayInView() const
{
    // Integer division, so a day that is only partly scrolled off still counts as the first day in
    // view.
    return m_data.first.addDays(horizontalScrollBar()->value() / kDayWidth);
}

int ctlGridView::xOfDay(int dayIndex) const
{
    return kItemWidth + dayIndex * kDayWidth - horizontalScrollBar()->value();
}

int ctlGridView::yOfRow(int row) const
{
    return headerHeight() + row * kRowHeight - verticalScrollBar()->value();
}

int ctlGridView::rowAt(int y) const
{
    if (y < headerHeight())
        return -1;
    // Gives -1 for a point in the heading band or below the last row.
    const int row = (y - headerHeight() + verticalScrollBar()->value()) / kRowHeight;
    return row < int(m_data.items.size()) ? row : -1;
}

int ctlGridView::dayAt(int x) const
{
    const int offset = x - kItemWidth + horizontalScrollBar()->value();
    // Rounds down rather than toward zero, so points left of the body get negative days. An offset
    // of -1 gives -1, -kDayWidth gives -1, and -kDayWidth - 1 gives -2.
    return offset < 0 ? -1 - (-offset - 1) / kDayWidth : offset / kDayWidth;
}

QRect ctlGridView::cellRect(const ChartReservation& r) const
{
    const int row = m_data.rowOf(r.ItemCode);
    if (row < 0)
        return {};
    // The right edge is the start of the day after departure, so the departure day is covered.
    const int left = xOfDay(int(m_data.first.daysTo(r.ArrivalDate)));
    const int right = xOfDay(int(m_data.first.daysTo(r.DepartureDate)) + 1);
    // The cell is inset from the grid by 1 pixel on the left, 2 on the right, 2 at the top and 3
    // at the bottom.
    return QRect(QPoint(left + 1, yOfRow(row) + 2), QPoint(right - 2, yOfRow(row) + kRowHeight - 3));
}

QRect ctlGridView::cellRect(qint64 bookingNumber) const
{
    const ChartReservation* r = m_data.find(bookingNumber);
    return r ? cellRect(*r) : QRect();
}

QPoint ctlGridView::pointOf(int row, const QDate& day) const
{
    // Gives the centre of that row's cell for that day.
    return QPoint(xOfDay(int(m_data.first.daysTo(day))) + kDayWidth / 2, yOfRow(row) + kRowHeight / 2);
}

bool ctlGridView::shown(const ChartReservation& r) const
{
    // When no status filter is set, every status is shown.
    return !statusShown || statusShown(r.Status);
}

qint64 ctlGridView::reservationAt(const QPoint& p) const
{
    if (p.x() < kItemWidth)
        return 0;
    const int row = rowAt(p.y());
    // A point in no row gives row -1, and so an empty list to search.
    const QDate day = m_data.first.addDays(dayAt(p.x()));
    qint64 found = 0;
    for (qint64 n : m_data.rowReservations(row)) {
        const ChartReservation& r = *m_data.find(n);
        // Scanning goes on past a cancelled match. A live cell therefore wins over a cancelled
        // one, and failing that the last cancelled match is returned.
        if (shown(r) && r.ArrivalDate <= day && r.DepartureDate >= day && cellRect(r).contains(p)) {
            found = n;
            if (r.Status != kStatusCancelled)
                break;  // a live cell lies over a cancelled one
        }
    }
    return found;
}

void ctlGridView::resizeEvent(QResizeEvent* event)
{
    QAbstractScrollArea::resizeEvent(event);
    updateScrollBars();
}

void ctlGridView::scrollContentsBy(int, int)
{
    // The offsets are ignored. Every position is worked out from the scroll values, so the whole
    // viewport is repainted.
    viewport()->update();
}

// ---- painting

void ctlGridView::paintEvent(QPaintEvent* event)
{
    QPainter p(viewport());
    // A few changed cells are painted each on its own, not the rectangle around them all.
    const QRegion& region = event->region();
    // A region of more than 32 rectangles is painted as its bounding rectangle instead.
    if (region.rectCount() <= 32) {
        for (const QRect& area : region)
            paintArea(p, area);
    } else {
        paintArea(p, event->rect());
    }
}

void ctlGridView::paintArea(QPainter& p, const QRect& area)
{
    p.fillRect(area, Qt::white);
    const int days = m_data.days();
    const int rows = int(m_data.items.size());
    // Converts the area to the days it covers, clamped to the chart. An area lying only over the
    // item column can give lastDay below firstDay, which paintBody and paintHeadings treat as
    // nothing to draw.
    const int firstDay = std::max(0, dayAt(std::max(area.left(), kItemWidth)));
    const int lastDay = std::min(days - 1, dayAt(area.right()));
    const int firstRow = std::max(
        0, (std::max(area.top(), headerHeight()) - headerHeight() + verticalScrollBar()->value()) / kRowHeight);
    // With no items, lastRow is -1, so the row loops do not run.
    const int lastRow =
        std::min(rows - 1, (area.bottom() - headerHeight() + verticalScrollBar()->value()) / kRowHeight);

    p.save();
    // Body, headings and items are each clipped to their own band, so a cell or drag rectangle
    // scrolled under the headings or items is hidden.
    p.setClipRect(QRect(kItemWidth, headerHeight(), viewport()->width(), viewport()->height()).intersected(area));
    paintBody(p, firstRow, lastRow, firstDay, lastDay);
    paintDrag(p);
    p.restore();
    p.save();
    p.setClipRect(QRect(kItemWidth, 0, viewport()->width(), headerHeight()).intersected(area));
    paintHeadings(p, firstDay, lastDay);
    p.restore();
    p.save();
    p.setClipRect(QRect(0, headerHeight(), kItemWidth, viewport()->height()).intersected(area));
    paintItems(p, firstRow, lastRow);
    p.restore();
    // The corner above the items.
    const QRect corner(0, 0, kItemWidth, headerHeight());
    // The corner is drawn last, over anything that reached it.
    if (area.intersects(corner)) {
        p.fillRect(corner, kHeading);
        p.setPen(kGridLine);
        p.drawLine(corner.bottomLeft(), corner.bottomRight());
        p.drawLine(corner.topRight(), corner.bottomRight());
        p.setPen(Qt::darkGray);
        p.drawText(corner.adjusted(8, 0, -4, -4), Qt::AlignLeft | Qt::AlignBottom,
                   QStringLiteral("%1 items").arg(rows));
    }
}

void ctlGridView::paintHeadings(QPainter& p, int firstDay, int lastDay) const
{
    const int h = headerHeight();
    const int line = fontMetrics().height();
    QFont bold = font();
    bold.setBold(true);
    QFont small = font();
    small.setPointSizeF(small.pointSizeF() * 0.8);
    for (int d = firstDay; d <= lastDay; ++d) {
        const QDate day = m_data.first.addDays(d);
        const QRect r(xOfDay(d), 0, kDayWidth, h);
        // QDate numbers the days from Monday = 1, so 6 and 7 are Saturday and Sunday.
        const bool weekend = day.dayOfWeek() >= 6;
        p.fillRect(r, day == today ? kToday : weekend ? kWeekend : kHeading);
        p.fillRect(QRect(r.right(), r.top(), 1, r.height()), kGridLine);
        p.fillRect(QRect(r.left(), r.bottom(), r.width(), 1), kGridLine);
        // A month begins: a stronger line.
        if (day.day() == 1)
            p.fillRect(QRect(r.left() - 1, r.top(), 2, r.height()), QColor(Qt::darkGray));
        p.setPen(weekend ? QColor(150, 40, 40) : Qt::black);
        // Headings are cached by Julian day. An entry is filled when its first line is still
        // empty.
        std::array<QStaticText, 4>& lines = m_headings[day.toJulianDay()];
        if (lines[0].text().isEmpty()) {
            // QLocale::c() keeps the day and month names the same whatever the system locale is.
            // The day number is padded, so 7 shows as "07".
            const QString texts[] = {QLocale::c().dayName(day.dayOfWeek(), QLocale::ShortFormat),
                                     QStringLiteral("%1").arg(day.day(), 2, 10, QLatin1Char('0')),
                                     QLocale::c().monthName(day.month(), QLocale::ShortFormat),
                                     QString::number(day.year())};
            for (int i = 0; i < 4; ++i) {
                lines[size_t(i)].setTextFormat(Qt::PlainText);
                lines[size_t(i)].setText(texts[i]);
                lines[size_t(i)].prepare(QTransform(), i == 1 ? bold : i == 3 ? small : font());
            }
        }
        for (int i = 0; i < 4; ++i) {
            const QFont& lineFont = i == 1 ? bold : i == 3 ? small : font();
            p.setFont(lineFont);
            const QStaticText& text = lines[size_t(i)];
            const QSizeF size = text.size();
            // Each line is centred in the column. Line i is centred in a band starting at 4 + i ×
            // line height.
            p.drawStaticText(
                QPointF(r.left() + (kDayWidth - size.width()) / 2, 4 + i * line + (line - size.height()) / 2), text);
        }
    }
    // Restores the widget font for the painting that follows.
    p.setFont(font());
}

void ctlGridView::paintItems(QPainter& p, int firstRow, int lastRow) const
{
    QFont small = font();
    small.setPointSizeF(small.pointSizeF() * 0.8);
    small.setBold(true);
    QFont bold = font();
    bold.setBold(true);
    const QFontMetrics boldMetrics(bold);
    // The item label cache is rebuilt whenever the number of items changes.
    if (m_itemLabels.size() != m_data.items.size())
        m_itemLabels.assign(m_data.items.size(), {});
    for (int row = firstRow; row <= lastRow; ++row) {
        const ChartItem& item = m_data.items[size_t(row)];
        const QRect r(0, yOfRow(row), kItemWidth, kRowHeight);
        p.fillRect(r, row == m_currentRow ? QColor(220, 232, 250) : (row % 2 ? QColor(250, 250, 250) : Qt::white));
        if (item.Branch != 0)
            p.fillRect(QRect(r.left(), r.top(), 8, r.height()), toQColor(item.Branch));
        p.fillRect(QRect(r.left(), r.bottom(), r.width(), 1), kGridLine);
        p.fillRect(QRect(r.right(), r.top(), 1, r.height()), kGridLine);
        // Indicators at the right: contract end, reminders, service and licence.
        QStringList marks;
        if (item.ContractEnds.isValid())
            marks << QStringLiteral("C");
        if (item.ServiceDue)
            marks << QStringLiteral("S");
        if (item.LicenceExpired)
            marks << QStringLiteral("L");
        if (item.Reminder1Due)
            marks << QStringLiteral("1");
        if (item.Reminder2Due)
            marks << QStringLiteral("2");
        int right = r.right() - 3;
        p.setFont(small);
        // Badges are placed from the right, starting with the last mark, so they read in list
        // order from left to right. Each is 14 pixels wide, stepped by 16.
        for (qsizetype m = marks.size() - 1; m >= 0; --m) {
            const QRect badge(right - 14, r.top() + 5, 14, 14);
            p.setPen(Qt::NoPen);
            p.setBrush(QColor(210, 90, 40));
            p.drawEllipse(badge);
            p.setPen(Qt::white);
            p.drawText(badge, Qt::AlignCenter, marks[m]);
            right -= 16;
        }
        p.setBrush(Qt::NoBrush);
        p.setPen(item.Disposed ? Qt::gray : Qt::black);
        const int codeWidth = 56;
        // The description gets what is left after the 12-pixel margin, the 56-pixel code and a
        // 4-pixel gap. If the badges leave right at 200, the description gets 200 - 12 - 56 - 4 =
        // 128 pixels.
        const int descWidth = right - 12 - codeWidth - 4;
        ItemLabels& labels = m_itemLabels[size_t(row)];
        // Both labels are elided again only when the description width changes, for example when
        // the row gains or loses a badge.
        if (labels.descriptionWidth != descWidth) {
            labels.descriptionWidth = descWidth;
            labels.code.setTextFormat(Qt::PlainText);
            labels.code.setText(boldMetrics.elidedText(item.Code, Qt::ElideRight, codeWidth));
            labels.code.prepare(QTransform(), bold);
            labels.description.setTextFormat(Qt::PlainText);
            labels.description.setText(fontMetrics().elidedText(item.Description, Qt::ElideRight, descWidth));
            labels.description.prepare(QTransform(), font());
        }
        p.setFont(bold);
        p.drawStaticText(QPointF(12, r.top() + (r.height() - labels.code.size().height()) / 2), labels.code);
        p.setFont(font());
        p.drawStaticText(QPointF(12 + codeWidth + 4, r.top() + (r.height() - labels.description.size().height()) / 2),
                         labels.description);
    }
}

void ctlGridView::paintBody(QPainter& p, int firstRow, int lastRow, int firstDay, int lastDay) const
{
    if (firstDay > lastDay)
        return;
    const int top = yOfRow(firstRow);
    // Covers the rows whole, even where the area starts or ends partway through one.
    const int bottom = yOfRow(lastRow + 1);
    // Lines are filled rectangles: the fill is the engine's fastest path, a pen's line is not.
    const QColor monthLine(Qt::darkGray);
    for (int d = firstDay; d <= lastDay; ++d) {
        const QDate day = m_data.first.addDays(d);
        const QRect column(xOfDay(d), top, kDayWidth, bottom - top);
        if (day == today)
            p.fillRect(column, kToday);
        else if (day.dayOfWeek() >= 6)
            p.fillRect(column, kWeekend);
        // The first of a month gets a 2-pixel darker line at its left instead of the grid line at
        // its right.
        if (day.day() == 1)
            p.fillRect(QRect(column.left() - 1, top, 2, bottom - top), monthLine);
        else
            p.fillRect(QRect(column.right(), top, 1, bottom - top), kGridLine);
    }
    const int left = xOfDay(firstDay);
    const int right = xOfDay(lastDay + 1);
    for (int row = firstRow; row <= lastRow; ++row) {
        const int y = yOfRow(row) + kRowHeight - 1;
        if (row == m_currentRow)
            p.fillRect(QRect(left, yOfRow(row), right - left, kRowHeight), QColor(60, 120, 220, 28));
        // One pixel longer, so the row line meets the day line of the last column.
        p.fillRect(QRect(left, y, right - left + 1, 1), kGridLine);
    }
    const QDate firstShown = m_data.first.addDays(firstDay);
    const QDate lastShown = m_data.first.addDays(lastDay);
    // Each status's colours, worked out once a paint rather than once a cell.
    std::vector<std::pair<QString, CellColours>> colours;
    // A linear search is used, as there are few statuses. With no statusColour callback, cells are
    // light grey. The returned reference is used before the next call, because a later
    // emplace_back may move the vector's contents.
    const auto coloursOf = [&](const QString& status) -> const CellColours& {
        for (const auto& entry : colours)
            if (entry.first == status)
                return entry.second;
        const QColor fill = statusColour ? statusColour(status) : QColor(Qt::lightGray);
        colours.emplace_back(status, CellColours{fill, fill.darker(150), textOn(fill)});
        return colours.back().second;
    };
    for (int row = firstRow; row <= lastRow; ++row) {
        // Cancelled cells first, so that a live one over the same days stays readable.
        for (int pass = 0; pass < 2; ++pass)
            for (qint64 n : m_data.rowReservations(row)) {
                const ChartReservation& r = *m_data.find(n);
                // Pass 0 draws only cancelled cells and pass 1 draws only the rest. Reservations
                // the filter hides are skipped in both passes.
                if ((r.Status == kStatusCancelled) != (pass == 0) || !shown(r))
                    continue;
                // Skips cells that lie wholly outside the days being painted.
                if (r.DepartureDate < firstShown || r.ArrivalDate > lastShown)
                    continue;
                paintCell(p, r, cellRect(r), coloursOf(r.Status));
            }
    }
}

void ctlGridView::paintCell(QPainter& p, const ChartReservation& r, const QRect& rect, const CellColours& colours) const
{
    // A border with its corners left out reads as rounded, and paints without antialiasing.
    p.fillRect(rect.adjusted(1, 1, -1, -1), colours.fill);
    // Each border side is a 1-pixel rectangle that stops short of the corners.
    p.fillRect(QRect(rect.left() + 1, rect.top(), rect.width() - 2, 1), colours.border);
    p.fillRect(QRect(rect.left() + 1, rect.bottom(), rect.width() - 2, 1), colours.border);
    p.fillRect(QRect(rect.left(), rect.top() + 1, 1, rect.height() - 2), colours.border);
    p.fillRect(QRect(rect.right(), rect.top() + 1, 1, rect.height() - 2), colours.border);
    // Applicable kinds paint in list order, above the fill and below the text.
    for (const ChartCellKind& kind : chartCellKinds())
        if (kind.applies(r))
            kind.paint(p, rect, r);
    // The text starts where the cell is in view.
    QRect text = rect.intersected(QRect(kItemWidth, rect.top(), viewport()->width(), rect.height()));
    text.adjust(4, 0, -4, 0);
    // A cell that starts before the chart's first day leaves 8 more pixels for its left arrow.
    if (r.ArrivalDate < m_data.first)
        text.adjust(8, 0, 0, 0);
    p.setPen(colours.text);
    if (text.width() > 0) {
        const QStaticText& label = cellLabel(r, text.width());
        p.drawStaticText(QPointF(text.left(), text.top() + (text.height() - label.size().height()) / 2), label);
    }
    // A cell that continues beyond the days shown ends in an arrow.
    const auto arrow = [&](int x, int direction) {
        const int cy = rect.center().y();
        // A triangle 5 pixels deep and 10 pixels tall. A direction of -1 points it left.
        const QPoint tip[] = {QPoint(x, cy), QPoint(x - direction * 5, cy - 5), QPoint(x - direction * 5, cy + 5)};
        p.setBrush(colours.text);
        p.setPen(Qt::NoPen);
        p.drawPolygon(tip, 3);
        p.setBrush(Qt::NoBrush);
    };
    if (r.ArrivalDate < m_data.first)
        arrow(xOfDay(0) + 3, -1);
    // The right arrow sits at the end of the chart's last day.
    if (r.DepartureDate > m_data.last)
        arrow(xOfDay(m_data.days()) - 4, 1);
    if (r.BookingNumber == m_selected) {
        // Only the selection outline is antialiased; the hint is switched off again for the
        // painting that follows.
        p.setRenderHint(QPainter::Antialiasing, true);
        p.setPen(QPen(Qt::black, 2));
        p.drawRoundedRect(QRectF(rect).adjusted(1, 1, -1, -1), 3, 3);
        p.setRenderHint(QPainter::Antialiasing, false);
    }
}

QRect ctlGridView::dragRect() const
{
    // There is no rectangle until a drag has a target row and a start day.
    if (m_drag.targetRow < 0 || !m_drag.start.isValid())
        return {};
    const int left = xOfDay(int(m_data.first.daysTo(m_drag.start)));
    const int right = xOfDay(int(m_data.first.daysTo(m_drag.end)) + 1);
    const int top = yOfRow(m_drag.targetRow);
    return QRect(QPoint(left + 1, top + 2), QPoint(right - 2, top + kRowHeight - 3));
}

void ctlGridView::paintDrag(QPainter& p) const
{
    if (!m_drag.active)
        return;
    const QRect r = dragRect();
    p.setPen(QPen(Qt::black, 1, Qt::DashLine));
    p.setBrush(kMarked);
    p.drawRect(r);
    p.setBrush(Qt::NoBrush);
}

// ---- mouse and keys

bool ctlGridView::viewportEvent(QEvent* event)
{
    if (event->type() == QEvent::ToolTip) {
        // Reservations get their text from the tooltipFor callback. The item column gets a list of
        // the item's details. Anything else hides the tooltip.
        const auto* help = static_cast<QHelpEvent*>(event);
        QString tip;
        // reservationAt returns 0 left of the body, so the item branch is never reached for a
        // reservation.
        if (const qint64 n = reservationAt(help->pos()); n != 0 && tooltipFor)
            tip = tooltipFor(n);
        else if (help->pos().x() < kItemWidth && rowAt(help->pos().y()) >= 0) {
            const ChartItem& item = m_data.items[size_t(rowAt(help->pos().y()))];
            QStringList lines{item.Code + QStringLiteral(" - ") + item.Description};
            if (!item.Registration.isEmpty())
                lines << QStringLiteral("Registration : ") + item.Registration;
            if (!item.BranchName.isEmpty())
                lines << QStringLiteral("Branch : ") + item.BranchName;
            if (item.ContractEnds.isValid())
                lines << QStringLiteral("C : contract ends ") +
                             item.ContractEnds.toString(QStringLiteral("dd/MM/yyyy"));
            if (item.ServiceDue)
                lines << QStringLiteral("S : service due");
            if (item.LicenceExpired)
                lines << QStringLiteral("L : licence expired");
            if (item.Reminder1Due)
                lines << QStringLiteral("1 : first reminder due");
            if (item.Reminder2Due)
                lines << QStringLiteral("2 : second reminder due");
            if (item.Disposed)
                lines << QStringLiteral("Disposed");
            tip = lines.join(QLatin1Char('\n'));
        }
        if (tip.isEmpty())
            QToolTip::hideText();
        else
            QToolTip::showText(help->globalPos(), tip, viewport());
        // The tooltip event is always consumed here.
        return true;
    }
    return QAbstractScrollArea::viewportEvent(event);
}

void ctlGridView::mousePressEvent(QMouseEvent* event)
{
    setFocus();
    const QPoint pos = event->position().toPoint();
    const int row = rowAt(pos.y());
    // Each press starts from an empty drag, so a leftover drag from an earlier press cannot carry
    // over.
    m_drag = Drag{};
    if (row < 0)
        return;
    // The current row follows any press on a row, including a right-click.
    setCurrentRow(row);
    const qint64 n = reservationAt(pos);
    if (event->button() == Qt::RightButton) {
        if (n != 0) {
            select(n);
            // A right-click on a cell selects it and asks for the menu. A right-click on an empty
            // day does neither.
            emit contextMenuAt(n, event->globalPosition().toPoint());
        }
        return;
    }
    if (event->button() != Qt::LeftButton)
        return;
    m_drag.pressed = pos;
    m_drag.row = row;
    m_drag.pressDay = dayAt(pos.x());
    // A press in the item column records the press but leaves the mode as None, so moving the
    // mouse drags nothing.
    if (pos.x() < kItemWidth)
        return;
    // A press on an empty day clears the selection and starts marking from that single day.
    if (n == 0) {
        select(0);
        m_drag.mode = DragMode::Mark;
        m_drag.targetRow = row;
        m_drag.start = m_drag.end = m_data.first.addDays(m_drag.pressDay);
        return;
    }
    select(n);
    m_drag.bookingNumber = n;
    const QRect cell = cellRect(n);
    const ChartReservation& r = *m_data.find(n);
    // The last few pixels of an end in view stretch it.
    if (pos.x() >= cell.right() - 5 && r.DepartureDate <= m_data.last)
        m_drag.mode = DragMode::StretchEnd;
    else if (pos.x() <= cell.left() + 5 && r.ArrivalDate >= m_data.first)
        m_drag.mode = DragMode::StretchStart;
    else
        m_drag.mode = DragMode::Move;
    m_drag.targetRow = row;
    m_drag.start = r.ArrivalDate;
    m_drag.end = r.DepartureDate;
}

void ctlGridView::dragTo(const QPoint& pos)
{
    const QRect before = dragRect();
    // Clamped so a marked or stretched day never leaves the chart.
    const int day = std::clamp(dayAt(pos.x()), 0, std::max(0, m_data.days() - 1));
    const QDate date = m_data.first.addDays(day);
    switch (m_drag.mode) {
    case DragMode::Mark:
        // The marked range runs from the pressed day to the day under the pointer, in date order.
        m_drag.start = std::min(date, m_data.first.addDays(std::clamp(m_drag.pressDay, 0, m_data.days() - 1)));
        m_drag.end = std::max(date, m_data.first.addDays(std::clamp(m_drag.pressDay, 0, m_data.days() - 1)));
        break;
    case DragMode::Move: {
        const ChartReservation* moving = m_data.find(m_drag.bookingNumber);
        if (!moving)
            return;  // redrawn away by a refresh meanwhile
        const ChartReservation& r = *moving;
        // Uses the unclamped day, so a moved cell can go past the chart's edges. A press on day 10
        // with the pointer now on day 13 shifts both dates by 3 days.
        const int delta = dayAt(pos.x()) - m_drag.pressDay;
        m_drag.start = r.ArrivalDate.addDays(delta);
        m_drag.end = r.DepartureDate.addDays(delta);
        // The target row changes only while the pointer is over a row.
        if (const int row = rowAt(pos.y()); row >= 0)
            m_drag.targetRow = row;
        break;
    }
    case DragMode::StretchStart:
        // The start cannot pass the end, so the shortest stretch is one day.
        m_drag.start = std::min(date, m_drag.end);
        break;
    case DragMode::StretchEnd:
        m_drag.end = std::max(date, m_drag.start);
        break;
    case DragMode::None:
        return;
    }
    // Repaints both the old and new drag rectangles, with a margin for the dashed outline.
    viewport()->update(before.adjusted(-2, -2, 2, 2));
    viewport()->update(dragRect().adjusted(-2, -2, 2, 2));
}

void ctlGridView::mouseMoveEvent(QMouseEvent* event)
{
    const QPoint pos = event->position().toPoint();
    if (m_drag.mode == DragMode::None || !(event->buttons() & Qt::LeftButton)) {
        // The cursor tells where a drag would stretch.
        const qint64 n = reservationAt(pos);
        const QRect cell = cellRect(n);
        // cellRect(0) is an empty rectangle, so the n != 0 test comes first.
        const bool atEnd = n != 0 && (pos.x() >= cell.right() - 5 || pos.x() <= cell.left() + 5);
        viewport()->setCursor(atEnd ? Qt::SizeHorCursor : Qt::ArrowCursor);
        return;
    }
    // A move or stretch waits for the platform's drag distance, but marking starts at once.
    if (!m_drag.active && (pos - m_drag.pressed).manhattanLength() < QApplication::startDragDistance() &&
        m_drag.mode != DragMode::Mark)
        return;
    m_drag.active = true;
    dragTo(pos);
}

void ctlGridView::mouseReleaseEvent(QMouseEvent* event)
{
    // The drag is cleared before repainting so it is not drawn again.
    const Drag drag = m_drag;
    m_drag = Drag{};
    // A click only selects; days are marked by dragging across them (or double-clicking one).
    if (!drag.active)
        return;
    viewport()->update();
    const QPoint pos = event->position().toPoint();
    // The drag is restored just long enough to apply the release position, then read back and
    // cleared before daysMarked is emitted.
    if (drag.mode == DragMode::Mark) {
        Drag marked = drag;
        m_drag = marked;
        dragTo(pos);
        marked = m_drag;
        m_drag = Drag{};
        viewport()->update();
        emit daysMarked(marked.targetRow, marked.start, marked.end);
        return;
    }
    const int day = dayAt(pos.x());
    // Releasing outside the chart's days drops the change and emits scopeLimitReached instead.
    if (day < 0 || day >= m_data.days()) {
        emit scopeLimitReached();
        return;
    }
    m_drag = drag;
    dragTo(pos);
    const Drag dropped = m_drag;
    m_drag = Drag{};
    viewport()->update();
    const ChartReservation* moved = m_data.find(dropped.bookingNumber);
    if (!moved)
        return;  // redrawn away by a refresh during the drag
    const ChartReservation& r = *moved;
    // A drop back on the same row and dates emits nothing.
    if (dropped.targetRow == m_data.rowOf(r.ItemCode) && dropped.start == r.ArrivalDate &&
        dropped.end == r.DepartureDate)
        return;
    emit reservationDropped(dropped.bookingNumber, dropped.targetRow, dropped.start, dropped.end);
}

void ctlGridView::mouseDoubleClickEvent(QMouseEvent* event)
{
    m_drag = Drag{};
    const QPoint pos = event->position().toPoint();
    if (const qint64 n = reservationAt(pos); n != 0) {
        emit reservationActivated(n);
        return;
    }
    const int row = rowAt(pos.y());
    const int day = dayAt(pos.x());
    // A double-click on an empty day in the body marks just that day.
    if (row >= 0 && pos.x() >= kItemWidth && day >= 0 && day < m_data.days())
        emit daysMarked(row, m_data.first.addDays(day), m_data.first.addDays(day));
}

void ctlGridView::keyPressEvent(QKeyEvent* event)
{
    // With the keypad modifier, 4, 6, 8 and 2 act as the arrow keys. For example, keypad 8 acts as
    // Up.
    const bool keypad = event->modifiers() & Qt::KeypadModifier;
    int key = event->key();
    if (keypad) {
        switch (key) {
        case Qt::Key_4:
            key = Qt::Key_Left;
            break;
        case Qt::Key_6:
            key = Qt::Key_Right;
            break;
        case Qt::Key_8:
            key = Qt::Key_Up;
            break;
        case Qt::Key_2:
            key = Qt::Key_Down;
            break;
        default:
            break;
        }
    }
    switch (key) {
    case Qt::Key_Left:
        // Left and Right scroll the view by one day. Up, Down and the page keys move the current
        // row instead.
        horizontalScrollBar()->setValue(horizontalScrollBar()->value() - kDayWidth);
        break;
    case Qt::Key_Right:
        horizontalScrollBar()->setValue(horizontalScrollBar()->value() + kDayWidth);
        break;
    case Qt::Key_Up:
        setCurrentRow(m_currentRow - 1);
        break;
    case Qt::Key_Down:
        setCurrentRow(m_currentRow + 1);
        break;
    case Qt::Key_PageUp:
        setCurrentRow(m_currentRow - rowsPerPage());
        break;
    case Qt::Key_PageDown:
        setCurrentRow(m_currentRow + rowsPerPage());
        break;
    default:
        // Other keys go to the base class unaccepted, so the scroll area can still handle them.
        QAbstractScrollArea::keyPressEvent(event);
        return;
    }
    event->accept();
}

}  // namespace rvh
