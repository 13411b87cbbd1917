#pragma once

#include <QDialog>

class QComboBox;
class QDateEdit;
class QPlainTextEdit;

namespace rvh {

class Context;

// Records a damage found on a reservation's item.
class frmRecordDamage : public QDialog {
    Q_OBJECT
public:
    frmRecordDamage(Context& context, qint64 bookingNumber, QWidget* parent = nullptr);

    QDateEdit* dpDamageDate;
    QComboBox* cboRate;
    QPlainTextEdit* txtDescription;

private:
    void record();

    Context& m_context;
    qint64 m_bookingNumber;
};

}  // namespace rvh
