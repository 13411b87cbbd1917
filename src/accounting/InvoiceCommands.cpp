/*
 * Provides the invoice commands of a reservation or group: whether each may run, the question put
 * to the user, and the run itself. Each command first requires the right, rechecks its own Can
 * test and refuses (Refusal) when it fails, then asks yes or no, and only on yes passes the work
 * to clsInvUpdate or clsUnupdater. InvoiceSides picks the customer invoice, the supplier invoice
 * of the linked sub-hire, or both. The sub-hire is loaded afresh from its number each time, and
 * the group a reservation was invoiced under is found by matching invoice numbers.
 */
#include "accounting/InvoiceCommands.h"

#include "Context.h"
#include "DataAccess.h"
#include "Errors.h"
#include "Users.h"
#include "accounting/InvUpdate.h"
#include "accounting/InvUpdateRavlon.h"
#include "accounting/Unupdater.h"
#include "reservations/Group.h"
#include "reservations/Reservation.h"
#include "reservations/Subhire.h"

#include <optional>

namespace rvh {

namespace {

// Customer and CustomerAndSupplier both want the customer side; Supplier and CustomerAndSupplier
// the supplier side.
bool wantsCustomer(InvoiceSides sides)
{
    return sides != InvoiceSides::Supplier;
}

bool wantsSupplier(InvoiceSides sides)
{
    return sides != InvoiceSides::Customer;
}

// Either the flag or a non-blank number counts as invoiced.
bool customerInvoiced(const clsReservation& reservation)
{
    return reservation.Invoiced || !reservation.InvoiceNum.trimmed().isEmpty();
}

// The sub-hire covering the reservation, when there is one.
std::optional<clsSubhire> subhireOf(Context& context, clsReservation& reservation)
{
    // A zero link, or a sub-hire that no longer loads, both give no sub-hire.
    const qint64 number = reservation.LinkedSubhire();
    if (number == 0)
        return std::nullopt;
    clsSubhire subhire(context);
    if (!subhire.LoadFromId(number))
        return std::nullopt;
    return subhire;
}

// The group whose invoice the reservation carries; 0 when it was invoiced alone.
qint64 invoicingGroup(Context& context, const clsReservation& reservation)
{
    // For example a reservation in group 12 carrying INV00050 gives 12 when group 12 stores
    // "inv00050"; a different or missing group number gives 0.
    if (reservation.GroupNumber == 0 || !customerInvoiced(reservation))
        return 0;
    Recordset rs = context.connection().OpenRecordset(
        QStringLiteral("SELECT InvoiceNum FROM Groups WHERE [Number] = ?"), {reservation.GroupNumber});
    const bool same = !rs.eof() && rs.field(0).toString().trimmed().compare(reservation.InvoiceNum.trimmed(),
                                                                            Qt::CaseInsensitive) == 0;
    return same ? reservation.GroupNumber : 0;
}

bool canUpdateCustomer(const clsReservation& reservation)
{
    // An unsaved reservation (booking 0), an invoiced one or a cancelled one cannot take a
    // customer invoice.
    return reservation.BookingNumber != 0 && !customerInvoiced(reservation) && reservation.Status() != kStatusCancelled;
}

QString reservationWord(const Context& context)
{
    return context.captions().ReservationCaption().toLower();
}

QString subhireWord(const Context& context)
{
    return context.captions().SubhireCaption().toLower();
}

const QString kUpdateToDo = QStringLiteral("update invoices");
const QString kUnupdateToDo = QStringLiteral("unupdate invoices");

}  // namespace

bool CanUpdateInvoices(Context& context, clsReservation& reservation, InvoiceSides sides)
{
    if (!HoldsRight(context, kUpdateInvoices))
        return false;
    if (wantsCustomer(sides) && !canUpdateCustomer(reservation))
        return false;
    // With both sides wanted, both must pass; the supplier side needs a linked sub-hire not yet
    // invoiced.
    if (wantsSupplier(sides)) {
        const std::optional<clsSubhire> subhire = subhireOf(context, reservation);
        if (!subhire || subhire->Invoiced)
            return false;
    }
    return true;
}

bool CanUnupdateInvoices(Context& context, clsReservation& reservation, InvoiceSides sides)
{
    if (!HoldsRight(context, kUnupdateInvoices))
        return false;
    if (wantsCustomer(sides) && !customerInvoiced(reservation))
        return false;
    // A sub-hire counts as invoiced here by its flag or a non-blank number.
    if (wantsSupplier(sides)) {
        const std::optional<clsSubhire> subhire = subhireOf(context, reservation);
        if (!subhire || (!subhire->Invoiced && subhire->InvoiceNum.trimmed().isEmpty()))
            return false;
    }
    return true;
}

QString UpdateInvoicesQuestion(Context& context, clsReservation& reservation, InvoiceSides sides)
{
    const QString of = QStringLiteral(" of ") + reservationWord(context) + QLatin1Char(' ') +
                       QString::number(reservation.BookingNumber) + QStringLiteral(" ?");
    switch (sides) {
    case InvoiceSides::Customer:
        return QStringLiteral("Are you sure you want to update the customer invoice") + of;
    case InvoiceSides::Supplier:
        // The supplier question names the reservation's SubhireNum, not the loaded sub-hire.
        return QStringLiteral("Are you sure you want to update the supplier invoice of ") + subhireWord(context) +
               QLatin1Char(' ') + QString::number(reservation.SubhireNum) + QStringLiteral(" ?");
    case InvoiceSides::CustomerAndSupplier:
        break;
    }
    return QStringLiteral("Are you sure you want to update the customer and supplier invoices") + of;
}

QString UnupdateInvoicesQuestion(Context& context, clsReservation& reservation, InvoiceSides sides)
{
    QString customer;
    if (wantsCustomer(sides)) {
        const qint64 group = invoicingGroup(context, reservation);
        customer = QStringLiteral("customer invoice ") + reservation.InvoiceNum.trimmed() +
                   (group != 0 ? QStringLiteral(" of group %1").arg(group)
                               : QStringLiteral(" of ") + reservationWord(context) + QLatin1Char(' ') +
                                     QString::number(reservation.BookingNumber));
    }
    QString supplier;
    if (wantsSupplier(sides)) {
        const std::optional<clsSubhire> subhire = subhireOf(context, reservation);
        supplier = QStringLiteral("supplier invoice ") + (subhire ? subhire->InvoiceNum.trimmed() : QString()) +
                   QStringLiteral(" of ") + subhireWord(context) + QLatin1Char(' ') +
                   QString::number(reservation.SubhireNum);
    }
    // Joins whichever parts were built; with both sides the customer part comes first.
    const QString what = customer.isEmpty()   ? supplier
                         : supplier.isEmpty() ? customer
                                              : customer + QStringLiteral(" and ") + supplier;
    return QStringLiteral("Are you sure you want to unupdate ") + what + QStringLiteral(" ?");
}

bool UpdateInvoices(Context& context, clsReservation& reservation, InvoiceSides sides)
{
    RequireRight(context, kUpdateInvoices, kUpdateToDo);
    if (!CanUpdateInvoices(context, reservation, sides))
        throw Refusal(QStringLiteral("There is no invoice to update for this ") + reservationWord(context) +
                      QStringLiteral("."));
    // Returns false when the user answers no, with nothing written.
    if (!context.interaction().askYesNo(UpdateInvoicesQuestion(context, reservation, sides), kAppTitle,
                                        Interaction::Icon::Question))
        return false;
    clsInvUpdate update(context);
    // The customer invoice is updated before the supplier invoice.
    if (wantsCustomer(sides))
        update.UpdateReservation(reservation);
    if (wantsSupplier(sides)) {
        std::optional<clsSubhire> subhire = subhireOf(context, reservation);
        if (subhire)
            update.UpdateSubhire(*subhire);
    }
    return true;
}

bool UnupdateInvoices(Context& context, clsReservation& reservation, InvoiceSides sides)
{
    RequireRight(context, kUnupdateInvoices, kUnupdateToDo);
    if (!CanUnupdateInvoices(context, reservation, sides))
        throw Refusal(QStringLiteral("There is no invoice to unupdate for this ") + reservationWord(context) +
                      QStringLiteral("."));
    clsUnupdater unupdater(context);
    // group is non-zero only when the customer invoice was the group's; then the whole group is
    // reversed.
    const qint64 group = wantsCustomer(sides) ? invoicingGroup(context, reservation) : 0;
    std::optional<clsSubhire> subhire;
    if (wantsSupplier(sides))
        subhire = subhireOf(context, reservation);
    // Both sides are checked before either is reversed, so that a refused side reverses neither.
    QString message;
    if (wantsCustomer(sides) && group != 0 && !unupdater.IsGroupUnupdateable(group, message))
        throw Refusal(message);
    if (wantsCustomer(sides) && group == 0 && !unupdater.IsReservationUnupdateable(reservation.BookingNumber, message))
        throw Refusal(message);
    if (subhire && !unupdater.IsSubhireUnupdateable(subhire->Number, message))
        throw Refusal(message);
    if (!context.interaction().askYesNo(UnupdateInvoicesQuestion(context, reservation, sides), kAppTitle,
                                        Interaction::Icon::Question))
        return false;

    bool noteSent = false;
    if (wantsCustomer(sides)) {
        if (group != 0) {
            clsGroupReservation g(context);
            if (!g.LoadFromId(group))
                throw Refusal(QStringLiteral("Group %1 no longer exists.").arg(group));
            unupdater.UnupdateGroup(g);
            // The group reversal does not reach this object, so its marks are cleared here by
            // hand.
            reservation.Invoiced = false;
            reservation.InvoiceNum.clear();
        } else {
            unupdater.UnupdateReservation(reservation);
        }
        // A non-empty DocumentNumber after a reversal is taken to mean a credit note was sent.
        noteSent = !unupdater.DocumentNumber.isEmpty();
    }
    if (subhire) {
        unupdater.UnupdateSubhire(*subhire);
        noteSent = noteSent || !unupdater.DocumentNumber.isEmpty();
    }
    if (noteSent)
        context.interaction().inform(kCreditNoteSuccessText, kCreditNoteSuccessTitle, Interaction::Icon::Information);
    return true;
}

namespace {

// The group's invoice marks as stored: number, and whether the group exists.
std::optional<QString> storedGroupInvoice(Context& context, qint64 number)
{
    if (number == 0)
        return std::nullopt;
    Recordset rs = context.connection().OpenRecordset(
        QStringLiteral("SELECT InvoiceNum, XeroInvoiced FROM Groups WHERE [Number] = ?"), {number});
    if (rs.eof())
        return std::nullopt;
    const QString invoice = rs.field(0).toString().trimmed();
    // A group marked XeroInvoiced with no stored number yields "?", so it counts as invoiced
    // rather than free.
    return invoice.isEmpty() && rs.field(1).toBool() ? QStringLiteral("?") : invoice;
}

}  // namespace

bool CanUpdateGroupInvoice(Context& context, const clsGroupReservation& group)
{
    if (!HoldsRight(context, kUpdateInvoices))
        return false;
    const std::optional<QString> invoice = storedGroupInvoice(context, group.Number);
    // Allowed only for an existing group with neither a stored number nor the XeroInvoiced mark.
    return invoice && invoice->isEmpty();
}

bool CanUnupdateGroupInvoice(Context& context, const clsGroupReservation& group)
{
    if (!HoldsRight(context, kUnupdateInvoices))
        return false;
    const std::optional<QString> invoice = storedGroupInvoice(context, group.Number);
    // Any stored number, or the "?" of an XeroInvoiced group, allows a reversal.
    return invoice && !invoice->isEmpty();
}

QString UpdateGroupInvoiceQuestion(const clsGroupReservation& group)
{
    return QStringLiteral("Are you sure you want to update the customer invoice of group %1 ?").arg(group.Number);
}

QString UnupdateGroupInvoiceQuestion(const clsGroupReservation& group)
{
    return QStringLiteral("Are you sure you want to unupdate customer invoice %1 of group %2 ?")
        .arg(group.InvoiceNum.trimmed())
        .arg(group.Number);
}

bool UpdateGroupInvoice(Context& context, clsGroupReservation& group)
{
    RequireRight(context, kUpdateInvoices, kUpdateToDo);
    if (!CanUpdateGroupInvoice(context, group))
        throw Refusal(QStringLiteral("There is no invoice to update for this group."));
    // Refused before the question as well as inside the invoicing.
    RefuseMembersInvoicedAlone(context.connection(), group.Number, reservationWord(context));
    if (!context.interaction().askYesNo(UpdateGroupInvoiceQuestion(group), kAppTitle, Interaction::Icon::Question))
        return false;
    clsInvUpdate(context).UpdateGroup(group);
    return true;
}

bool UnupdateGroupInvoice(Context& context, clsGroupReservation& group)
{
    RequireRight(context, kUnupdateInvoices, kUnupdateToDo);
    if (!CanUnupdateGroupInvoice(context, group))
        throw Refusal(QStringLiteral("There is no invoice to unupdate for this group."));
    clsUnupdater unupdater(context);
    QString message;
    // Refused before the question, so a group that cannot be reversed is never asked about.
    if (!unupdater.IsGroupUnupdateable(group.Number, message))
        throw Refusal(message);
    if (!context.interaction().askYesNo(UnupdateGroupInvoiceQuestion(group), kAppTitle, Interaction::Icon::Question))
        return false;
    unupdater.UnupdateGroup(group);
    // The notice is shown only when the reversal gave a credit note number.
    if (!unupdater.DocumentNumber.isEmpty())
        context.interaction().inform(kCreditNoteSuccessText, kCreditNoteSuccessTitle, Interaction::Icon::Information);
    return true;
}

bool CanTransferCommission(Context& context, clsReservation& reservation)
{
    if (!HoldsRight(context, kUpdateInvoices))
        return false;
    const std::optional<clsSubhire> subhire = subhireOf(context, reservation);
    // Only a linked sub-hire with no commission number stored qualifies; the amount is not checked
    // here.
    return subhire && subhire->CommissionInvNum.trimmed().isEmpty();
}

QString TransferCommissionQuestion(Context& context, clsReservation& reservation)
{
    const std::optional<clsSubhire> subhire = subhireOf(context, reservation);
    // With no sub-hire the question shows "0.00"; a formula that cannot be read throws from
    // SubhireCommission here.
    return QStringLiteral("Are you sure you want to transfer the commission of ") +
           (subhire ? SubhireCommission(*subhire).format() : QStringLiteral("0.00")) + QStringLiteral(" on ") +
           subhireWord(context) + QLatin1Char(' ') + QString::number(reservation.SubhireNum) + QStringLiteral(" ?");
}

bool TransferCommission(Context& context, clsReservation& reservation)
{
    RequireRight(context, kUpdateInvoices, QStringLiteral("transfer commission"));
    if (!CanTransferCommission(context, reservation))
        throw Refusal(QStringLiteral("There is no commission to transfer for this ") + reservationWord(context) +
                      QStringLiteral("."));
    // CanTransferCommission above has already required this sub-hire to load.
    std::optional<clsSubhire> subhire = subhireOf(context, reservation);
    // Asked with the amount the transfer will carry; a refusal of the amount comes first.
    const Money amount = SubhireCommission(*subhire);
    if (amount <= Money())
        throw Refusal(QStringLiteral("A commission of 0 or less cannot be transferred."));
    if (!context.interaction().askYesNo(TransferCommissionQuestion(context, reservation), kAppTitle,
                                        Interaction::Icon::Question))
        return false;
    // The sub-hire is loaded again here rather than taken from the caller, so the transfer works
    // on stored values.
    clsInvUpdate(context).TransferCommission(*subhire);
    return true;
}

}  // namespace rvh
