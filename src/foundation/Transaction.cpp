#include "Transaction.h"

#include <QRandomGenerator>
#include <algorithm>
#include <QThread>

namespace rvh {

TransactionGuard::TransactionGuard(Connection& connection)
    : m_connection(connection), m_uncaught(std::uncaught_exceptions())
{
    m_connection.beginTransaction();
}

TransactionGuard::~TransactionGuard() noexcept(false)
{
    if (m_done)
        return;
    if (std::uncaught_exceptions() > m_uncaught) {
        try {
            m_connection.rollbackTransaction();
        } catch (...) {
            // The exception in flight says more than a failed rollback.
        }
        return;
    }
    commit();
}

void TransactionGuard::commit()
{
    if (m_done)
        return;
    m_done = true;
    m_connection.commitTransaction();
}

void backOffBeforeRetry(int attempt)
{
    const int ceiling = 10 * std::min(attempt, 8);
    QThread::msleep(1 + QRandomGenerator::global()->bounded(ceiling));
}

void takeTurnOn(Connection& connection, const QString& key)
{
    if (connection.transactionDepth() == 0)
        throw Error(QStringLiteral("A turn on \"%1\" is taken only inside a transaction.").arg(key));
    if (connection.engine() == Engine::PostgreSQL)
        connection.OpenRecordset(
            QStringLiteral("SELECT pg_advisory_xact_lock(hashtextextended(lower(CAST(? AS text)), 0))"), {key});
}

}  // namespace rvh
