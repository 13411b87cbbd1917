#pragma once

#include <QDialog>

class QTableWidget;

namespace rvh {

class Context;

// The transactions of one reservation or of one shift, with void and receipt reprint.
class frmTransactionList : public QDialog {
    Q_OBJECT
public:
    static frmTransactionList* forReservation(Context& context, qint64 bookingNumber, QWidget* parent = nullptr);
    static frmTransactionList* forShift(Context& context, const QString& shiftNumber, QWidget* parent = nullptr);

    void Refresh();

private:
    frmTransactionList(Context& context, qint64 bookingNumber, QString shiftNumber, QWidget* parent);
    qint64 selectedId() const;
    void voidSelected();
    void printSelected();

    Context& m_context;
    qint64 m_bookingNumber;
    QString m_shiftNumber;
    QTableWidget* m_grid;
};

}  // namespace rvh
