/*
 * Changes a reservation's status with the checks and questions each target needs, then saves the
 * change and posts an invoice. ChangeReservationStatus works on a copy. The Termed and Paid
 * checks, the early-start, odometer and deposit questions for On Rent, and the refund and reason
 * questions for Cancelled may each end the change with false. Only a completed save inside one
 * transaction replaces the caller's reservation. Cancelling also clears the change-overs naming
 * the reservation as a replacement, and On Rent and Confirmed post the customer invoice through
 * the accounting service, if one is registered.
 */
#include "ReservationStatus.h"

#include "Context.h"
#include "DataAccess.h"
#include "Errors.h"
#include "Reservation.h"
#include "ReservationAccounting.h"
#include "SupervisorPrompt.h"
#include "Users.h"

#include <algorithm>

namespace rvh {

namespace {

using Icon = Interaction::Icon;

QString dateText(const QDate& date)
{
    // Year, month and day with slashes and leading zeros; the text is shown in questions and kept
    // in the DDate fields.
    return date.toString(QStringLiteral("yyyy/MM/dd"));
}

// Moving to or from Paid needs the supervisor's word, unless the user is one (the same
// rights make a supervisor here as at the cash-up).
bool supervisorRuleHolds(Context& context)
{
    // A user with supervisor rights is not asked; anyone else is, and a cancelled prompt gives
    // false.
    return IsSupervisorMask(context.gUser->Permission) || SupervisorConfirms(context);
}

// The Termed checks, in order: a check that fails throws its refusal; false when the
// supervisor's word was needed and not given.
bool mayBeTermed(Context& context, clsReservation& reservation)
{
    Connection& connection = context.connection();
    const clsCaptions& captions = context.captions();
    // Both readings stay 0 when the booking has no row, and the check below then passes.
    qint64 kmIn = 0;
    qint64 kmOut = 0;
    {
        // The readings are those stored under the booking number, not any unsaved ones in the
        // reservation.
        Recordset rs = connection.OpenRecordset(
            QStringLiteral("SELECT KMIn, KMOut FROM Bookings WHERE BookingNumber = ?"), {reservation.BookingNumber});
        if (!rs.eof()) {
            kmIn = rs.field(QStringLiteral("KMIn")).toLong();
            kmOut = rs.field(QStringLiteral("KMOut")).toLong();
        }
    }
    // Example: a stored Out of 12500 with an In of 12000 is refused; equal readings pass.
    if (kmIn < kmOut) {
        const QString unit = captions.OdometerUnit().toUpper();
        throw Refusal(QStringLiteral("The status cannot be changed to ") + captions.status(StatusTermed).Caption +
                          QStringLiteral(" because the \n") + unit +
                          QStringLiteral(" Out cannot be greater than the ") + unit + QStringLiteral(" In."),
                      kAppTitle, Icon::Exclamation, QStringLiteral("KMIn"));
    }
    // Leaving Paid for Termed needs the supervisor's word, asked only after the readings have
    // passed.
    if (reservation.Status() == kStatusPaid && !supervisorRuleHolds(context))
        return false;
    const std::vector<LinkedDailyHire> linked = LinkedDailyHireReservations(
        connection, reservation.ItemCode, reservation.ArrivalDate, reservation.DepartureDate);
    // Any linked daily-hire reservation for the same item and period that is not Termed refuses
    // the change; with none, the change goes through.
    if (std::any_of(linked.begin(), linked.end(), [](const LinkedDailyHire& l) { return l.Status != kStatusTermed; })) {
        throw Refusal(
            QStringLiteral("The selected reservation cannot be termed because its item code is "
                           "used by other Additional Daily Hire Item reservations that are not yet termed. "
                           "Please ensure that all Additional Daily Hire Item reservations that "
                           "are linked to this item code, and which fall within the selected reservation's period, "
                           "are termed and try again."));
    }
    return true;
}

// The odometer reading a hire starts at is the vehicle's own; when that is not known (0)
// for an item that is no daily-hire item, the user types it. False when the user cancels.
bool askReadingOut(Context& context, clsReservation& reservation, std::optional<qint64>& typedReading)
{
    clsItem& item = reservation.Item();
    // A known reading or a daily-hire item asks nothing and leaves typedReading empty, so KMOut
    // stays as it is.
    if (item.Details().CurrentKM != 0 || item.DailyHireItem)
        return true;
    const QString unit = context.captions().OdometerUnit().toUpper();
    Interaction& ui = context.interaction();
    for (;;) {
        const std::optional<QString> typed =
            ui.askText(QStringLiteral("The odometer reading of ") + reservation.ItemCode +
                           QStringLiteral(" is not known.\n\n") + unit + QStringLiteral(" Out :"),
                       unit + QStringLiteral(" Out"), QString::number(reservation.KMOut));
        if (!typed)
            return false;
        bool ok = false;
        // Example: " 1200 " is accepted as 1200, while "-5", "12.5" or an empty text ask again.
        const qint64 reading = typed->trimmed().toLongLong(&ok);
        if (ok && reading >= 0) {
            typedReading = reading;
            return true;
        }
        ui.inform(QStringLiteral("Please enter the ") + unit + QStringLiteral(" Out as a whole number."),
                  QStringLiteral("Invalid Input"), Icon::Exclamation);
    }
}

}  // namespace

bool SupervisorConfirms(Context& context)
{
    // A registered prompt window decides alone; the password loop runs only without one.
    if (const auto window = context.service<SupervisorPrompt>())
        return window->confirm(context);
    Interaction& ui = context.interaction();
    for (;;) {
        const std::optional<QString> password =
            ui.askPassword(QStringLiteral("Supervisor Password :"), QStringLiteral("Supervisor Confirmation"));
        if (!password)
            return false;
        // A wrong password shows the message returned and asks again, until the right one or a
        // cancel.
        const SupervisorConfirmation result = ConfirmSupervisor(context, *password);
        if (result.ValidSupervisor)
            return true;
        ui.inform(result.message, kAppTitle, result.icon);
    }
}

void SetStatusChangeDates(clsReservation& reservation, const QString& target, const QDate& today)
{
    // Each date is set once: a later move to the same status keeps the first date.
    if (target == kStatusOnRent && reservation.DDateApplied.isEmpty())
        reservation.DDateApplied = dateText(today);
    if (target == kStatusConfirmed && reservation.DDatePaid.isEmpty())
        reservation.DDatePaid = dateText(today);
}

void UndoChangeOver(Context& context, qint64 replacementNumber)
{
    Connection& connection = context.connection();
    std::vector<qint64> replaced;
    {
        // The numbers are gathered before any reservation is loaded, so no other query runs while
        // this recordset is open.
        Recordset rs = connection.OpenRecordset(
            QStringLiteral("SELECT ResNum FROM ChangeOvers WHERE ReplacementResNum = ?"), {replacementNumber});
        for (; !rs.eof(); rs.moveNext())
            replaced.push_back(rs.field(0).toLong());
    }
    for (qint64 number : replaced) {
        clsReservation original(context);
        // A number that no longer loads is passed over.
        if (!original.LoadFromId(number))
            continue;
        original.ReplacedBy = 0;
        original.Save(-1);
    }
    // Nothing is deleted when no change-over names this reservation.
    if (!replaced.empty())
        connection.ExecuteSql(QStringLiteral("DELETE FROM ChangeOvers WHERE ReplacementResNum = ?"),
                              {replacementNumber});
}

bool StatusPostsInvoice(const QString& target)
{
    // Only On Rent and Confirmed post an invoice.
    return target == kStatusOnRent || target == kStatusConfirmed;
}

void PostStatusInvoice(Context& context, clsReservation& reservation, const QString& target)
{
    const std::shared_ptr<ReservationAccounting> accounting = context.service<ReservationAccounting>();
    // With no accounting service registered, nothing is posted.
    if (accounting && StatusPostsInvoice(target))
        accounting->PostCustomerInvoice(reservation);
}

bool ChangeReservationStatus(Context& context, clsReservation& reservation, int statusIndex, const QString& notes)
{
    const QString target = StatusCodeOf(statusIndex);
    // Choosing the current status changes nothing and returns false, with no question asked.
    if (reservation.Status() == target)
        return false;
    Interaction& ui = context.interaction();

    // Statuses are changed on the booking chart: its right is needed.
    if (!context.gUser->CheckPermission(kItemGrid))
        throw Refusal(QStringLiteral("You do not have the rights to change the status of a ") +
                      context.captions().ReservationCaption().toLower() + QStringLiteral("."));
    // A replaced reservation may still be cancelled; any other target is refused.
    if (reservation.ReplacedBy != 0 && target != kStatusCancelled)
        throw Refusal(QStringLiteral("The selected reservation's status cannot be changed as it was replaced by "
                                     "another reservation."),
                      kAppTitle, Icon::Information);

    // Questions are asked on a copy: a No, a refusal or a failed save leaves the caller's reservation as it was.
    clsReservation work = reservation;
    const QDate today = context.clock().today();
    QString statusNotes = notes;
    // Termed is checked before Paid's supervisor question, and the On Rent questions come in the
    // order below; the first No or cancel ends the change.
    if (target == kStatusTermed && !mayBeTermed(context, work))
        return false;
    if (target == kStatusPaid && !supervisorRuleHolds(context))
        return false;
    std::optional<qint64> readingOut;
    if (target == kStatusOnRent) {
        // A hire may start early, but not by a slip of the mouse.
        if (work.ArrivalDate > today &&
            !ui.askYesNo(QStringLiteral("This ") + context.captions().ReservationCaption().toLower() +
                             QStringLiteral(" starts on ") + dateText(work.ArrivalDate) +
                             QStringLiteral(", which is still to come.\n\nDo you wish to put it on rent now ?"),
                         kAppTitle, Icon::Exclamation))
            return false;
        if (!askReadingOut(context, work, readingOut))
            return false;
        clsDeposits& deposit = work.Deposit();
        if (deposit.Raised && !deposit.Applied) {
            if (!ui.askYesNo(QStringLiteral("In order to change the status to '") + QStringLiteral("On Rent") +
                                 QStringLiteral("', the deposit must first be applied. \n\nDo you wish to apply the "
                                                "deposit ?"),
                             kAppTitle, Icon::Question))
                return false;
            // The deposit is applied on the copy only, so the application stands only if the save
            // below succeeds.
            deposit.Apply(today);
        }
    }
    if (target == kStatusCancelled) {
        clsDeposits& deposit = work.Deposit();
        if (deposit.AmountPaid > Money() && !deposit.Refunded) {
            if (!ui.askYesNo(QStringLiteral("Payments have been received for the deposit.\nIn order to change the "
                                            "status to '") +
                                 QStringLiteral("Cancelled") +
                                 QStringLiteral("', the deposit must first be refunded.\nAre you sure you want to "
                                                "refund the deposit ?"),
                             kAppTitle, Icon::Question))
                return false;
            // Refunded on the copy: a cancel at the reason prompt below drops the refund along
            // with the change.
            deposit.Refund(today, DepositDefaultPerc(context));
        }
        // A cancelled prompt cancels the change; an empty reason is a reason.
        const std::optional<QString> reason = ui.askText(QStringLiteral("Reason for cancellation ?"), kAppTitle);
        if (!reason)
            return false;
        // The reason replaces any notes the caller passed.
        statusNotes = *reason;
    }
    SetStatusChangeDates(work, target, today);
    work.setStatus(target);
    // Only a typed reading replaces KMOut; otherwise the copy keeps the reservation's.
    if (readingOut)
        work.KMOut = *readingOut;
    work.StatusNotes = statusNotes;

    Connection& connection = context.connection();
    std::optional<clsReservation> saved;
    runInTransaction(connection, work.SaveTurns(), [&] {
        // Each run of the body copies work afresh, so the save starts from the unsaved values
        // however often the body runs.
        saved.emplace(work);
        saved->Save(-1);
        if (target == kStatusCancelled)
            UndoChangeOver(context, saved->BookingNumber);
    });
    // The caller's reservation takes the saved copy only once the transaction has returned.
    reservation = std::move(*saved);

    // The change stands; a failed posting is reported for the user to post again.
    try {
        PostStatusInvoice(context, reservation, target);
    } catch (const Error& e) {
        showError(ui, e);
    }
    return true;
}

bool ChangeReservationStatus(Context& context, clsReservation& reservation, const QString& statusCaption,
                             const QString& notes)
{
    const StatusTable& table = context.captions().statuses();
    // Captions are matched without regard to case, and empty captions are skipped, so an empty
    // caption finds nothing and throws.
    for (int i = 0; i < StatusCount; ++i)
        if (!table[size_t(i)].Caption.isEmpty() &&
            table[size_t(i)].Caption.compare(statusCaption, Qt::CaseInsensitive) == 0)
            return ChangeReservationStatus(context, reservation, i, notes);
    // An unknown caption throws, unlike an unchanged status, which returns false.
    throw Error(QStringLiteral("There is no status '%1'.").arg(statusCaption));
}

}  // namespace rvh
