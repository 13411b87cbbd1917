#pragma once

// The one place where the booking chart learns what a reservation's cell shows
// and what its context menu offers: a subsystem adds its cell kind or its menu
// entries to these lists and to nothing else.

#include "reservations/BookingChart.h"

#include <QKeySequence>
#include <QString>
#include <functional>
#include <vector>

class QPainter;
class QRect;

namespace rvh {

class Context;
class clsReservation;
class frmGridItem;

// A mark painted over the cells of the reservations it applies to.
struct ChartCellKind {
    QString name;
    std::function<bool(const ChartReservation&)> applies;
    std::function<void(QPainter&, const QRect&, const ChartReservation&)> paint;
};
const std::vector<ChartCellKind>& chartCellKinds();

// What a menu entry acts on: the selected reservation as stored now.
struct ChartCommand {
    Context& context;
    frmGridItem& chart;
    clsReservation& reservation;
};

struct ChartMenuEntry {
    QString objectName;
    QString caption;
    QString submenu;  // empty: on the menu itself
    QKeySequence shortcut;
    bool separatorBefore = false;
    // Null: always enabled, never checked.
    std::function<bool(ChartCommand&)> enabled;
    std::function<bool(ChartCommand&)> checked;
    std::function<void(ChartCommand&)> run;
};
// The reservation context menu, in order. Only entries whose subsystem exists are listed.
std::vector<ChartMenuEntry> chartMenuEntries(const Context& context);

// The current-details marker of a reservation of the group: its number and description.
QString chartGroupMarker(Context& context, qint64 groupNumber);

}  // namespace rvh
