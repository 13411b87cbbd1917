#pragma once

#include <QDialog>

class QLineEdit;
class QTableWidget;

namespace rvh {

class Context;

// Reverses a receipt's part on a reservation, with the reason.
class frmReversePayment : public QDialog {
    Q_OBJECT
public:
    frmReversePayment(Context& context, qint64 bookingNumber, QWidget* parent = nullptr);

    QTableWidget* grdPayments;
    QLineEdit* txtReason;

private:
    void reverse();

    Context& m_context;
    qint64 m_bookingNumber;
};

}  // namespace rvh
