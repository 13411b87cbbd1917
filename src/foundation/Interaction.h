#pragma once

#include <QString>
#include <optional>

namespace rvh {

inline const QString kAppTitle = QStringLiteral("Ravlon Vehicle Hire");

// What the core asks or tells the user in the middle of an operation. The
// windows answer with message boxes; tests answer from a script.
class Interaction {
public:
    enum class Icon { None, Information, Exclamation, Critical, Question };

    virtual ~Interaction() = default;
    virtual void inform(const QString& message, const QString& title = kAppTitle, Icon icon = Icon::Information) = 0;
    virtual bool askYesNo(const QString& message, const QString& title = kAppTitle, Icon icon = Icon::Question) = 0;
    virtual bool askOkCancel(const QString& message, const QString& title = kAppTitle, Icon icon = Icon::Question) = 0;
    // Empty when the user cancels.
    virtual std::optional<QString> askText(const QString& prompt, const QString& title = kAppTitle,
                                           const QString& initial = QString()) = 0;
    // A password typed out of sight (the supervisor confirmation); empty when the user cancels.
    // Without a way to ask, nothing is confirmed.
    virtual std::optional<QString> askPassword(const QString& /*prompt*/, const QString& /*title*/ = kAppTitle)
    {
        return std::nullopt;
    }
};

}  // namespace rvh
