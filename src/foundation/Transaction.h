#pragma once

#include "Connection.h"
#include "Errors.h"

#include <QStringList>
#include <exception>
#include <utility>

namespace rvh {

// Everything between construction and the end of scope commits together, or
// not at all when an exception leaves the scope. Guards nest: only the
// outermost one begins and commits.
class TransactionGuard {
public:
    explicit TransactionGuard(Connection& connection);
    ~TransactionGuard() noexcept(false);
    TransactionGuard(const TransactionGuard&) = delete;
    TransactionGuard& operator=(const TransactionGuard&) = delete;

    void commit();

private:
    Connection& m_connection;
    int m_uncaught;
    bool m_done = false;
};

// A random wait that grows with the attempt, so that two workstations that
// collided do not collide again at once.
void backOffBeforeRetry(int attempt);

// From here to the end of the enclosing transaction, other transactions that
// take a turn on the same key (compared without regard to case) wait for this
// one. SQLite's writers take turns anyway (BEGIN IMMEDIATE); on PostgreSQL this
// queues savers of one key without holding up savers of others. Throws Error
// outside a transaction.
void takeTurnOn(Connection& connection, const QString& key);

// What an operation waits its turn on before its transaction begins: the number
// series it draws from, then the records whose rules it checks. Every operation
// takes them in this one order, so two of them never wait on each other in a circle.
struct Turns {
    QStringList series;
    QStringList records;

    bool isEmpty() const { return series.isEmpty() && records.isEmpty(); }
    Turns& operator+=(const Turns& other);
    // Series, then records, each sorted and without repeats, compared without regard to case.
    QStringList ordered() const;
};

// Holds the turns from construction to destruction. On PostgreSQL they are taken
// before the transaction begins, so that its snapshot already holds what the
// previous holder wrote (a turn taken inside a serializable transaction comes
// too late for that).
class TurnsHeld {
public:
    TurnsHeld(Connection& connection, const Turns& turns);
    ~TurnsHeld();
    TurnsHeld(const TurnsHeld&) = delete;
    TurnsHeld& operator=(const TurnsHeld&) = delete;

private:
    void release();

    Connection& m_connection;
    bool m_held = false;
};

// The message of an operation that kept colliding with other workstations.
DatabaseError busyDatabaseError(const DatabaseError& last);

// Runs the operation again after a serialization failure or deadlock (PostgreSQL), a
// bounded number of times; the operation is a whole transaction each time.
template <typename F>
auto retryWhenColliding(F&& operation)
{
    constexpr int kAttempts = 12;
    for (int attempt = 1;; ++attempt) {
        try {
            return operation();
        } catch (const DatabaseError& e) {
            if (!e.isRetryable())
                throw;
            if (attempt == kAttempts)
                throw busyDatabaseError(e);
            backOffBeforeRetry(attempt);
        }
    }
}

// Runs a business operation in one transaction, after taking its turns. On
// PostgreSQL the whole operation runs again after a serialization failure or
// deadlock, a bounded number of times. Inside a transaction already begun the
// operation joins it and takes its turns there.
template <typename F>
auto runInTransaction(Connection& connection, const Turns& turns, F&& operation)
{
    if (connection.transactionDepth() > 0) {
        for (const QString& key : turns.ordered())
            takeTurnOn(connection, key);
        return operation();
    }
    return retryWhenColliding([&] {
        TurnsHeld held(connection, turns);
        TransactionGuard guard(connection);
        if constexpr (std::is_void_v<decltype(operation())>) {
            operation();
            guard.commit();
        } else {
            auto result = operation();
            guard.commit();
            return result;
        }
    });
}

template <typename F>
auto runInTransaction(Connection& connection, F&& operation)
{
    return runInTransaction(connection, Turns{}, std::forward<F>(operation));
}

}  // namespace rvh
