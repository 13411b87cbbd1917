#pragma once

#include "Connection.h"
#include "Errors.h"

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

// A short random wait that grows with the attempt, so that two workstations
// that collided do not collide again at once.
void backOffBeforeRetry(int attempt);

// From here to the end of the enclosing transaction, other transactions that
// take a turn on the same key (compared without regard to case) wait for this
// one. SQLite's writers take turns anyway (BEGIN IMMEDIATE); on PostgreSQL this
// queues savers of one key without holding up savers of others. Throws Error
// outside a transaction.
void takeTurnOn(Connection& connection, const QString& key);

// Runs a business operation in one transaction. On PostgreSQL the whole
// operation runs again after a serialization failure or deadlock, a few times.
template <typename F>
auto runInTransaction(Connection& connection, F&& operation)
{
    if (connection.transactionDepth() > 0)
        return operation();
    constexpr int kAttempts = 10;
    for (int attempt = 1;; ++attempt) {
        try {
            TransactionGuard guard(connection);
            if constexpr (std::is_void_v<decltype(operation())>) {
                operation();
                guard.commit();
                return;
            } else {
                auto result = operation();
                guard.commit();
                return result;
            }
        } catch (const DatabaseError& e) {
            if (!e.isRetryable() || attempt == kAttempts)
                throw;
            backOffBeforeRetry(attempt);
        }
    }
}

}  // namespace rvh
