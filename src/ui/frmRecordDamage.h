#pragma once

#include "reservations/Damage.h"

#include <QDialog>

class QComboBox;
class QDateEdit;
class QPlainTextEdit;
class QTableWidget;

namespace rvh {

class Context;
class ctlNumericEdit;

// Records a damage found on a reservation's item and what it costs, below the damages
// recorded on the reservation so far. The cost goes to the customer or, when the
// reservation has a sub-hire, to its supplier; the chart's "Subhire" option chooses
// the supplier to begin with.
class frmRecordDamage : public QDialog {
    Q_OBJECT
public:
    frmRecordDamage(Context& context, qint64 bookingNumber, QWidget* parent = nullptr,
                    DamageChargedTo chargedTo = DamageChargedTo::Customer);

    QTableWidget* grdDamages;
    QDateEdit* dpDamageDate;
    QComboBox* cboRate;
    QPlainTextEdit* txtDescription;
    ctlNumericEdit* txtCost;
    QComboBox* cboChargeTo;

private:
    void record();
    void listDamages();

    Context& m_context;
    qint64 m_bookingNumber;
};

}  // namespace rvh
