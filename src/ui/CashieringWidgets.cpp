/*
 * Factory functions for the widgets the cashiering windows share. Each widget is created as a
 * child of the given parent, so Qt deletes it with that parent, and each gets an object name so it
 * can be found by name.
 */
#include "CashieringWidgets.h"

#include "Errors.h"
#include "Interaction.h"
#include "ctlNumericEdit.h"

#include <QHeaderView>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>

namespace rvh {

QPushButton* cashieringButton(QWidget* parent, const char* name, const QString& text)
{
    auto* b = new QPushButton(text, parent);
    b->setObjectName(QString::fromLatin1(name));
    // With auto-default off, the button does not become the default when it gets focus, so Enter
    // in a form does not press it.
    b->setAutoDefault(false);
    return b;
}

ctlNumericEdit* amountEdit(QWidget* parent, const char* name, Interaction& interaction)
{
    auto* edit = new ctlNumericEdit(ctlNumericEdit::Kind::Amount, interaction, false, parent);
    edit->setObjectName(QString::fromLatin1(name));
    // Starts empty with a "0.00" placeholder rather than showing a typed zero.
    edit->clear();
    edit->setPlaceholderText(QStringLiteral("0.00"));
    return edit;
}

std::optional<Money> amountOf(const ctlNumericEdit* edit)
{
    // Passes the edit's own reading through; the nullopt and empty-field rules are those of
    // typedMoney.
    return edit->typedMoney();
}

QTableWidget* cashieringGrid(QWidget* parent, const char* name, const QStringList& headings)
{
    // Starts with no rows and one column per heading; callers add the rows.
    auto* grid = new QTableWidget(0, int(headings.size()), parent);
    grid->setObjectName(QString::fromLatin1(name));
    grid->setHorizontalHeaderLabels(headings);
    grid->horizontalHeader()->setStretchLastSection(true);
    grid->verticalHeader()->hide();
    grid->setSelectionBehavior(QAbstractItemView::SelectRows);
    grid->setSelectionMode(QAbstractItemView::SingleSelection);
    grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    return grid;
}

}  // namespace rvh
