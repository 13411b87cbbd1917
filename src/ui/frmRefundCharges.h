#pragma once

#include <QDialog>

class QComboBox;
class QLabel;

namespace rvh {

class Context;

// Pays back what is owed of a reservation's refundable charges.
class frmRefundCharges : public QDialog {
    Q_OBJECT
public:
    frmRefundCharges(Context& context, qint64 bookingNumber, QWidget* parent = nullptr);

    QComboBox* cboRefundBy;
    QLabel* lblTotal;

private:
    void refund();

    Context& m_context;
    qint64 m_bookingNumber;
};

}  // namespace rvh
