#pragma once

// Status changes of a reservation as the booking chart's status commands make
// them, with every check and question, and the supervisor confirmation.

#include <QDate>
#include <QString>

namespace rvh {

class Context;
class clsReservation;

// Asks for a supervisor's password until a supervisor's is typed (true) or the user cancels (false).
bool SupervisorConfirms(Context& context);

// The effects a status change has beside the status itself, shared by the single and the
// group changes. Before the save: the deposit dates the target sets (applied on On Rent,
// paid on Confirmed), each only when still empty.
void SetStatusChangeDates(clsReservation& reservation, const QString& target, const QDate& today);
// Inside the save's transaction, when a reservation is cancelled: a replacement of a
// change-over frees the reservation it replaced.
void UndoChangeOver(Context& context, qint64 replacementNumber);
// Whether moving to the status posts the customer invoice (On Rent and Confirmed).
bool StatusPostsInvoice(const QString& target);
// After the change is committed: posts the reservation's customer invoice through the
// accounting link in use when the status posts one. A failure throws; the change stands.
void PostStatusInvoice(Context& context, clsReservation& reservation, const QString& target);

// Moves the reservation to the status of the index in the status table (the
// chart's commands: "C", "P", "D", "L", "A", "N", "B", "Q"), asking what the
// change needs through the context's interaction and saving it in one
// transaction. False when nothing changed because the reservation already has the
// status or the user declined a question. A check that refuses the change (rights,
// a replaced reservation, the Termed checks) or a refused save throws Refusal. The
// reservation takes the saved values (its RANumber among them) only when the change
// is saved; otherwise it stays as it was.
bool ChangeReservationStatus(Context& context, clsReservation& reservation, int statusIndex,
                             const QString& notes = QString());
// The same with the target named by its caption in the status table; an unknown caption throws Error.
bool ChangeReservationStatus(Context& context, clsReservation& reservation, const QString& statusCaption,
                             const QString& notes = QString());

}  // namespace rvh
