#pragma once

// Small pieces the rate, tax, season, special and price windows share.

#include "WindowParts.h"

#include <QString>

class QCheckBox;
class QLineEdit;
class QTableWidget;
class QWidget;

namespace rvh {

namespace pricingui {

QLineEdit* lineEdit(QWidget* parent, const char* name, const QString& text = QString());
QCheckBox* checkBox(QWidget* parent, const char* name, const QString& text, bool checked = false);
// A read-only grid that selects whole rows, one at a time.
QTableWidget* grid(QWidget* parent, const char* name, const QStringList& headers);
void setCell(QTableWidget* grid, int row, int column, const QString& text, bool number = false);

}  // namespace pricingui

}  // namespace rvh
