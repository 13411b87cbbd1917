/*
 * Implements Interaction with modal Qt dialogs over m_parent: message boxes for notices and
 * questions, and QInputDialog for text and passwords. Each call blocks until the user answers. The
 * clicked button is turned into a bool, or into an optional string where text is asked for.
 */
#include "MessageBoxInteraction.h"

#include <QInputDialog>
#include <QMessageBox>

namespace rvh {

namespace {

// None, and any value the switch does not list, gives no icon.
QMessageBox::Icon boxIcon(Interaction::Icon icon)
{
    switch (icon) {
    case Interaction::Icon::Information:
        return QMessageBox::Information;
    case Interaction::Icon::Exclamation:
        return QMessageBox::Warning;
    case Interaction::Icon::Critical:
        return QMessageBox::Critical;
    case Interaction::Icon::Question:
        return QMessageBox::Question;
    case Interaction::Icon::None:
        break;
    }
    return QMessageBox::NoIcon;
}

// Returns the standard button that closed the box, as exec gives it.
int run(QWidget* parent, const QString& message, const QString& title, Interaction::Icon icon,
        QMessageBox::StandardButtons buttons, QMessageBox::StandardButton defaultButton)
{
    QMessageBox box(boxIcon(icon), title, message, buttons, parent);
    box.setDefaultButton(defaultButton);
    return box.exec();
}

}  // namespace

void MessageBoxInteraction::inform(const QString& message, const QString& title, Icon icon)
{
    run(m_parent, message, title, icon, QMessageBox::Ok, QMessageBox::Ok);
}

bool MessageBoxInteraction::askYesNo(const QString& message, const QString& title, Icon icon)
{
    // Yes is the default, so Enter answers Yes; any other result is false.
    return run(m_parent, message, title, icon, QMessageBox::Yes | QMessageBox::No, QMessageBox::Yes) ==
           QMessageBox::Yes;
}

bool MessageBoxInteraction::askOkCancel(const QString& message, const QString& title, Icon icon)
{
    return run(m_parent, message, title, icon, QMessageBox::Ok | QMessageBox::Cancel, QMessageBox::Ok) ==
           QMessageBox::Ok;
}

std::optional<QString> MessageBoxInteraction::askText(const QString& prompt, const QString& title,
                                                      const QString& initial)
{
    bool ok = false;
    const QString text = QInputDialog::getText(m_parent, title, prompt, QLineEdit::Normal, initial, &ok);
    // Cancel gives nullopt, which differs from OK on an empty field, which gives an empty string.
    if (!ok)
        return std::nullopt;
    return text;
}

std::optional<QString> MessageBoxInteraction::askPassword(const QString& prompt, const QString& title)
{
    bool ok = false;
    // Typed characters are masked and the field always starts empty.
    const QString text = QInputDialog::getText(m_parent, title, prompt, QLineEdit::Password, QString(), &ok);
    if (!ok)
        return std::nullopt;
    return text;
}

}  // namespace rvh
