#pragma once

#include <QDialog>

class QTableWidget;

namespace rvh {

class Context;

// The yearly interest rates paid on contract deposits, each from a start date to an
// end date (empty: no end). Saving replaces the whole list.
class frmDepositInterestRates : public QDialog {
    Q_OBJECT
public:
    explicit frmDepositInterestRates(Context& context, QWidget* parent = nullptr);

    // Reads the list, saves it and closes; false (after telling the user) when a row is not understood
    // or the list is refused.
    bool save();

private:
    void addRow(const QString& percentage, const QString& start, const QString& end);

    Context& m_context;
    QTableWidget* m_rates;
};

}  // namespace rvh
