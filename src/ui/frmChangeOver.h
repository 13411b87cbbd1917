#pragma once

#include <QDialog>
#include <memory>

class QDateEdit;
class QListWidget;
class QPushButton;
class QRadioButton;
class QTimeEdit;

namespace rvh {

class Context;
class Error;
class clsReservation;
class ctlNumericEdit;

// Record Change-Over: the item of a running reservation is replaced from a date
// and time, the hire continuing on the chosen item.
class frmChangeOver : public QDialog {
    Q_OBJECT
public:
    frmChangeOver(Context& context, qint64 bookingNumber, QWidget* parent = nullptr);
    ~frmChangeOver() override;

    // The number of the reservation that continues the hire, once made; else 0.
    qint64 ReplacementBookingNumber() const { return m_replacementNumber; }

private:
    void fillItems();
    void recordChangeOver();

    Context& m_context;
    std::unique_ptr<clsReservation> m_reservation;
    qint64 m_replacementNumber = 0;
    QDateEdit* m_date;
    QTimeEdit* m_time;
    ctlNumericEdit* m_kmIn;
    QRadioButton* m_available;
    QRadioButton* m_all;
    QListWidget* m_items;
    QPushButton* m_ok;
};

}  // namespace rvh
