#include "ChangeOver.h"

#include "Context.h"
#include "DataAccess.h"
#include "Errors.h"
#include "Reservation.h"
#include "ReservationPrice.h"
#include "Users.h"

#include <algorithm>

namespace rvh {

namespace {

// Charges one part of the hire for its share of the hire's days at the daily fee the
// hire was taken at, and for its own distance. The one-day minimum belongs to the whole
// hire: only the first part of a hire of no days at all is charged one. A price not made
// of a daily fee stays whole on the first part.
void chargeForItsDays(Context& context, clsReservation& part, int days, bool first, int wholeDays)
{
    if (part.ARRental.isZero()) {
        part.DurationCharged = days;
        if (!first)
            part.ItemPrice = Money();
        return;
    }
    clsReservationPrice price(context, part);
    price.Price().MinimumDays = first && wholeDays == 0 ? 1 : 0;
    price.Price().SetDaysCharged(QString::number(days));
    price.Price().RecalculateKilometres();
    price.Store();
}

}  // namespace

std::vector<clsItemMinimal> ChangeOverCandidates(Context& context, const clsReservation& reservation,
                                                 const QDate& changeOverDate, const QTime& changeOverTime,
                                                 ChangeOverView view)
{
    QString filter = QStringLiteral("Disposed = FALSE AND SubhireItem = FALSE AND Code NOT LIKE ?");
    QVariantList params{reservation.ItemCode};
    if (view == ChangeOverView::AvailableItems) {
        // Busy: a live reservation still out at the change-over moment, or starting
        // before the reservation's end. One that ends on the change-over day is out
        // only while its end time is later than the change-over time.
        filter += QStringLiteral(
            " AND NOT EXISTS (SELECT B.BookingNumber FROM Bookings B WHERE B.ItemCode = Item.Code "
            "AND B.ArrivalDate < ? AND (B.DepartureDate > ? OR (B.DepartureDate = ? AND B.DepartureTime > ?)) "
            "AND B.Status <> 'C')");
        params << reservation.DepartureDate << changeOverDate << changeOverDate << changeOverTime;
    }
    return clsItemMinimal::Load(context, filter, QStringLiteral("Code"), params);
}

qint64 ChangeOver(Context& context, const ChangeOverRequest& request)
{
    Connection& connection = context.connection();
    const clsCaptions& captions = context.captions();
    return runInTransaction(connection, clsReservation::NewReservationTurns(request.ReplacementItem), [&] {
        clsReservation replaced(context);
        if (!replaced.LoadFromId(request.BookingNumber))
            throw Error(QStringLiteral("There is no %1 %2.")
                            .arg(captions.ReservationCaption().toLower())
                            .arg(request.BookingNumber));
        // A second change-over would lose the link that cancelling the first replacement undoes.
        if (replaced.ReplacedBy != 0)
            throw Refusal(QStringLiteral("The selected reservation cannot be changed over as it was "
                                         "replaced by another reservation."),
                          kAppTitle, Interaction::Icon::Information);
        if (replaced.KMOut > request.KMIn)
            throw Refusal(QStringLiteral("The ") + captions.OdometerUnit() + QStringLiteral(" Out of the ") +
                          captions.ItemCaption() + QStringLiteral(" is ") + QString::number(replaced.KMOut) +
                          QStringLiteral(". It cannot be greater than the ") + captions.OdometerUnit() +
                          QStringLiteral(" In."));
        clsItem item(context);
        item.LoadFromId(request.ReplacementItem);
        if (item.Code.isEmpty())
            throw Error(
                QStringLiteral("There is no %1 '%2'.").arg(captions.ItemCaption().toLower(), request.ReplacementItem));

        // The two parts share the days the whole hire is charged for. An invoiced hire
        // has billed them all on the first part.
        const int wholeDays = std::max(0, replaced.DurationCharged);
        const HireDaysSplit days = replaced.Invoiced
                                       ? HireDaysSplit{wholeDays, 0}
                                       : SplitHireDays(replaced.ArrivalDate, replaced.ArrivalTime,
                                                       request.ChangeOverDate, request.ChangeOverTime, wholeDays);

        clsReservation replacement = replaced;
        replacement.ItemCode = item.Code;
        replacement.ArrivalDate = request.ChangeOverDate;
        replacement.ArrivalTime = request.ChangeOverTime;
        replacement.StaffCode = QString::number(context.gUser ? context.gUser->UserId : 0);
        replacement.KMOut = item.Details().CurrentKM;
        // Nothing has been driven on the new item yet.
        replacement.KMIn = 0;
        replacement.CommissionType = item.CommissionType;
        replacement.FixedCommAmount = item.CommCalcAmount;
        replacement.FixedCommPerc = item.CommCalcPerc;
        // The other charges stay on the reservation that took them, so that nothing is
        // billed twice; only the insurance per day goes on, at the new item's rate.
        const QString insurance = replaced.Item().RateInsurance;
        const bool insured = !insurance.isEmpty() && replaced.AddCosts().FindAddCostWithCode(insurance);
        replacement.AddCosts().Clear();
        if (insured && !item.RateInsurance.isEmpty())
            replacement.AddCosts().Add(item.RateInsurance, 0);
        if (replacement.Invoiced) {
            replacement.DurationCharged = 0;
            replacement.ItemPrice = Money();
        } else {
            chargeForItsDays(context, replacement, days.After, false, wholeDays);
        }
        replacement.Save(0);

        replaced.DepartureDate = request.ChangeOverDate;
        replaced.DepartureTime = request.ChangeOverTime;
        replaced.KMIn = request.KMIn;
        // An invoiced hire keeps what it billed.
        if (!replaced.Invoiced)
            chargeForItsDays(context, replaced, days.Before, true, wholeDays);
        replaced.ReplacedBy = replacement.BookingNumber;
        // The item came back: its hire is termed and can be billed like any other.
        if (replaced.Status() == kStatusOnRent)
            replaced.setStatus(kStatusTermed);
        replaced.Save(-1);

        connection.ExecuteSql(
            QStringLiteral("INSERT INTO ChangeOvers (ResNum, ReplacementResNum, DateOfChangeOver) VALUES (?, ?, ?)"),
            {replaced.BookingNumber, replacement.BookingNumber, request.ChangeOverDate});
        // Odometers only go forward.
        connection.ExecuteSql(QStringLiteral("UPDATE ItemDetailsVehicle SET CurrentKM = ? WHERE Code LIKE ? AND "
                                             "(CurrentKM < ? OR CurrentKM IS NULL)"),
                              {request.KMIn, replaced.ItemCode, request.KMIn});
        return replacement.BookingNumber;
    });
}

}  // namespace rvh
