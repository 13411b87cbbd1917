/*
 * Saves and loads cashiering transactions: a header in TransactionHeader, its lines in
 * TransactionLines and each line's preparations in TransactionLinePreparations. SaveTransaction
 * writes the header first so that its Id exists, then walks the line tree, passing each new row's
 * Id down to its children, and deletes removed lines, all in one runInTransaction call. The Find
 * methods read the same tables back and rebuild the tree with modifiers under their main line.
 * Every query goes through connection().
 */
#include "TransactionData.h"

#include "Context.h"
#include "DataAccess.h"

namespace rvh {

dlTransactions::dlTransactions(Context& context) : m_context(context) {}

Connection& dlTransactions::connection() const
{
    // Throws DatabaseError instead of dereferencing a null connection, so every method below fails
    // with that error while the context has none.
    if (!m_context.gConnection)
        throw DatabaseError(QStringLiteral("The database connection is not open."));
    return *m_context.gConnection;
}

void dlTransactions::SaveTransaction(clsTransaction& transaction)
{
    // Taken before any write, so a retried lambda and a failed save can both restore what the
    // caller passed in, including Ids the inserts set.
    const clsTransaction before = transaction;
    try {
        runInTransaction(connection(), [&] {
            // A retry starts again from the object as it was.
            transaction = before;
            // The header goes first: a new header gets its Id from InsertTransaction, and
            // saveLines stamps that Id into each new line.
            if (transaction.State() == kStateNew) {
                // OrderType -1 is a take-away and 1 a delivery; each draws its next number (42
                // when the highest stored is 41) just before the insert. Other order types get
                // neither number.
                if (transaction.OrderType() == -1)
                    transaction.setTakeAwayNum(NextTakeAwayNumber());
                else if (transaction.OrderType() == 1)
                    transaction.setDeliveryNumber(NextDeliveryNumber());
                InsertTransaction(transaction);
            } else if (transaction.State() == kStateChanged) {
                UpdateTransaction(transaction);
            }
            saveLines(transaction.Lines, transaction.Id(), 0);
            for (const clsTransactionLine& removed : transaction.RemovedLines) {
                // A removed line takes its modifiers with it.
                for (const clsTransactionLine& modifier : removed.Lines)
                    if (modifier.Id() != 0)
                        DeleteLine(modifier.Id());
                // Modifiers with an Id are deleted one by one above; DeleteModifiers then removes
                // any stored row still pointing at the removed line before the line itself goes.
                DeleteModifiers(removed.Id(), transaction.Id());
                DeleteLine(removed.Id());
            }
            transaction.RemovedLines.Clear();
            transaction.setState(kStateLoaded);
        });
    } catch (...) {
        // Whatever failed, the Ids, numbers and states set during the attempt are discarded before
        // the exception reaches the caller.
        transaction = before;
        throw;
    }
}

// Recursive: a new line takes the transaction Id and the Id of the line above it (0 for a main
// line), and its own Id, set by InsertLine, becomes the parentItem of its modifiers. Loaded lines
// are still walked, since their modifiers or preparations may have changed.
void dlTransactions::saveLines(collTransactionLines& lines, qint64 transId, qint64 parentItem)
{
    for (clsTransactionLine& line : lines) {
        if (line.State() == kStateNew) {
            line.m_TransId = transId;
            line.m_ParentItem = parentItem;
            InsertLine(line);
        } else if (line.State() == kStateChanged) {
            UpdateLine(line);
        }
        savePreparations(line);
        saveLines(line.Lines, transId, line.Id());
        line.setState(kStateLoaded);
    }
}

void dlTransactions::savePreparations(clsTransactionLine& line)
{
    for (clsTransactionLinePreparation& p : line.Preparations) {
        if (p.State == kStateNew) {
            p.TransactionLineId = line.Id();
            InsertPreparation(p);
        } else if (p.State == kStateChanged) {
            UpdatePreparation(p);
        }
        p.State = kStateLoaded;
    }
    for (const clsTransactionLinePreparation& p : line.RemovedPreparations)
        DeletePreparation(p.RateCode, line.Id());
    line.RemovedPreparations.clear();
}

collTransactions dlTransactions::FindTransactionsFromRecordset(Recordset& rs)
{
    collTransactions found;
    for (; !rs.eof(); rs.moveNext()) {
        clsTransaction t(m_context);
        t.LoadFromRs(rs);
        found.Add(t);
    }
    return found;
}

clsTransaction dlTransactions::FindTransaction(qint64 id)
{
    clsTransaction t(m_context);
    Recordset rs =
        connection().OpenRecordset(QStringLiteral("SELECT * FROM TransactionHeader WHERE Id = ? ORDER BY Id"), {id});
    // A missing row returns the freshly constructed transaction, with Id 0 and no lines.
    if (rs.eof())
        return t;
    t.LoadFromRs(rs);
    rs.close();
    t.Lines = FindTransactionLines(id);
    return t;
}

collTransactions dlTransactions::FindShiftActiveTransactions(const QString& shiftNumber, qint64 orderType)
{
    // The sort column follows the order type: -1 sorts by TakeAwayNum, 1 by DeliveryNumber, any
    // other value such as 0 by TableNum. Shift and type are bound as parameters.
    const QString order = orderType == -1  ? QStringLiteral("TakeAwayNum")
                          : orderType == 1 ? QStringLiteral("DeliveryNumber")
                                           : QStringLiteral("TableNum");
    Recordset rs = connection().OpenRecordset(QStringLiteral("SELECT * FROM TransactionHeader WHERE ShiftNumber = ? "
                                                             "AND OrderType = ? AND Status = TRUE ORDER BY ") +
                                                  order,
                                              {shiftNumber, orderType});
    collTransactions found = FindTransactionsFromRecordset(rs);
    rs.close();
    for (clsTransaction& t : found) {
        t.Lines = FindTransactionLines(t.Id());
        t.setState(kStateLoaded);
    }
    return found;
}

collTransactionLines dlTransactions::FindTransactionLines(qint64 transId)
{
    // Two plain queries: the lines, then their preparations, related by line id.
    std::vector<clsTransactionLine> all;
    Recordset rs = connection().OpenRecordset(
        QStringLiteral("SELECT * FROM TransactionLines WHERE TransId = ? ORDER BY Id"), {transId});
    for (; !rs.eof(); rs.moveNext())
        all.emplace_back().LoadFromRs(rs);
    rs.close();
    Recordset prs = connection().OpenRecordset(
        QStringLiteral(
            "SELECT po.* FROM (TransactionLines tl INNER JOIN TransactionLinePreparations po "
            "ON po.TransactionLineId = tl.Id) WHERE tl.TransId = ? ORDER BY po.TransactionLineId, po.RateCode"),
        {transId});
    // Each preparation scans all lines for its own, so 5 lines with 15 preparations between them
    // cost 75 comparisons.
    for (; !prs.eof(); prs.moveNext()) {
        clsTransactionLinePreparation p;
        p.LoadFromRs(prs);
        for (clsTransactionLine& line : all)
            if (line.Id() == p.TransactionLineId)
                line.Preparations.push_back(p);
    }
    prs.close();

    // Modifiers go under their main line; a modifier whose main line is gone stays a line of its own.
    collTransactionLines lines;
    for (const clsTransactionLine& line : all)
        if (line.ParentItem() == 0)
            lines.Add(line);
    // Main lines are added first so every parent is in place before a modifier looks for it.
    // FindId searches only main lines, so a modifier whose ParentItem names another modifier is
    // kept at the top level.
    for (const clsTransactionLine& line : all) {
        if (line.ParentItem() == 0)
            continue;
        if (clsTransactionLine* parent = lines.FindId(line.ParentItem()))
            parent->Lines.Add(line);
        else
            lines.Add(line);
    }
    return lines;
}

void dlTransactions::InsertTransaction(clsTransaction& transaction)
{
    // The creation stamp comes from the context clock at the moment of insert, replacing the
    // constructor's.
    transaction.m_CreationTimeStamp = m_context.clock().now();
    transaction.m_Id =
        insertRow(connection(), QStringLiteral("TransactionHeader"), transaction, clsTransaction::columns());
}

void dlTransactions::UpdateTransaction(const clsTransaction& transaction)
{
    updateRow(connection(), QStringLiteral("TransactionHeader"), transaction, clsTransaction::columns());
}

void dlTransactions::InsertLine(clsTransactionLine& line)
{
    line.m_Id = insertRow(connection(), QStringLiteral("TransactionLines"), line, clsTransactionLine::columns());
}

void dlTransactions::UpdateLine(const clsTransactionLine& line)
{
    updateRow(connection(), QStringLiteral("TransactionLines"), line, clsTransactionLine::columns());
}

void dlTransactions::DeleteLine(qint64 lineId)
{
    runInTransaction(connection(), [&] {
        connection().ExecuteSql(QStringLiteral("DELETE FROM TransactionLines WHERE Id = ?"), {lineId});
        connection().ExecuteSql(QStringLiteral("DELETE FROM TransactionLinePreparations WHERE TransactionLineId = ?"),
                                {lineId});
    });
}

void dlTransactions::DeleteModifiers(qint64 parentItem, qint64 transId)
{
    connection().ExecuteSql(QStringLiteral("DELETE FROM TransactionLines WHERE ParentItem = ? AND TransId = ?"),
                            {parentItem, transId});
}

void dlTransactions::InsertPreparation(const clsTransactionLinePreparation& preparation)
{
    insertRow(connection(), QStringLiteral("TransactionLinePreparations"), preparation,
              clsTransactionLinePreparation::columns());
}

void dlTransactions::UpdatePreparation(const clsTransactionLinePreparation& preparation)
{
    // Only Qty and Operator are written; line Id and rate code only locate the row.
    connection().ExecuteSql(QStringLiteral("UPDATE TransactionLinePreparations SET Qty = ?, Operator = ? "
                                           "WHERE TransactionLineId = ? AND RateCode = ?"),
                            {QVariant::fromValue(preparation.Qty), preparation.Operator, preparation.TransactionLineId,
                             preparation.RateCode});
}

void dlTransactions::DeletePreparation(const QString& rateCode, qint64 transactionLineId)
{
    connection().ExecuteSql(
        QStringLiteral("DELETE FROM TransactionLinePreparations WHERE RateCode LIKE ? AND TransactionLineId = ?"),
        {rateCode, transactionLineId});
}

void dlTransactions::LogDeletedItem(const QString& shiftNumber, qint64 transId, qint64 userId, const QString& reason,
                                    const QString& itemDeleted, Money inclAmount, const QString& prepared)
{
    // TimeStamp is bracketed as a column name; Money is wrapped with QVariant::fromValue for
    // binding.
    connection().ExecuteSql(
        QStringLiteral("INSERT INTO TransactionDeleteLog (ShiftNum, TransId, UserId, Reason, [TimeStamp], "
                       "ItemDeleted, Prepared, InclAmount) VALUES (?, ?, ?, ?, ?, ?, ?, ?)"),
        {shiftNumber, transId, userId, reason, m_context.clock().now(), itemDeleted, prepared,
         QVariant::fromValue(inclAmount)});
}

qint64 dlTransactions::NextDeliveryNumber()
{
    Recordset rs = connection().OpenRecordset(
        QStringLiteral("SELECT MAX(DeliveryNumber) AS DeliveryNumber FROM TransactionHeader"));
    // Adds one to the aggregate's first field, so a highest delivery number of 41 gives 42.
    return rs.eof() ? 1 : rs.field(0).toLong() + 1;
}

qint64 dlTransactions::NextTakeAwayNumber()
{
    Recordset rs =
        connection().OpenRecordset(QStringLiteral("SELECT MAX(TakeAwayNum) AS TakeAwayNum FROM TransactionHeader"));
    return rs.eof() ? 1 : rs.field(0).toLong() + 1;
}

void SaveTransaction(Context& context, clsTransaction& transaction)
{
    // A temporary dlTransactions serves the one call; it holds nothing but the context reference.
    dlTransactions(context).SaveTransaction(transaction);
}

}  // namespace rvh
