#pragma once

#include "reservations/FindReservations.h"

#include <QDialog>
#include <functional>

class QCheckBox;
class QComboBox;
class QDateEdit;
class QLineEdit;
class QPushButton;
class QTableWidget;

namespace rvh {

class Context;

// Finds reservations by number, customer, item, a period they touch and status; the
// list sorts by any column, and a double-click (or Open) opens the reservation.
class frmFindReservation : public QDialog {
    Q_OBJECT
public:
    explicit frmFindReservation(Context& context, QWidget* parent = nullptr);

    // The criteria as the fields give them.
    ReservationCriteria criteria() const;
    // Lists the reservations the fields describe; false when refused (the user is told).
    bool Search();
    // The number in the selected row, 0 when none.
    qint64 selectedNumber() const;
    // Opens the selected reservation, then lists again.
    void OpenSelected();
    // How a reservation is opened; by default in the reservation window.
    void setOpener(std::function<void(qint64)> open) { m_open = std::move(open); }

    QLineEdit* txtNumber;
    QLineEdit* txtCustomer;
    QLineEdit* txtItem;
    QCheckBox* chkFrom;
    QDateEdit* dtpFrom;
    QCheckBox* chkTo;
    QDateEdit* dtpTo;
    QComboBox* cboStatus;
    QTableWidget* grdReservations;
    QPushButton* btnFind;
    QPushButton* btnOpen;
    QPushButton* btnClose;

private:
    Context& m_context;
    std::function<void(qint64)> m_open;
};

}  // namespace rvh
