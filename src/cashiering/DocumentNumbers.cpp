/*
 * Draws the next document number of a series and stores new transaction headers with it.
 * DocumentSeries picks a series from a transaction's type and payment type. seriesCondition
 * selects the stored rows of that series, and the highest of their numbers, advanced by one, is
 * the next number. Callers lock TransactionHeader first with LockDocumentNumbers inside the saving
 * database transaction. AssignDocumentNumber then reads and increments in separate statements,
 * while on PostgreSQL numberedInsertSql folds the read, the open-shift lookup, the header insert
 * and the match row into one statement, falling back to the statement-at-a-time path when SQL
 * cannot form the successor.
 */
#include "DocumentNumbers.h"

#include "Codes.h"
#include "Context.h"
#include "DataAccess.h"
#include "Transaction.h"
#include "TransactionData.h"
#include "Transactions.h"

namespace rvh {

namespace {

// Which rows belong to a series: the same rule that picks the series, so that
// a number of one series never seeds another and every member counts.
QString seriesCondition(const QString& series)
{
    // REC, NAS and GIN share these transaction types and are told apart only by PaymentType; type
    // 8 rows count toward REC alone.
    static const QString receiptTypes = QStringLiteral("TransactionType IN (0, 1, 2, 3, 11)");
    if (series == QLatin1String("REC"))
        return QStringLiteral("((") + receiptTypes +
               QStringLiteral(" AND PaymentType <> 1 AND PaymentType <> 2) OR TransactionType = 8)");
    if (series == QLatin1String("NAS"))
        return receiptTypes + QStringLiteral(" AND PaymentType = 1");
    if (series == QLatin1String("GIN"))
        return receiptTypes + QStringLiteral(" AND PaymentType = 2");
    if (series == QLatin1String("PAO"))
        return QStringLiteral("TransactionType = 7 AND PaymentType = 0");
    if (series == QLatin1String("REF"))
        return QStringLiteral("TransactionType = 7 AND PaymentType = 2");
    if (series == QLatin1String("PR"))
        return QStringLiteral("TransactionType = 9");
    // The DEP condition excludes every transaction type the branches above use, so a DEP row never
    // falls into another series.
    return QStringLiteral("NOT (TransactionType IN (0, 1, 2, 3, 7, 8, 9, 11))");
}

// IncrementCode of Highest for the usual endings (a last digit below 9, or a 9 after a digit
// below 9) of a number in capitals and plain ASCII, which IncrementCode leaves as it is
// before the digits it counts; null for the others, which are left to IncrementCode.
QString nextNumberSql()
{
    static const QString belowNine = QStringLiteral("('0', '1', '2', '3', '4', '5', '6', '7', '8')");
    static const QString last = QStringLiteral("substr(Highest, length(Highest), 1)");
    static const QString before = QStringLiteral("substr(Highest, length(Highest) - 1, 1)");
    // Highest 'REC00041' ends in '1', giving 'REC0004' || '2' = 'REC00042'. 'REC00049' ends in '9'
    // after '4', giving 'REC000' || '5' || '0' = 'REC00050'. 'REC00099' matches no branch, and the
    // CASE without ELSE yields NULL. So does a Highest with multibyte characters (octet_length
    // differs from length) or with lowercase letters.
    return QStringLiteral(
               "CASE WHEN octet_length(Highest) <> length(Highest) "
               "OR CAST(Highest AS text) <> upper(CAST(Highest AS text)) THEN NULL "
               "WHEN %1 IN %3 THEN substr(Highest, 1, length(Highest) - 1) || CAST(CAST(%1 AS integer) + 1 AS text) "
               "WHEN %1 = '9' AND %2 IN %3 THEN substr(Highest, 1, length(Highest) - 2) || "
               "CAST(CAST(%2 AS integer) + 1 AS text) || '0' END")
        .arg(last, before, belowNine);
}

// One PostgreSQL statement that draws the number and writes the header (with the user's open
// shift) and the match row. It always returns one row: the header's Id, number and shift
// (null when nothing was written), the series' highest number and the user's open shift.
QString numberedInsertSql(const clsTransaction& transaction, const QString& series, const NumberedHeaderWith& with,
                          QVariantList& params)
{
    // params follow the order of the ? markers in the finished statement: the series' zero value
    // for COALESCE, the user id for W, the inserted column values, then the match row's booking
    // and amount.
    QStringList names, values;
    params = {DocumentSeriesZeroValue(series)};
    if (with.shiftOfUser != 0)
        params << with.shiftOfUser;
    for (const ColumnMap<clsTransaction>& column : clsTransaction::columns()) {
        if (!(column.use & Inserted))
            continue;
        const QString name = QString::fromLatin1(column.column);
        names << name;
        // DocumentNum and, when a shift is asked for, ShiftNumber are taken from the CTEs, so the
        // values the object carries for them are not used.
        if (name == QLatin1String("DocumentNum")) {
            values << QStringLiteral("S.NextNumber");
        } else if (name == QLatin1String("ShiftNumber") && with.shiftOfUser != 0) {
            values << QStringLiteral("W.ShiftNumber");
        } else {
            values << QStringLiteral("?");
            params << columnValue(transaction, column);
        }
    }
    // COALESCE gives a series with no numbered rows its zero value, e.g. 'PR00000', so the first
    // number is formed the same way as any other.
    QString sql = QStringLiteral(
                      "WITH S AS (SELECT Highest, %1 AS NextNumber FROM (SELECT COALESCE(MAX(DocumentNum), ?) "
                      "AS Highest FROM TransactionHeader WHERE %2 AND DocumentNum <> '') X)")
                      .arg(nextNumberSql(), seriesCondition(series));
    if (with.shiftOfUser != 0)
        sql += QStringLiteral(
            ", W AS (SELECT MIN(ShiftNumber) AS ShiftNumber FROM TransactionShift WHERE UserId = ? AND Status = TRUE)");
    sql += QStringLiteral(", H AS (INSERT INTO TransactionHeader (%1) SELECT %2 FROM S")
               .arg(names.join(QStringLiteral(", ")), values.join(QStringLiteral(", ")));
    // The header is inserted only when a successor was formed and, if asked, the user has an open
    // shift. Otherwise H is empty, and so is M, which selects from H.
    sql +=
        with.shiftOfUser != 0 ? QStringLiteral(", W WHERE W.ShiftNumber IS NOT NULL AND ") : QStringLiteral(" WHERE ");
    sql += QStringLiteral("S.NextNumber IS NOT NULL RETURNING Id, DocumentNum, ShiftNumber)");
    if (with.matchedBooking != 0) {
        sql += QStringLiteral(
            ", M AS (INSERT INTO BookingReceiptMatch (ResNum, TransactionId, Amount) SELECT ?, Id, ? FROM H)");
        params << with.matchedBooking << QVariant::fromValue(with.matchedAmount);
    }
    // S and W are single-row aggregates and H is joined with LEFT JOIN ON TRUE, so the result
    // always has one row even when nothing was inserted. That row lets takeNumberedHeader tell a
    // missing shift from an unformed number.
    sql +=
        with.shiftOfUser != 0
            ? QStringLiteral(
                  " SELECT H.Id, H.DocumentNum, H.ShiftNumber, S.Highest, W.ShiftNumber FROM S CROSS JOIN W "
                  "LEFT JOIN H ON TRUE")
            : QStringLiteral(" SELECT H.Id, H.DocumentNum, H.ShiftNumber, S.Highest, NULL FROM S LEFT JOIN H ON TRUE");
    return sql;
}

enum class Numbered { Stored, NoOpenShift, NotFormed };

// What the statement of numberedInsertSql did; the transaction takes the stored header's values.
Numbered takeNumberedHeader(Recordset& rs, clsTransaction& transaction, const NumberedHeaderWith& with)
{
    // A null Id means nothing was written. A missing open shift is reported first, so NoOpenShift
    // wins even when the successor could not be formed either; otherwise the NULL came from
    // nextNumberSql.
    if (rs.field(0).isNull())
        return with.shiftOfUser != 0 && rs.field(4).isNull() ? Numbered::NoOpenShift : Numbered::NotFormed;
    // Copies back what the server stored, including the number and shift the statement drew, and
    // marks the object loaded.
    transaction.setId(rs.field(0).toLong());
    transaction.setDocumentNum(rs.field(1).toString());
    transaction.setShiftNumber(rs.field(2).toString());
    transaction.setState(kStateLoaded);
    return Numbered::Stored;
}

// Used on the statement-at-a-time path, once the inserted header's Id is known.
void insertMatch(Connection& c, qint64 transactionId, const NumberedHeaderWith& with)
{
    c.ExecuteSql(QStringLiteral("INSERT INTO BookingReceiptMatch (ResNum, TransactionId, Amount) VALUES (?, ?, ?)"),
                 {with.matchedBooking, transactionId, QVariant::fromValue(with.matchedAmount)});
}

QString lockDocumentNumbersSql()
{
    // SHARE ROW EXCLUSIVE conflicts with itself and with the ROW EXCLUSIVE lock that inserts take,
    // so a second saver waits for this transaction to end while plain reads go on.
    return QStringLiteral("LOCK TABLE TransactionHeader IN SHARE ROW EXCLUSIVE MODE");
}

// Hands out the connection only while a database transaction is open on it. Outside one, another
// save could take the drawn number before it is stored.
Connection& savingConnection(const clsTransaction& transaction)
{
    Context& context = transaction.context();
    if (!context.gConnection)
        throw DatabaseError(QStringLiteral("The database connection is not open."));
    Connection& c = *context.gConnection;
    if (c.transactionDepth() == 0)
        throw Error(QStringLiteral("A document number is drawn only while the document is being saved."));
    return c;
}

}  // namespace

QString DocumentSeries(int transactionType, int paymentType)
{
    switch (transactionType) {
    case kTransSales:
    case kTransAccPayments:
    case kTransAccounts:
    case kTransDepositsPaid:
    case kTransAccPaymentsOther:
        // These types split three ways by payment type, matching the NAS, GIN and REC conditions
        // of seriesCondition.
        if (paymentType == kPaymentOnAccount)
            return QStringLiteral("NAS");
        if (paymentType == kPaymentInHouse)
            return QStringLiteral("GIN");
        return QStringLiteral("REC");
    case kTransPayouts:
        if (paymentType == kPaymentTendered)
            return QStringLiteral("PAO");
        if (paymentType == kPaymentInHouse)
            return QStringLiteral("REF");
        // A pay-out with any other payment type gets no series, and so no number.
        return QString();
    case kTransUnallocatedFunds:
        return QStringLiteral("REC");
    case kTransPaymentReversals:
        return QStringLiteral("PR");
    default:
        return QStringLiteral("DEP");
    }
}

QString DocumentSeriesZeroValue(const QString& series)
{
    // Five zeros follow the prefix: "DEP" becomes "DEP00000".
    return series + QString(5, QLatin1Char('0'));
}

void LockDocumentNumbers(Connection& connection)
{
    // SQLite's writers already take turns (BEGIN IMMEDIATE). A PostgreSQL
    // transaction sees the data as of its first read, so the lock comes first.
    if (connection.engine() == Engine::PostgreSQL)
        connection.executeNative(lockDocumentNumbersSql());
}

void AssignDocumentNumber(clsTransaction& transaction)
{
    // A number already given is kept, so a retried or repeated save never draws a second one.
    if (!transaction.DocumentNum().isEmpty())
        return;
    const QString series = DocumentSeries(transaction.TransactionType(), transaction.PaymentType());
    if (series.isEmpty())
        return;
    Connection& c = savingConnection(transaction);
    // Empty numbers are excluded so that they cannot stand as the series' highest.
    Recordset rs = c.OpenRecordset(QStringLiteral("SELECT MAX(DocumentNum) FROM TransactionHeader WHERE ") +
                                   seriesCondition(series) + QStringLiteral(" AND DocumentNum <> ''"));
    // Both an empty result and a null MAX mean the series has no number yet, so its zero value is
    // incremented.
    const QString highest = rs.eof() || rs.field(0).isNull() ? DocumentSeriesZeroValue(series) : rs.field(0).toString();
    transaction.setDocumentNum(IncrementCode(highest));
}

bool InsertNumberedTransaction(clsTransaction& transaction, const NumberedHeaderWith& with)
{
    Connection& c = savingConnection(transaction);
    const QString series = DocumentSeries(transaction.TransactionType(), transaction.PaymentType());
    // Only a PostgreSQL header that still needs a number takes the one-statement path. NotFormed
    // falls through to the path below, which is sound because the statement then wrote nothing.
    if (c.engine() == Engine::PostgreSQL && !series.isEmpty() && transaction.DocumentNum().isEmpty()) {
        // Set before numberedInsertSql builds its parameters, so the timestamp is among the
        // inserted column values.
        transaction.setCreationTimeStamp(transaction.context().clock().now());
        QVariantList params;
        Recordset rs = c.OpenRecordset(numberedInsertSql(transaction, series, with, params), params);
        const Numbered done = takeNumberedHeader(rs, transaction, with);
        if (done != Numbered::NotFormed)
            return done == Numbered::Stored;
    }
    // A statement at a time: SQLite's are calls inside this process.
    if (with.shiftOfUser != 0) {
        Recordset rs = c.OpenRecordset(
            QStringLiteral("SELECT ShiftNumber FROM TransactionShift WHERE UserId = ? AND Status = TRUE"),
            {with.shiftOfUser});
        // With no open shift row for the user it returns false before anything is written.
        if (rs.eof())
            return false;
        transaction.setShiftNumber(rs.field(0).toString());
    }
    // On the PostgreSQL fallback the header still lacks a number and it is drawn here. The call
    // does nothing when the header already has one or has no series.
    AssignDocumentNumber(transaction);
    dlTransactions(transaction.context()).InsertTransaction(transaction);
    transaction.setState(kStateLoaded);
    if (with.matchedBooking != 0)
        insertMatch(c, transaction.Id(), with);
    return true;
}

bool SaveNumberedHeaderAlone(clsTransaction& transaction, const NumberedHeaderWith& with)
{
    Context& context = transaction.context();
    if (!context.gConnection)
        throw DatabaseError(QStringLiteral("The database connection is not open."));
    Connection& c = *context.gConnection;
    const QString series = DocumentSeries(transaction.TransactionType(), transaction.PaymentType());
    // Only a PostgreSQL connection with no open transaction, a numbered series, no number yet, no
    // lines and OrderType 0 qualifies. Anything else returns false with nothing written.
    if (c.engine() != Engine::PostgreSQL || c.transactionDepth() > 0 || series.isEmpty() ||
        !transaction.DocumentNum().isEmpty() || transaction.Lines.Count() > 0 || transaction.OrderType() != 0)
        return false;
    // Each attempt works on a copy, and the caller's object is replaced only once the header is
    // stored. A collision or a refused attempt therefore leaves it as given.
    return retryWhenColliding([&] {
        clsTransaction attempt = transaction;
        attempt.setCreationTimeStamp(context.clock().now());
        QVariantList params;
        const QString sql = numberedInsertSql(attempt, series, with, params);
        // The lock statement goes ahead of the insert, so the number drawn is the latest one, as
        // LockDocumentNumbers ensures on the other paths.
        Recordset rs = c.RunAlone(sql, params, {lockDocumentNumbersSql()});
        if (takeNumberedHeader(rs, attempt, with) != Numbered::Stored)
            return false;
        transaction = attempt;
        return true;
    });
}

void SaveNumberedTransaction(Context& context, clsTransaction& transaction)
{
    if (!context.gConnection)
        throw DatabaseError(QStringLiteral("The database connection is not open."));
    // Each attempt of runInTransaction, and any failure, starts again from this copy, so no number
    // or Id from a rolled-back attempt stays on the object.
    const clsTransaction before = transaction;
    try {
        runInTransaction(*context.gConnection, [&] {
            transaction = before;
            LockDocumentNumbers(*context.gConnection);
            AssignDocumentNumber(transaction);
            SaveTransaction(context, transaction);
        });
    } catch (...) {
        transaction = before;
        throw;
    }
}

}  // namespace rvh
