/*
 * Small factories for the pricing windows' widgets. Each one creates a widget owned by the given
 * parent, sets its object name from a Latin-1 name and applies a common setup. setCell fills one
 * cell of such a grid and right-aligns the text when it is a number.
 */
#include "PricingWindows.h"

#include "Context.h"

#include <QCheckBox>
#include <QHeaderView>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>

namespace rvh::pricingui {

QLineEdit* lineEdit(QWidget* parent, const char* name, const QString& text)
{
    auto* edit = new QLineEdit(text, parent);
    edit->setObjectName(QString::fromLatin1(name));
    return edit;
}

QCheckBox* checkBox(QWidget* parent, const char* name, const QString& text, bool checked)
{
    auto* box = new QCheckBox(text, parent);
    box->setObjectName(QString::fromLatin1(name));
    box->setChecked(checked);
    return box;
}

QTableWidget* grid(QWidget* parent, const char* name, const QStringList& headers)
{
    // Starts with no rows and one column per header, so callers set the row count before they call
    // setCell.
    auto* g = new QTableWidget(0, int(headers.size()), parent);
    g->setObjectName(QString::fromLatin1(name));
    g->setHorizontalHeaderLabels(headers);
    // The last column takes the spare width, and row numbers are hidden.
    g->horizontalHeader()->setStretchLastSection(true);
    g->verticalHeader()->hide();
    g->setSelectionBehavior(QAbstractItemView::SelectRows);
    g->setSelectionMode(QAbstractItemView::SingleSelection);
    // Cells cannot be edited in place.
    g->setEditTriggers(QAbstractItemView::NoEditTriggers);
    return g;
}

void setCell(QTableWidget* grid, int row, int column, const QString& text, bool number)
{
    auto* cell = new QTableWidgetItem(text);
    if (number)
        cell->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
    // setItem hands the item to the grid and replaces any item already in that cell; the row and
    // column must already exist.
    grid->setItem(row, column, cell);
}

}  // namespace rvh::pricingui
