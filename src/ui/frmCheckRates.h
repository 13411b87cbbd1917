#pragma once

#include "pricing/RateCheck.h"

#include <QDialog>
#include <functional>

class QTableWidget;

namespace rvh {

class Context;

// Open reservations whose charge lines were priced at another rate than the
// rate's price now: tick them to bring them to the current rate, or export the
// list as an HTML report.
class frmCheckRates : public QDialog {
    Q_OBJECT
public:
    explicit frmCheckRates(Context& context, QWidget* parent = nullptr);

    // Reads the list again; tells the user when there is nothing to correct.
    void Refresh();
    // Where the report goes; by default the user picks a file. Empty: no report.
    void setReportPathChooser(std::function<QString()> choose) { m_choosePath = std::move(choose); }

private:
    QList<qint64> tickedReservations() const;
    void updateRates();
    void exportReport();

    Context& m_context;
    QTableWidget* m_rates;
    std::vector<IncorrectRate> m_found;
    std::function<QString()> m_choosePath;
};

}  // namespace rvh
