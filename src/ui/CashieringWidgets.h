#pragma once

// Small pieces the cashiering windows share.

#include "Money.h"

#include <QString>
#include <optional>

class QLineEdit;
class QPushButton;
class QTableWidget;
class QWidget;

namespace rvh {

QPushButton* cashieringButton(QWidget* parent, const char* name, const QString& text);
// A right-aligned amount field, empty meaning 0.00.
QLineEdit* amountEdit(QWidget* parent, const char* name);
// Empty when the text is not an amount; an empty field is 0.00.
std::optional<Money> amountOf(const QLineEdit* edit);
// A read-only grid with whole-row selection.
QTableWidget* cashieringGrid(QWidget* parent, const char* name, const QStringList& headings);

}  // namespace rvh
