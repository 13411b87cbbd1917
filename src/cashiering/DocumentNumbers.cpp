#include "DocumentNumbers.h"

#include "Codes.h"
#include "Context.h"
#include "DataAccess.h"
#include "TransactionData.h"
#include "Transactions.h"

namespace rvh {

namespace {

// Which rows belong to a series: the same rule that picks the series, so that
// a number of one series never seeds another and every member counts.
QString seriesCondition(const QString& series)
{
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
    return QStringLiteral("NOT (TransactionType IN (0, 1, 2, 3, 7, 8, 9, 11))");
}

// IncrementCode of S.Highest for the usual endings (a last digit below 9, or a 9 after a
// digit below 9) in SQL; null for the others, which the caller mends with IncrementCode.
QString nextNumberSql()
{
    static const QString belowNine = QStringLiteral("('0', '1', '2', '3', '4', '5', '6', '7', '8')");
    static const QString last = QStringLiteral("substr(S.Highest, length(S.Highest), 1)");
    static const QString before = QStringLiteral("substr(S.Highest, length(S.Highest) - 1, 1)");
    return QStringLiteral(
               "CASE WHEN %1 IN %3 THEN upper(substr(S.Highest, 1, length(S.Highest) - 1)) || "
               "CAST(CAST(%1 AS integer) + 1 AS text) "
               "WHEN %1 = '9' AND %2 IN %3 THEN upper(substr(S.Highest, 1, length(S.Highest) - 2)) || "
               "CAST(CAST(%2 AS integer) + 1 AS text) || '0' END")
        .arg(last, before, belowNine);
}

void insertMatch(Connection& c, qint64 transactionId, const NumberedHeaderWith& with)
{
    c.ExecuteSql(QStringLiteral("INSERT INTO BookingReceiptMatch (ResNum, TransactionId, Amount) VALUES (?, ?, ?)"),
                 {with.matchedBooking, transactionId, QVariant::fromValue(with.matchedAmount)});
}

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
    return series + QString(5, QLatin1Char('0'));
}

void LockDocumentNumbers(Connection& connection)
{
    // SQLite's writers already take turns (BEGIN IMMEDIATE). A PostgreSQL
    // transaction sees the data as of its first read, so the lock comes first.
    if (connection.engine() == Engine::PostgreSQL)
        connection.executeNative(QStringLiteral("LOCK TABLE TransactionHeader IN SHARE ROW EXCLUSIVE MODE"));
}

void AssignDocumentNumber(clsTransaction& transaction)
{
    if (!transaction.DocumentNum().isEmpty())
        return;
    const QString series = DocumentSeries(transaction.TransactionType(), transaction.PaymentType());
    if (series.isEmpty())
        return;
    Connection& c = savingConnection(transaction);
    Recordset rs = c.OpenRecordset(QStringLiteral("SELECT MAX(DocumentNum) FROM TransactionHeader WHERE ") +
                                   seriesCondition(series) + QStringLiteral(" AND DocumentNum <> ''"));
    const QString highest = rs.eof() || rs.field(0).isNull() ? DocumentSeriesZeroValue(series) : rs.field(0).toString();
    transaction.setDocumentNum(IncrementCode(highest));
}

bool InsertNumberedTransaction(clsTransaction& transaction, const NumberedHeaderWith& with)
{
    Connection& c = savingConnection(transaction);
    const QString series = DocumentSeries(transaction.TransactionType(), transaction.PaymentType());
    if (c.engine() != Engine::PostgreSQL || series.isEmpty() || !transaction.DocumentNum().isEmpty()) {
        // A statement at a time: SQLite's are calls inside this process.
        if (with.shiftOfUser != 0) {
            Recordset rs = c.OpenRecordset(
                QStringLiteral("SELECT ShiftNumber FROM TransactionShift WHERE UserId = ? AND Status = TRUE"),
                {with.shiftOfUser});
            if (rs.eof())
                return false;
            transaction.setShiftNumber(rs.field(0).toString());
        }
        AssignDocumentNumber(transaction);
        dlTransactions(transaction.context()).InsertTransaction(transaction);
        transaction.setState(kStateLoaded);
        if (with.matchedBooking != 0)
            insertMatch(c, transaction.Id(), with);
        return true;
    }

    // One statement: the highest number, the header with the next one (and the open shift),
    // the match row; it returns the highest number, so that the number is checked here.
    transaction.setCreationTimeStamp(transaction.context().clock().now());
    QStringList names, values;
    QVariantList params{DocumentSeriesZeroValue(series)};
    for (const ColumnMap<clsTransaction>& column : clsTransaction::columns()) {
        if (!(column.use & Inserted))
            continue;
        const QString name = QString::fromLatin1(column.column);
        names << name;
        if (name == QLatin1String("DocumentNum")) {
            values << nextNumberSql();
        } else if (name == QLatin1String("ShiftNumber") && with.shiftOfUser != 0) {
            values << QStringLiteral("W.ShiftNumber");
        } else {
            values << QStringLiteral("?");
            params << columnValue(transaction, column);
        }
    }
    QString sql = QStringLiteral(
                      "WITH S AS (SELECT COALESCE(MAX(DocumentNum), ?) AS Highest FROM TransactionHeader "
                      "WHERE ") +
                  seriesCondition(series) +
                  QStringLiteral(" AND DocumentNum <> ''), H AS (INSERT INTO TransactionHeader (%1) SELECT %2 FROM S")
                      .arg(names.join(QStringLiteral(", ")), values.join(QStringLiteral(", ")));
    if (with.shiftOfUser != 0) {
        sql += QStringLiteral(
            ", (SELECT MIN(ShiftNumber) AS ShiftNumber FROM TransactionShift "
            "WHERE UserId = ? AND Status = TRUE) W WHERE W.ShiftNumber IS NOT NULL");
        params << with.shiftOfUser;
    }
    sql += QStringLiteral(" RETURNING Id, DocumentNum, ShiftNumber)");
    if (with.matchedBooking != 0) {
        sql += QStringLiteral(
            ", M AS (INSERT INTO BookingReceiptMatch (ResNum, TransactionId, Amount) "
            "SELECT ?, Id, ? FROM H)");
        params << with.matchedBooking << QVariant::fromValue(with.matchedAmount);
    }
    sql += QStringLiteral(" SELECT H.Id, H.DocumentNum, H.ShiftNumber, S.Highest FROM H, S");
    Recordset rs = c.OpenRecordset(sql, params);
    if (rs.eof())
        return false;  // no open shift: nothing was written
    const qint64 id = rs.field(0).toLong();
    const QString drawn = rs.field(1).toString();
    const QString shift = rs.field(2).toString();
    const QString next = IncrementCode(rs.field(3).toString());
    rs.close();
    if (drawn != next)
        c.ExecuteSql(QStringLiteral("UPDATE TransactionHeader SET DocumentNum = ? WHERE Id = ?"), {next, id});
    transaction.setId(id);
    transaction.setDocumentNum(next);
    transaction.setShiftNumber(shift);
    transaction.setState(kStateLoaded);
    return true;
}

void SaveNumberedTransaction(Context& context, clsTransaction& transaction)
{
    if (!context.gConnection)
        throw DatabaseError(QStringLiteral("The database connection is not open."));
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
