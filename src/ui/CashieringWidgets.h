#pragma once

// Small pieces the cashiering windows share.

#include "Money.h"

#include <QString>
#include <optional>

class QPushButton;
class QTableWidget;
class QWidget;

namespace rvh {

class Interaction;
class ctlNumericEdit;

QPushButton* cashieringButton(QWidget* parent, const char* name, const QString& text);
// An amount field of two decimals, empty meaning 0.00.
ctlNumericEdit* amountEdit(QWidget* parent, const char* name, Interaction& interaction);
// Empty when the text is not an amount; an empty field is 0.00.
std::optional<Money> amountOf(const ctlNumericEdit* edit);
// A read-only grid with whole-row selection.
QTableWidget* cashieringGrid(QWidget* parent, const char* name, const QStringList& headings);

}  // namespace rvh
