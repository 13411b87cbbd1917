#pragma once

#include "Money.h"

#include <QString>

namespace rvh {

class Connection;
class Context;
class clsTransaction;

// The document series of a transaction: "REC", "NAS", "GIN", "DEP", "PAO",
// "REF" or "PR"; empty for a pay-out on account, which has no number.
QString DocumentSeries(int transactionType, int paymentType);
// The number a series counts from when it has none yet: "REC00000", "PR00000".
QString DocumentSeriesZeroValue(const QString& series);

// Makes the numbers drawn in this database transaction the latest ones: on a
// shared server the other workstations' document saves wait for its end. Call
// it first in the transaction, before anything is read.
void LockDocumentNumbers(Connection& connection);

// Gives the transaction the next number of its series when it has none; a
// number once given never changes. Runs only inside the database transaction
// that stores the transaction (throws Error otherwise), so that no two
// workstations draw the same number and a series has no gaps.
void AssignDocumentNumber(clsTransaction& transaction);

// What a new document's header is stored with by InsertNumberedTransaction.
struct NumberedHeaderWith {
    // Not 0: the header's ShiftNumber is this user's open shift, read as it is stored.
    qint64 shiftOfUser = 0;
    // Not 0: a BookingReceiptMatch row of the document on this reservation.
    qint64 matchedBooking = 0;
    Money matchedAmount;
};

// AssignDocumentNumber and the insert of a new transaction's header, with the rows `with`
// asks for, after LockDocumentNumbers in the transaction that stores it. On PostgreSQL the
// number is drawn and the rows written by one statement, so that the other workstations wait
// for one exchange with the server rather than three. False, with nothing written, when
// `with` asks for the user's open shift and there is none. Lines are left to SaveTransaction.
bool InsertNumberedTransaction(clsTransaction& transaction, const NumberedHeaderWith& with);

// InsertNumberedTransaction for a new header that is all its save writes (no lines), as a
// database transaction of its own: on PostgreSQL the lock, the statement and the commit go to
// the server at once, so that the other workstations' saves wait only for the server's work.
// False, with nothing written, when it cannot be saved so: on SQLite, inside a transaction,
// a header with lines or a number, no open shift for `with`, or a stored highest number whose
// successor only IncrementCode forms; the caller then saves it the ordinary way.
bool SaveNumberedHeaderAlone(clsTransaction& transaction, const NumberedHeaderWith& with);

// AssignDocumentNumber and SaveTransaction in one database transaction; the
// object is as before when it fails. Inside a larger database transaction,
// create the object inside it too, so that a retried attempt starts afresh.
void SaveNumberedTransaction(Context& context, clsTransaction& transaction);

}  // namespace rvh
