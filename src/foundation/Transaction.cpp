/*
 * Runs database work inside transactions. TransactionGuard commits at the end of its scope, or
 * rolls back when an exception leaves it. TurnsHeld and takeTurnOn make workstations take turns
 * per key through PostgreSQL advisory locks, and backOffBeforeRetry spaces out retries. TurnsHeld
 * takes its locks before the guard begins, and the header's templates combine both with retrying
 * on collisions.
 */
#include "Transaction.h"

#include <QRandomGenerator>
#include <QThread>
#include <algorithm>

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
    // More exceptions in flight than at construction means this scope is being left by an
    // exception.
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
    // The guard is marked done before committing, so the destructor does not try again after a
    // commit that throws.
    m_done = true;
    m_connection.commitTransaction();
}

void backOffBeforeRetry(int attempt)
{
    // Grows from about 10 ms to 800 ms; the random part keeps colliders apart.
    const int ceiling = std::min(5 << std::min(attempt, 8), 800);
    // With attempt 1 the ceiling is 10, giving a sleep of 2 to 11 ms. With attempt 7 the ceiling
    // is 640. From attempt 8 on, 5 << 8 = 1280 is capped at 800, giving a sleep of 200 to 999 ms.
    QThread::msleep(ceiling / 4 + QRandomGenerator::global()->bounded(ceiling));
}

namespace {

// This is a session lock, held past the transaction until it is unlocked. The key is lowercased
// before hashing, so keys that differ only in case share one lock, the same comparison
// sortedUnique uses.
const QString kTakeTurn = QStringLiteral("SELECT pg_advisory_lock(hashtextextended(lower(CAST(? AS text)), 0))");

QStringList sortedUnique(QStringList keys)
{
    std::sort(keys.begin(), keys.end(),
              [](const QString& a, const QString& b) { return a.compare(b, Qt::CaseInsensitive) < 0; });
    // std::unique removes only neighbours, so the case-insensitive sort must come first. For
    // example, "b", "A", "a" sorts with the two a's side by side and leaves two keys.
    keys.erase(std::unique(keys.begin(), keys.end(),
                           [](const QString& a, const QString& b) { return a.compare(b, Qt::CaseInsensitive) == 0; }),
               keys.end());
    return keys;
}

}  // namespace

void takeTurnOn(Connection& connection, const QString& key)
{
    if (connection.transactionDepth() == 0)
        throw Error(QStringLiteral("A turn on \"%1\" is taken only inside a transaction.").arg(key));
    // On other engines only the transaction check applies. The xact lock ends with the transaction
    // itself.
    if (connection.engine() == Engine::PostgreSQL)
        connection.OpenRecordset(
            QStringLiteral("SELECT pg_advisory_xact_lock(hashtextextended(lower(CAST(? AS text)), 0))"), {key});
}

Turns& Turns::operator+=(const Turns& other)
{
    series += other.series;
    records += other.records;
    return *this;
}

QStringList Turns::ordered() const
{
    return sortedUnique(series) + sortedUnique(records);
}

TurnsHeld::TurnsHeld(Connection& connection, const Turns& turns) : m_connection(connection)
{
    if (turns.isEmpty() || connection.engine() != Engine::PostgreSQL)
        return;
    // Session locks, taken outside the transaction and given back after it ends.
    m_held = true;
    try {
        for (const QString& key : turns.ordered())
            connection.OpenRecordset(kTakeTurn, {key});
    } catch (...) {
        release();
        throw;
    }
}

TurnsHeld::~TurnsHeld()
{
    release();
}

void TurnsHeld::release()
{
    if (!m_held)
        return;
    // Cleared first, so a second call does nothing.
    m_held = false;
    try {
        // Only this class takes session locks, and only outside a transaction.
        m_connection.OpenRecordset(QStringLiteral("SELECT pg_advisory_unlock_all()"));
    } catch (...) {
        // A connection that failed has given its locks back with its session.
    }
}

DatabaseError busyDatabaseError(const DatabaseError& last)
{
    // Keeps the native code of the last error but none of its text.
    return DatabaseError(QStringLiteral("Other workstations kept changing the same records at the same moment, so "
                                        "this could not be saved. Nothing was saved; please try again."),
                         {}, last.nativeCode());
}

}  // namespace rvh
