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
    Context& context = transaction.context();
    if (!context.gConnection)
        throw DatabaseError(QStringLiteral("The database connection is not open."));
    Connection& c = *context.gConnection;
    if (c.transactionDepth() == 0)
        throw Error(QStringLiteral("A document number is drawn only while the document is being saved."));
    Recordset rs = c.OpenRecordset(QStringLiteral("SELECT MAX(DocumentNum) FROM TransactionHeader WHERE ") +
                                   seriesCondition(series) + QStringLiteral(" AND DocumentNum <> ''"));
    const QString highest = rs.eof() || rs.field(0).isNull() ? DocumentSeriesZeroValue(series) : rs.field(0).toString();
    transaction.setDocumentNum(IncrementCode(highest));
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
