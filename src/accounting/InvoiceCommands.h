#pragma once

// The booking chart's Update and Unupdate commands on a reservation: its customer
// invoice, the supplier invoice of the sub-hire covering it, or both.

#include <QString>

namespace rvh {

class Context;
class clsGroupReservation;
class clsReservation;

enum class InvoiceSides { CustomerAndSupplier, Customer, Supplier };

// Whether the command has something to do for the reservation as stored now and the
// user holds its right ("Update Invoices", "Unupdate Invoices"). Both sides: each side
// has something to do.
bool CanUpdateInvoices(Context& context, clsReservation& reservation, InvoiceSides sides);
bool CanUnupdateInvoices(Context& context, clsReservation& reservation, InvoiceSides sides);

// The question asked before the command runs.
QString UpdateInvoicesQuestion(Context& context, clsReservation& reservation, InvoiceSides sides);
QString UnupdateInvoicesQuestion(Context& context, clsReservation& reservation, InvoiceSides sides);

// Asks the question, then invoices the customer side (clsInvUpdate: the reservation and
// those it replaced) and then the supplier side, each in its own transaction. False when
// the user answers No. Refuses (Refusal) without the right or when a side has nothing
// to do; a side that fails throws, and a customer invoice already made stays made.
bool UpdateInvoices(Context& context, clsReservation& reservation, InvoiceSides sides);
// The same for the reversal (clsUnupdater). A customer invoice made for the
// reservation's group is reversed for the whole group. When a note went to the package
// the user is told the import succeeded.
bool UnupdateInvoices(Context& context, clsReservation& reservation, InvoiceSides sides);

// The group window's commands on the group's own invoice, as stored now, behind the
// same rights and questions. Both answer False when the user says No.
bool CanUpdateGroupInvoice(Context& context, const clsGroupReservation& group);
bool CanUnupdateGroupInvoice(Context& context, const clsGroupReservation& group);
QString UpdateGroupInvoiceQuestion(const clsGroupReservation& group);
QString UnupdateGroupInvoiceQuestion(const clsGroupReservation& group);
bool UpdateGroupInvoice(Context& context, clsGroupReservation& group);
// A note sent to the package is announced as for a reservation.
bool UnupdateGroupInvoice(Context& context, clsGroupReservation& group);

// The chart's commission command on the sub-hire covering the reservation, behind the
// "Update Invoices" right: offered while the commission is not yet transferred; the
// question names the amount the formula gives (an unreadable formula is refused
// before asking).
bool CanTransferCommission(Context& context, clsReservation& reservation);
QString TransferCommissionQuestion(Context& context, clsReservation& reservation);
bool TransferCommission(Context& context, clsReservation& reservation);

}  // namespace rvh
