/*
 * Declares an Interaction that puts the core's messages and questions to the user over a parent
 * widget. The parent is held as a plain pointer, may be null and can be replaced later with
 * setParent.
 */
#pragma once

#include "Interaction.h"

class QWidget;

namespace rvh {

// The core's questions as message boxes over a parent window.
class MessageBoxInteraction : public Interaction {
public:
    explicit MessageBoxInteraction(QWidget* parent = nullptr) : m_parent(parent) {}
    // Only the stored pointer changes here; nothing is shown or reparented by this call.
    void setParent(QWidget* parent) { m_parent = parent; }

    void inform(const QString& message, const QString& title, Icon icon) override;
    bool askYesNo(const QString& message, const QString& title, Icon icon) override;
    bool askOkCancel(const QString& message, const QString& title, Icon icon) override;
    std::optional<QString> askText(const QString& prompt, const QString& title, const QString& initial) override;
    std::optional<QString> askPassword(const QString& prompt, const QString& title) override;

private:
    QWidget* m_parent;
};

}  // namespace rvh
