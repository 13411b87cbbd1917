#include "BookingChart.h"

#include "Captions.h"
#include "Context.h"
#include "DataAccess.h"
#include "Errors.h"
#include "Reservation.h"
#include "Subhire.h"
#include "Users.h"
#include "fleet/Item.h"
#include "pricing/HirePrice.h"

#include <QHash>
#include <QSet>
#include <algorithm>
#include <optional>

namespace rvh {

namespace {

const QString kChartFields = QStringLiteral(
    "B.BookingNumber, B.ArrivalDate, B.DepartureDate, B.ClientDescription, B.ItemCode, "
    "B.Status, B.SubhireNum, B.InvoiceNum AS BookingsInvoiceNum, B.RANumber, B.ReplacedBy, B.GroupNumber, "
    "B.Invoiced AS BookingInvoiced, S.Invoiced AS SubhireInvoiced, S.InvoiceNum AS SubhiresInvoiceNum ");
const QString kChartSelect = QStringLiteral("SELECT ") + kChartFields;
const QString kChartColumns =
    kChartSelect + QStringLiteral("FROM Bookings B LEFT JOIN Subhires S ON B.SubhireNum = S.Number ");

// The items a user's chart shows: those on the grid that the user has not hidden.
const QString kShownItem = QStringLiteral(
    "I.ShowOnGrid = TRUE AND NOT EXISTS (SELECT H.VehicleCode FROM ItemsHiddenForUser H "
    "WHERE H.VehicleCode = I.Code AND H.UserID = ?)");

// The shown items' reservations holding a shown day. Read item by item from the departure
// onwards (the cross join keeps SQLite from starting at the dates), so that the cells come
// from their covering index and neither hidden items nor past hires are read.
const QString kShownItemsCells =
    QStringLiteral(
        "FROM (Item I CROSS JOIN Bookings B) LEFT JOIN Subhires S ON B.SubhireNum = S.Number "
        "WHERE B.ItemCode = I.Code AND B.DepartureDate >= ? AND B.ArrivalDate <= ? AND ") +
    kShownItem;

// A reservation is drawn when it holds any shown day: one that began before the
// first day and runs past the last is shown too. One range on the departure date, so
// that the engines read the departure index rather than every reservation ever made.
const QString kHoldsShownDays = QStringLiteral("(B.ArrivalDate <= ? AND B.DepartureDate >= ?)");

// A date column: SQLite hands dates over as "yyyy-MM-dd" text, read here digit by digit
// (parsing by format was a tenth of the chart's open); anything else as a field reads it.
QDate chartDate(const Field& f)
{
    const QVariant& v = f.value();
    if (v.typeId() == QMetaType::QString) {
        const QString& text = *static_cast<const QString*>(v.constData());
        const auto digits = [&](int from, int count) {
            int n = 0;
            for (int i = from; i < from + count; ++i) {
                const char16_t c = text[i].unicode();
                if (c < u'0' || c > u'9')
                    return -1;
                n = n * 10 + (c - u'0');
            }
            return n;
        };
        if (text.size() >= 10 && text[4] == u'-' && text[7] == u'-' && (text.size() == 10 || !text[10].isDigit())) {
            const QDate d(digits(0, 4), digits(5, 2), digits(8, 2));
            if (d.isValid())
                return d;
        }
    }
    return f.toDate();
}

// A flag column: the engines hand flags over as booleans or integers, read here at once;
// anything else (text) as a field reads it.
bool chartFlag(const Field& f)
{
    const QVariant& v = f.value();
    switch (v.typeId()) {
    case QMetaType::Bool:
    case QMetaType::Int:
    case QMetaType::LongLong:
        return !v.isNull() && v.toLongLong() != 0;
    default:
        return f.toBool();
    }
}

// The fields of kChartFields, the first of them at column `at`.
ChartReservation chartRow(const Recordset& rs, int at = 0)
{
    ChartReservation r;
    r.BookingNumber = rs.field(at).toLong();
    r.ArrivalDate = chartDate(rs.field(at + 1));
    r.DepartureDate = chartDate(rs.field(at + 2));
    r.ClientDescription = rs.field(at + 3).toString();
    r.ItemCode = rs.field(at + 4).toString();
    r.Status = rs.field(at + 5).toString();
    r.SubhireNum = rs.field(at + 6).toLong();
    r.BookingsInvoiceNum = rs.field(at + 7).toString();
    r.RANumber = rs.field(at + 8).toLong();
    r.ReplacedBy = rs.field(at + 9).toLong();
    r.GroupNumber = rs.field(at + 10).toLong();
    r.BookingInvoiced = chartFlag(rs.field(at + 11));
    r.SubhireInvoiced = chartFlag(rs.field(at + 12));
    r.SubhiresInvoiceNum = rs.field(at + 13).toString();
    // Rows stored with their dates the wrong way round (older data) still show and take the mouse.
    if (r.DepartureDate < r.ArrivalDate)
        std::swap(r.ArrivalDate, r.DepartureDate);
    return r;
}

std::vector<ChartReservation> chartRows(Recordset rs)
{
    std::vector<ChartReservation> rows;
    for (; !rs.eof(); rs.moveNext())
        rows.push_back(chartRow(rs));
    return rows;
}

struct OrderName {
    ChartItemOrder order;
    const char* name;
};
const OrderName kOrderNames[] = {
    {ChartItemOrder::Code, "Code"},
    {ChartItemOrder::InShop, "In Shop"},
    {ChartItemOrder::Available, "Available"},
    {ChartItemOrder::RatePerPerson, "Rate Per Person"},
    {ChartItemOrder::Registration, "Registration Number"},
};

}  // namespace

QString chartItemOrderName(ChartItemOrder order)
{
    for (const OrderName& o : kOrderNames)
        if (o.order == order)
            return QString::fromLatin1(o.name);
    return QStringLiteral("Code");
}

ChartItemOrder chartItemOrderFromName(const QString& name)
{
    for (const OrderName& o : kOrderNames)
        if (name.compare(QLatin1String(o.name), Qt::CaseInsensitive) == 0)
            return o.order;
    return ChartItemOrder::Code;
}

std::vector<ChartItem> LoadChartItems(Context& context, qint64 userId, ChartItemOrder order)
{
    Connection& connection = context.connection();
    const QDate today = context.clock().today();
    std::vector<ChartItem> items;
    {
        Recordset rs = connection.OpenRecordset(
            QStringLiteral(
                "SELECT I.Code, I.Description, I.Registration, I.Branch, I.Disposed, I.PricePerQty, "
                "I.UDFReminder1, I.UDFReminder2, V.CurrentKM, V.NextServiceKM, V.License, BR.Colour, BR.City, "
                "(SELECT MIN(C.DateEnd) FROM Contracts C INNER JOIN ContractItems CI ON CI.ContractID = C.Id "
                "WHERE CI.ItemCode = I.Code AND C.Cancelled = FALSE AND C.Completed = FALSE "
                "AND C.DateEnd >= ? AND C.DateEnd <= ?) "
                "FROM (Item I LEFT JOIN ItemDetailsVehicle V ON V.Code = I.Code) "
                "LEFT JOIN Branch BR ON BR.Colour = I.Branch "
                "WHERE ") +
                kShownItem + QStringLiteral(" ORDER BY I.Code"),
            {today, today.addMonths(1), userId});
        for (; !rs.eof(); rs.moveNext()) {
            ChartItem item;
            item.Code = rs.field(0).toString();
            item.Description = rs.field(1).toString();
            item.Registration = rs.field(2).toString();
            // Only a branch that exists gives the row its colour.
            item.Branch = rs.field(11).isNull() ? 0 : rs.field(11).toInt();
            item.BranchName = rs.field(12).toString();
            item.Disposed = rs.field(4).toBool();
            item.PricePerQty = rs.field(5).toMoney();
            const auto due = [&](int column) {
                return !rs.field(column).isNull() && rs.field(column).toDate() <= today;
            };
            item.Reminder1Due = due(6);
            item.Reminder2Due = due(7);
            const int nextService = rs.field(9).toInt();
            item.ServiceDue = nextService > 0 && rs.field(8).toInt() >= nextService;
            item.LicenceExpired = !rs.field(10).isNull() && rs.field(10).toDate() < today;
            if (!rs.field(13).isNull())
                item.ContractEnds = rs.field(13).toDate();
            items.push_back(std::move(item));
        }
    }
    if (order == ChartItemOrder::InShop || order == ChartItemOrder::Available) {
        QSet<QString> onRent;
        QSet<QString> booked;
        Recordset rs = connection.OpenRecordset(
            QStringLiteral("SELECT ItemCode, Status FROM Bookings WHERE ArrivalDate <= ? AND DepartureDate >= ? "
                           "AND Status <> ?"),
            {today, today, QString(kStatusCancelled)});
        for (; !rs.eof(); rs.moveNext()) {
            const QString code = rs.field(0).toString().toUpper();
            booked.insert(code);
            if (rs.field(1).toString() == kStatusOnRent)
                onRent.insert(code);
        }
        for (ChartItem& item : items) {
            item.OnRentToday = onRent.contains(item.Code.toUpper());
            item.BookedToday = booked.contains(item.Code.toUpper());
        }
    }
    const auto byCode = [](const ChartItem& a, const ChartItem& b) {
        return a.Code.compare(b.Code, Qt::CaseInsensitive) < 0;
    };
    switch (order) {
    case ChartItemOrder::Code:
        std::stable_sort(items.begin(), items.end(), byCode);
        break;
    case ChartItemOrder::InShop:
        // Items in the shop today first.
        std::stable_sort(items.begin(), items.end(),
                         [](const ChartItem& a, const ChartItem& b) { return !a.OnRentToday && b.OnRentToday; });
        break;
    case ChartItemOrder::Available:
        std::stable_sort(items.begin(), items.end(),
                         [](const ChartItem& a, const ChartItem& b) { return !a.BookedToday && b.BookedToday; });
        break;
    case ChartItemOrder::RatePerPerson:
        std::stable_sort(items.begin(), items.end(),
                         [](const ChartItem& a, const ChartItem& b) { return a.PricePerQty < b.PricePerQty; });
        break;
    case ChartItemOrder::Registration:
        std::stable_sort(items.begin(), items.end(), [](const ChartItem& a, const ChartItem& b) {
            return a.Registration.compare(b.Registration, Qt::CaseInsensitive) < 0;
        });
        break;
    }
    return items;
}

bool BranchesExist(Connection& connection)
{
    return !connection.OpenRecordset(QStringLiteral("SELECT TOP 1 ID FROM Branch")).eof();
}

int FleetItemCount(Connection& connection)
{
    return connection.OpenRecordset(QStringLiteral("SELECT COUNT(Code) FROM Item")).field(0).toInt();
}

std::vector<ChartReservation> LoadChartReservations(Connection& connection, const QDate& first, const QDate& last,
                                                    qint64 userId)
{
    // Not counted first: a count is a second pass over the same rows on either engine
    // (a window count on the server costs more still), and painted cells need nothing
    // prepared ahead; the cells are indexed once the rows are in (ChartData).
    std::vector<ChartReservation> rows =
        chartRows(connection.OpenRecordset(kChartSelect + kShownItemsCells, {first, last, userId}));
    // Sorted here: the engine hands them over item by item.
    std::sort(rows.begin(), rows.end(),
              [](const ChartReservation& a, const ChartReservation& b) { return a.BookingNumber < b.BookingNumber; });
    return rows;
}

bool LoadChartReservation(Connection& connection, qint64 bookingNumber, ChartReservation& out)
{
    Recordset rs =
        connection.OpenRecordset(kChartColumns + QStringLiteral("WHERE B.BookingNumber = ?"), {bookingNumber});
    if (rs.eof())
        return false;
    out = chartRow(rs);
    return true;
}

qint64 LastUpdateLogId(Connection& connection)
{
    return connection.OpenRecordset(QStringLiteral("SELECT MAX(ID) FROM UpdateLog")).field(0).toLong();
}

ChartChanges ReadChartChanges(Connection& connection, qint64 afterId, const QDate& first, const QDate& last)
{
    ChartChanges changes;
    changes.LastId = afterId;
    // One exchange: each new log row with its reservation as it is now, when that holds a
    // shown day. The statement sees the log and the reservations at one moment, so a
    // reservation logged after it waits for the next poll.
    Recordset rs = connection.OpenRecordset(
        QStringLiteral("SELECT U.ID, U.ResNum, ") + kChartFields +
            QStringLiteral("FROM (UpdateLog U LEFT JOIN Bookings B ON B.BookingNumber = U.ResNum AND ") +
            kHoldsShownDays +
            QStringLiteral(") LEFT JOIN Subhires S ON B.SubhireNum = S.Number WHERE U.ID > ? ORDER BY U.ID"),
        {last, first, afterId});
    QSet<qint64> seen;
    for (; !rs.eof(); rs.moveNext()) {
        changes.LastId = rs.field(0).toLong();
        const qint64 number = rs.field(1).toLong();
        if (seen.contains(number))
            continue;
        seen.insert(number);
        changes.Changed.push_back(number);
        if (!rs.field(2).isNull())
            changes.Rows.push_back(chartRow(rs, 2));
    }
    std::sort(changes.Rows.begin(), changes.Rows.end(),
              [](const ChartReservation& a, const ChartReservation& b) { return a.BookingNumber < b.BookingNumber; });
    return changes;
}

MoveOutcome MoveReservation(Context& context, const ReservationMove& move)
{
    const clsCaptions& captions = context.captions();
    const auto refuseMissing = [&] {
        throw Refusal(captions.ReservationCaption() + QStringLiteral(" not found. Invalid number entered or ") +
                      captions.ReservationCaption() + QStringLiteral(" out of date."));
    };
    clsReservation planned(context);
    if (!planned.LoadFromId(move.BookingNumber))
        refuseMissing();
    planned.ItemCode = move.ItemCode;
    planned.ArrivalDate = move.ArrivalDate;
    planned.DepartureDate = move.DepartureDate;
    // The save waits on the item it moves to; the number series is not drawn from.
    const Turns turns = planned.SaveTurns();

    return runInTransaction(context.connection(), turns, [&] {
        clsReservation r(context);
        if (!r.LoadFromId(move.BookingNumber))
            refuseMissing();
        if (r.ItemCode.compare(move.ItemCode, Qt::CaseInsensitive) != 0) {
            clsItem item(context);
            item.LoadFromId(move.ItemCode);
            if (item.Code.isEmpty())
                throw Refusal(captions.ItemCaption() + QStringLiteral(" ") + move.ItemCode +
                              QStringLiteral(" does not exist."));
            if (item.Disposed)
                throw Refusal(QStringLiteral("The vehicle has been disposed and can not accept a new booking."));
        }
        r.ItemCode = move.ItemCode;
        r.ArrivalDate = move.ArrivalDate;
        r.DepartureDate = move.DepartureDate;
        r.DurationCharged =
            HireDays(r.ArrivalDate, r.ArrivalTime, r.DepartureDate, r.DepartureTime, context.gGracePeriod);
        if (r.Status() != kStatusCancelled) {
            if (const qint64 other = r.CheckOverlap(); other != 0)
                return MoveOutcome{false, other};
        }
        r.Save(-1);
        // The unit hired in covers the same days on the same row, or the move does not happen.
        if (clsSubhire subhire(context); r.SubhireNum != 0 && subhire.LoadFromId(r.SubhireNum)) {
            subhire.FollowReservation(r);
            subhire.Save();
        }
        return MoveOutcome{true, 0};
    });
}

}  // namespace rvh
