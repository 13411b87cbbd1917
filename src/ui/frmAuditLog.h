#pragma once

#include <QDialog>

class QTableWidget;

namespace rvh {

class Context;

// The audit log of one reservation.
class frmAuditLog : public QDialog {
    Q_OBJECT
public:
    frmAuditLog(Context& context, qint64 bookingNumber, QWidget* parent = nullptr);

private:
    QTableWidget* m_rows;
};

}  // namespace rvh
