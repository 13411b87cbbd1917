/*
 * Holds one number of a chosen kind and shows it as text: the setters store a value and redraw it,
 * and check parses the typed text back into it. When the text is no number, check tells the user,
 * puts the last accepted value back and keeps the focus in the field. check runs when editing
 * finishes and on Enter, and valueEdited follows only for text that was typed and accepted.
 */
#include "ctlNumericEdit.h"

#include "Interaction.h"

#include <QKeyEvent>
#include <cmath>
#include <limits>

namespace rvh {

ctlNumericEdit::ctlNumericEdit(Kind kind, Interaction& interaction, bool fourDecimals, QWidget* parent)
    : QLineEdit(parent), m_kind(kind), m_interaction(interaction), m_fourDecimals(fourDecimals)
{
    setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    connect(this, &QLineEdit::editingFinished, this, [this] {
        // Showing the value again clears the modified flag: read it first.
        const bool typed = isModified();
        // check runs even for unmodified text, so a field that loses the focus is always redrawn
        // in its standard form.
        if (check() && typed)
            emit valueEdited();
    });
    display();
}

void ctlNumericEdit::setMoney(Money value)
{
    m_money = value;
    m_number = value.toDouble();
    display();
}

void ctlNumericEdit::setWhole(int value)
{
    m_number = value;
    display();
}

void ctlNumericEdit::setDecimal(double value)
{
    m_number = value;
    display();
}

void ctlNumericEdit::display()
{
    switch (m_kind) {
    case Kind::Amount:
        setText(m_money.format(m_fourDecimals));
        break;
    case Kind::Whole:
        // The value is cast to qint64, so any fraction held in m_number is dropped from the
        // display.
        setText(QString::number(qint64(m_number)));
        break;
    case Kind::Decimal:
        // Fifteen significant digits, so 0.1 shows as 0.1 rather than with binary noise.
        setText(QString::number(m_number, 'g', 15));
        break;
    }
}

void ctlNumericEdit::keyPressEvent(QKeyEvent* event)
{
    // A refused value swallows Enter here; an accepted one has been redrawn and Enter goes on to
    // QLineEdit.
    if ((event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) && !check()) {
        event->accept();
        return;
    }
    QLineEdit::keyPressEvent(event);
}

std::optional<Money> ctlNumericEdit::typedMoney() const
{
    const QString typed = text().trimmed();
    // Empty text counts as a zero amount, the same value check stores for it.
    return typed.isEmpty() ? Money() : Money::parse(typed);
}

bool ctlNumericEdit::check()
{
    // Guards re-entry while the message box is open: the focus change finishes editing and would
    // call check again.
    if (m_checking)
        return true;
    const QString typed = text().trimmed();
    bool ok = true;
    if (typed.isEmpty()) {
        m_money = Money();
        m_number = 0;
    } else if (m_kind == Kind::Amount) {
        const std::optional<Money> parsed = Money::parse(typed);
        ok = parsed.has_value();
        if (ok) {
            m_money = *parsed;
            m_number = parsed->toDouble();
        }
    } else if (m_kind == Kind::Whole) {
        const qint64 value = typed.toLongLong(&ok);
        // Parsed as 64-bit and then bounded to int, so "3000000000" parses but is refused.
        ok = ok && value >= std::numeric_limits<int>::min() && value <= std::numeric_limits<int>::max();
        if (ok)
            m_number = double(value);
    } else {
        const double value = typed.toDouble(&ok);
        // Infinite and NaN results are refused as well.
        ok = ok && std::isfinite(value);
        if (ok)
            m_number = value;
    }
    if (!ok) {
        // The box takes the focus, which would finish the editing a second time.
        m_checking = true;
        m_interaction.inform(QStringLiteral("Value entered must be numeric"), QStringLiteral("Invalid Value"),
                             Interaction::Icon::Exclamation);
        m_checking = false;
        // The failed parse left m_money and m_number untouched, so redrawing them restores the
        // last accepted value.
        display();
        setFocus();
        selectAll();
        return false;
    }
    display();
    return true;
}

}  // namespace rvh
