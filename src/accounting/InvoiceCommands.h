#pragma once

// The booking chart's Update and Unupdate commands on a reservation: its customer
// invoice, the supplier invoice of the sub-hire covering it, or both.

#include <QString>

namespace rvh {

class Context;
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

}  // namespace rvh
