#pragma once

#include "Interaction.h"

#include <gtest/gtest.h>
#include <QList>
#include <QStringList>
#include <QVariant>

namespace rvh {

// Answers the core's questions from a script and records everything it was
// told or asked. An unscripted question fails the test.
class ScriptedInteraction : public Interaction {
public:
    struct Entry {
        QString kind;  // "inform", "yesno", "okcancel", "text", "password"
        QString message;
        QString title;
        Icon icon;
    };

    // Answers are used in order: bool for yes/no and ok/cancel, QString (or a null QVariant = cancel) for text
    // and passwords.
    void answer(const QVariant& reply) { m_answers.append(reply); }

    void inform(const QString& message, const QString& title, Icon icon) override
    {
        m_log.append({QStringLiteral("inform"), message, title, icon});
    }
    bool askYesNo(const QString& message, const QString& title, Icon icon) override
    {
        m_log.append({QStringLiteral("yesno"), message, title, icon});
        return next(message).toBool();
    }
    bool askOkCancel(const QString& message, const QString& title, Icon icon) override
    {
        m_log.append({QStringLiteral("okcancel"), message, title, icon});
        return next(message).toBool();
    }
    std::optional<QString> askText(const QString& prompt, const QString& title, const QString&) override
    {
        m_log.append({QStringLiteral("text"), prompt, title, Icon::Question});
        const QVariant reply = next(prompt);
        if (reply.isNull())
            return std::nullopt;
        return reply.toString();
    }

    std::optional<QString> askPassword(const QString& prompt, const QString& title) override
    {
        m_log.append({QStringLiteral("password"), prompt, title, Icon::Question});
        const QVariant reply = next(prompt);
        if (reply.isNull())
            return std::nullopt;
        return reply.toString();
    }

    const QList<Entry>& log() const { return m_log; }
    QStringList messages() const
    {
        QStringList all;
        for (const Entry& e : m_log)
            all << e.message;
        return all;
    }
    bool allAnswersUsed() const { return m_answers.isEmpty(); }

private:
    QVariant next(const QString& question)
    {
        if (m_answers.isEmpty()) {
            ADD_FAILURE() << "unscripted question: " << question.toStdString();
            return QVariant();
        }
        return m_answers.takeFirst();
    }

    QList<QVariant> m_answers;
    QList<Entry> m_log;
};

}  // namespace rvh
