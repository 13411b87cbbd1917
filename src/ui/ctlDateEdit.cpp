/*
 * Lets a digit start a new value for the section under the cursor: a digit typed outside a typing
 * run, with nothing selected, first selects the current section so the base field replaces it.
 * Focus changes and clicks end the run.
 */
#include "ctlDateEdit.h"

#include <QKeyEvent>
#include <QLineEdit>

namespace rvh {

ctlDateEdit::ctlDateEdit(QWidget* parent) : QDateEdit(parent) {}

void ctlDateEdit::keyPressEvent(QKeyEvent* event)
{
    const bool digit = !event->text().isEmpty() && event->text().at(0).isDigit();
    if (digit && !m_typingSection && !lineEdit()->hasSelectedText())
        setSelectedSection(currentSection());
    const Section before = currentSection();
    QDateEdit::keyPressEvent(event);
    m_typingSection = digit && currentSection() == before;
}

void ctlDateEdit::focusInEvent(QFocusEvent* event)
{
    m_typingSection = false;
    QDateEdit::focusInEvent(event);
}

void ctlDateEdit::mousePressEvent(QMouseEvent* event)
{
    m_typingSection = false;
    QDateEdit::mousePressEvent(event);
}

}  // namespace rvh
