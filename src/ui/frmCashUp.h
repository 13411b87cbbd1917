#pragma once

#include "cashiering/ShiftReports.h"

#include <QDialog>

class QLabel;
class QLineEdit;
class QTableWidget;

namespace rvh {

class Context;
class ctlNumericEdit;

// The cash-up of a shift: the takings by method, the cash counted and the
// float, the closing and balancing totals and the difference; closes the shift.
class frmCashUp : public QDialog {
    Q_OBJECT
public:
    frmCashUp(Context& context, const QString& shiftNumber, QWidget* parent = nullptr);

    // The cash-up as the fields give it; empty when an amount is not valid.
    std::optional<CashUp> Declared() const;

private:
    void Refresh();
    void recalculate();
    void cashUp();
    void showTakings();
    void showShiftSummary();

    Context& m_context;
    QString m_shiftNumber;
    TakingsSummary m_summary;
    QTableWidget* m_methods;
    ctlNumericEdit* m_cash;
    ctlNumericEdit* m_float;
    QLabel* m_closing;
    QLabel* m_balancing;
    QLabel* m_shortOver;
};

}  // namespace rvh
