#pragma once

#include "Interaction.h"

#include <QString>
#include <exception>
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

// A business rule that said no: the text and title of the box the user sees, its icon, and
// the field the rule is about when there is one (as the record names it: "UserName", "KMIn"),
// for a window to go to. Every rule of the core throws this one type, so any window shows
// any rule's refusal alike.
class Refusal : public Error {
public:
    explicit Refusal(const QString& message, QString title = kAppTitle,
                     Interaction::Icon icon = Interaction::Icon::Exclamation, QString field = {})
        : Error(message), m_title(std::move(title)), m_icon(icon), m_field(std::move(field))
    {
    }
    const QString& title() const { return m_title; }
    Interaction::Icon icon() const { return m_icon; }
    const QString& field() const { return m_field; }

private:
    QString m_title;
    Interaction::Icon m_icon;
    QString m_field;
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
    bool isRetryable() const
    {
        return m_nativeCode == QLatin1String("40001") || m_nativeCode == QLatin1String("40P01");
    }

private:
    QString m_statement;
    QString m_nativeCode;
};

// What the user is shown for any error: a refusal's own title, text and icon; for anything
// else (a database failure, a file that cannot be written) the failure's text after
// "The following error occurred: " under the program's title.
struct ErrorReport {
    QString title;
    QString text;
    Interaction::Icon icon = Interaction::Icon::Critical;
};
ErrorReport reportOf(const std::exception& failure);

// Tells the user about any error through the interaction, in the words of reportOf.
void showError(Interaction& ui, const std::exception& failure);

}  // namespace rvh
