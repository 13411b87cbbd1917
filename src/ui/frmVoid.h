#pragma once

#include <QDialog>

class QLabel;
class QLineEdit;

namespace rvh {

class Context;

// Voids a payment: asks the reason, then keeps the transaction as void.
class frmVoid : public QDialog {
    Q_OBJECT
public:
    frmVoid(Context& context, qint64 transactionId, QWidget* parent = nullptr);

private:
    void voidPayment();

    Context& m_context;
    qint64 m_transactionId;
    QLineEdit* m_reason;
};

}  // namespace rvh
