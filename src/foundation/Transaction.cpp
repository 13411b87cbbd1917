#include "Transaction.h"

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

}  // namespace rvh
