#pragma once

#include "Transactions.h"

namespace rvh {

class Connection;

// The only writer of TransactionHeader, TransactionLines and TransactionLinePreparations, but for
// InsertNumberedTransaction, which stores a numbered header in the statement that draws its number.
class dlTransactions {
public:
    explicit dlTransactions(Context& context);

    // By state: new inserts (with the next take-away or delivery number for
    // those orders), changed updates, loaded writes no header; then the lines
    // and their preparations, and the removed lines are deleted. One database
    // transaction; the object is as before when it fails, and loaded after.
    void SaveTransaction(clsTransaction& transaction);

    collTransactions FindTransactionsFromRecordset(Recordset& rs);
    // The transaction with its lines; a missing row gives a new transaction (Id 0).
    clsTransaction FindTransaction(qint64 id);
    // Open point-of-sale orders of the shift, by table, delivery or take-away number.
    collTransactions FindShiftActiveTransactions(const QString& shiftNumber, qint64 orderType);
    // Main lines, each with its modifier lines and preparations.
    collTransactionLines FindTransactionLines(qint64 transId);

    // Reads the new Id back into the transaction.
    void InsertTransaction(clsTransaction& transaction);
    void UpdateTransaction(const clsTransaction& transaction);

    void InsertLine(clsTransactionLine& line);
    void UpdateLine(const clsTransactionLine& line);
    // The line and its preparations.
    void DeleteLine(qint64 lineId);
    void DeleteModifiers(qint64 parentItem, qint64 transId);

    void InsertPreparation(const clsTransactionLinePreparation& preparation);
    void UpdatePreparation(const clsTransactionLinePreparation& preparation);
    void DeletePreparation(const QString& rateCode, qint64 transactionLineId);

    // An item removed from a saved order, stamped now.
    void LogDeletedItem(const QString& shiftNumber, qint64 transId, qint64 userId, const QString& reason,
                        const QString& itemDeleted, Money inclAmount, const QString& prepared = QString());

    // Highest stored number plus one; 1 when there is none.
    qint64 NextDeliveryNumber();
    qint64 NextTakeAwayNumber();

private:
    Connection& connection() const;
    void saveLines(collTransactionLines& lines, qint64 transId, qint64 parentItem);
    void savePreparations(clsTransactionLine& line);

    Context& m_context;
};

// What callers use to save: a dlTransactions for the one call.
void SaveTransaction(Context& context, clsTransaction& transaction);

}  // namespace rvh
