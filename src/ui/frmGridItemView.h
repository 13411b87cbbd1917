#pragma once

#include "reservations/BookingChart.h"

#include <QAbstractScrollArea>
#include <QColor>
#include <QDate>
#include <QHash>
#include <QStaticText>
#include <array>
#include <functional>
#include <optional>
#include <unordered_map>
#include <vector>

namespace rvh {

// What the booking chart holds: its days, its item rows and the reservations
// loaded, with each row's reservations in the order of their first day.
class ChartData {
public:
    QDate first;
    QDate last;
    std::vector<ChartItem> items;

    void setItems(std::vector<ChartItem> rows);
    void setReservations(std::vector<ChartReservation> rows);
    // Drops the reservation's cell (wherever it was) and, with a row, draws it anew.
    void remove(qint64 bookingNumber);
    void put(const ChartReservation& row);

    int days() const { return first.isValid() && last.isValid() ? int(first.daysTo(last)) + 1 : 0; }
    int rowOf(const QString& itemCode) const;
    const ChartReservation* find(qint64 bookingNumber) const;
    const std::vector<qint64>& rowReservations(int row) const;
    size_t reservationCount() const { return m_reservations.size(); }
    // A live reservation on the row, other than the one named, holding a day within the
    // tolerance of the period (the overlap rule, on what the chart holds); 0 when none.
    qint64 takenBy(int row, const QDate& start, const QDate& end, qint64 except, int tolerance) const;

private:
    void index(const ChartReservation& row, int itemRow);

    QHash<QString, int> m_rowOf;  // item codes in upper case
    std::unordered_map<qint64, ChartReservation> m_reservations;
    std::vector<std::vector<qint64>> m_byRow;
};

// The chart's drawing surface: the item column, the day headings and one painted
// cell per reservation. Only the rows and days in view are painted; no widget is
// made per cell.
class ctlGridView : public QAbstractScrollArea {
    Q_OBJECT
public:
    ctlGridView(const ChartData& chartData, QWidget* parent = nullptr);

    // Set by the window: a status's colour, and whether its cells are shown.
    std::function<QColor(const QString& status)> statusColour;
    std::function<bool(const QString& status)> statusShown;
    std::function<QString(qint64 bookingNumber)> tooltipFor;
    // Today's column is marked.
    QDate today;

    // After the data changed: scroll ranges and a repaint.
    void dataChanged();
    // Repaints one reservation's cell area (old and new place).
    void updateReservation(const QRect& before, qint64 bookingNumber);
    // After reservations alone changed (the rows did not): drops a selection that is gone,
    // leaving the repainting to updateReservation.
    void reservationsChanged();

    qint64 selected() const { return m_selected; }
    void select(qint64 bookingNumber);
    int currentRow() const { return m_currentRow; }
    void setCurrentRow(int row);
    void ensureRowVisible(int row);
    void ensureDayVisible(const QDate& day);
    // The first day in view.
    QDate firstDayInView() const;
    int rowsPerPage() const;

    // Geometry in viewport coordinates.
    static constexpr int kItemWidth = 190;
    static constexpr int kRowHeight = 24;
    static constexpr int kDayWidth = 34;
    int headerHeight() const;
    QRect cellRect(const ChartReservation& r) const;
    QRect cellRect(qint64 bookingNumber) const;
    QPoint pointOf(int row, const QDate& day) const;  // the middle of that day's cell
    // The reservation shown under the point; 0 for none.
    qint64 reservationAt(const QPoint& p) const;

signals:
    void selectionChanged(qint64 bookingNumber);
    void reservationActivated(qint64 bookingNumber);
    void contextMenuAt(qint64 bookingNumber, const QPoint& globalPos);
    // Free days marked on a row with the mouse.
    void daysMarked(int row, const QDate& start, const QDate& end);
    // A cell dragged to a row and days (a move, or one end stretched).
    void reservationDropped(qint64 bookingNumber, int row, const QDate& start, const QDate& end);
    // A cell dragged past the first or last day shown.
    void scopeLimitReached();

protected:
    void paintEvent(QPaintEvent* event) override;
    void paintArea(QPainter& p, const QRect& area);
    void resizeEvent(QResizeEvent* event) override;
    void scrollContentsBy(int dx, int dy) override;
    bool viewportEvent(QEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    enum class DragMode { None, Mark, Move, StretchStart, StretchEnd };
    struct Drag {
        DragMode mode = DragMode::None;
        bool active = false;
        QPoint pressed;
        qint64 bookingNumber = 0;
        int row = -1;
        int pressDay = 0;  // day index pressed
        int targetRow = -1;
        QDate start;
        QDate end;
    };

    int rowAt(int y) const;  // -1 outside the rows
    int dayAt(int x) const;  // may be outside 0..days-1
    int xOfDay(int dayIndex) const;
    int yOfRow(int row) const;
    bool shown(const ChartReservation& r) const;
    void updateScrollBars();
    void paintHeadings(QPainter& p, int firstDay, int lastDay) const;
    void paintItems(QPainter& p, int firstRow, int lastRow) const;
    void paintBody(QPainter& p, int firstRow, int lastRow, int firstDay, int lastDay) const;
    struct CellColours {
        QColor fill;
        QColor border;
        QColor text;
    };
    void paintCell(QPainter& p, const ChartReservation& r, const QRect& rect, const CellColours& colours) const;
    void paintDrag(QPainter& p) const;
    // Text laid out once and drawn from the glyph cache on every later paint.
    const QStaticText& cellLabel(const ChartReservation& r, int width) const;
    void dropTextCache();
    void dragTo(const QPoint& pos);
    QRect dragRect() const;

    struct CellLabel {
        int width = -1;
        QStaticText text;
    };
    struct ItemLabels {
        int descriptionWidth = -1;
        QStaticText code;
        QStaticText description;
    };
    mutable std::unordered_map<qint64, CellLabel> m_cellLabels;                 // by booking number
    mutable std::unordered_map<qint64, std::array<QStaticText, 4>> m_headings;  // by Julian day
    mutable std::vector<ItemLabels> m_itemLabels;                               // by row

    const ChartData& m_data;
    qint64 m_selected = 0;
    int m_currentRow = -1;
    Drag m_drag;
};

}  // namespace rvh
