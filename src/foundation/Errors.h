#pragma once

#include <QString>
#include <stdexcept>

namespace rvh {

// Base of every error the core throws; the message is shown to the user as it stands.
class Error : public std::runtime_error {
public:
    explicit Error(const QString& message) : std::runtime_error(message.toStdString()), m_message(message) {}
    const QString& message() const { return m_message; }

private:
    QString m_message;
};

// A failure of the database or its driver. Carries the driver's text and the statement.
class DatabaseError : public Error {
public:
    DatabaseError(const QString& message, QString statement = {}, QString nativeCode = {})
        : Error(statement.isEmpty() ? message : message + QStringLiteral("\nStatement: ") + statement),
          m_statement(std::move(statement)), m_nativeCode(std::move(nativeCode))
    {
    }
    const QString& statement() const { return m_statement; }
    // SQLSTATE on PostgreSQL, the extended result code on SQLite.
    const QString& nativeCode() const { return m_nativeCode; }
    // Serialization failure or deadlock: the whole operation may be run again.
    bool isRetryable() const { return m_nativeCode == QLatin1String("40001") || m_nativeCode == QLatin1String("40P01"); }

private:
    QString m_statement;
    QString m_nativeCode;
};

}  // namespace rvh
