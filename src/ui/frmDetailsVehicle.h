#pragma once

#include "reservations/Reservation.h"
#include "reservations/ReservationPrice.h"

#include <QDialog>
#include <memory>

class QComboBox;
class QDateEdit;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QSpinBox;
class QTabWidget;
class QTableWidget;
class QTimeEdit;

namespace rvh {

class Context;
class ctlAddCosts;
class ctlNumericEdit;

// The vehicle-reservation window: the item, customer and dates of one hire, its
// price worked out live as they change (days charged, rental, free and excess
// distance, insurance per day, charge lines) with a breakdown of every figure,
// the drivers, delivery address and notes, and the status. Saving goes through the
// reservation's own save; a refusal is shown and everything typed stays.
class frmDetailsVehicle : public QDialog {
    Q_OBJECT
public:
    // A new, empty reservation.
    explicit frmDetailsVehicle(Context& context, QWidget* parent = nullptr);
    ~frmDetailsVehicle() override;

    // Modal openers for the menus and the booking chart; each returns the booking number
    // saved, 0 when nothing was.
    static qint64 NewReservation(Context& context, QWidget* parent);
    // The days marked on the chart: the item from the first day to the last.
    static qint64 NewReservation(Context& context, const QString& itemCode, const QDate& start, const QDate& end,
                                 QWidget* parent);
    // An unknown number is reported, and nothing opens.
    static qint64 OpenReservation(Context& context, qint64 bookingNumber, QWidget* parent);
    // Asks for the booking number first.
    static qint64 OpenReservation(Context& context, QWidget* parent);

    // Starts a new reservation of the item over the days, priced at once.
    void NewForItem(const QString& itemCode, const QDate& start, const QDate& end);
    // Shows a stored reservation as it was priced; false (nothing changed) when there is none.
    // A database failure throws Error and leaves the window good only for closing.
    bool LoadReservation(qint64 bookingNumber);
    // Validates and saves; false when the user was told why not (the window keeps everything).
    bool Save();

    const clsReservation& reservation() const { return m_reservation; }
    const clsHirePrice& price() const { return m_price->Price(); }
    bool isDirty() const { return m_dirty; }

    QLabel* lblBookingNumber;
    QComboBox* cboStatus;
    QComboBox* cboItem;
    QLineEdit* txtCategory;
    QPushButton* cmdSearchCategory;
    QLineEdit* txtCustomerCode;
    QPushButton* cmdSearchCustomer;
    QLineEdit* txtClientDescription;
    QDateEdit* dtpStartDate;
    QTimeEdit* dtpStartTime;
    QDateEdit* dtpEndDate;
    QTimeEdit* dtpEndTime;
    QLineEdit* txtDaysCharged;
    QSpinBox* spnUnchargedDays;
    QTabWidget* tabDetails;
    // Price
    QLineEdit* txtRentalFee;
    QLabel* lblRentalFeeExcl;
    QLineEdit* txtInsuranceFee;
    QLineEdit* txtContractFee;
    QLineEdit* txtStandardPremium;
    QLineEdit* txtStandardAmount;
    QLineEdit* txtSuperPremium;
    QLineEdit* txtSuperAmount;
    QLineEdit* txtKMOut;
    QLineEdit* txtKMIn;
    QLineEdit* txtKMFree;
    QLabel* lblKMUsed;
    QLabel* lblKMCharged;
    QLabel* lblExcessLine;
    QTableWidget* grdBreakdown;  // item, calculation, amount
    // Charges
    ctlAddCosts* ctlCharges;
    // Drivers 1-3 at [0..2]
    QLineEdit* txtDriverDesc[3];
    QLineEdit* txtDriverIDNum[3];
    QLineEdit* txtDriverPassport[3];
    QLineEdit* txtDriverLicence[3];
    QDateEdit* dtpDriverLicenceExp[3];
    QLineEdit* txtDriverAddress1[3];
    QLineEdit* txtDriverAddress2[3];
    // Delivery address and notes
    QLineEdit* txtDeliveryAddress[5];
    QLineEdit* txtOrderNum;
    QLineEdit* txtDepositPerc;
    ctlNumericEdit* txtDepositAmount;
    QPlainTextEdit* txtArrivalNotes;
    QPlainTextEdit* txtGeneralNotes;
    QPlainTextEdit* txtRemarks;
    // Totals
    QLabel* lblTotalExcl;
    QLabel* lblTotalTax;
    QLabel* lblTotal;
    QPushButton* cmdSave;
    QPushButton* cmdCancel;
    QPushButton* cmdAuditLog;
    QPushButton* cmdSubhire;

public slots:
    // Asks before discarding changes.
    void reject() override;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QWidget* buildPrice();
    QWidget* buildDrivers();
    QWidget* buildNotes();
    void fillItems();
    void priceReservation();
    void showReservation();
    void readReservation();
    void showStatuses();
    void showPrice();
    void showBreakdown();
    void showCharges();

    void itemChosen();
    void chooseCategory(const QString& name, bool fromSearch);
    void searchCategory();
    void customerTyped();
    void searchCustomer(const QString& typed);
    void chooseCustomer(const QString& code);
    void datesChanged();
    void daysChargedTyped(const QString& text);
    void unchargedDaysChanged(int days);
    void rentalFeeTyped(const QString& text);
    void kilometresTyped();
    void feesEdited();
    void applyInvoicedRules();
    void lockWithoutPrice();
    void changed();
    void openSubhire();
    int hireDays() const;
    QString moneyText(Money amount) const;

    Context& m_context;
    clsReservation m_reservation;
    std::unique_ptr<clsReservationPrice> m_price;
    bool m_filling = false;
    bool m_dirty = false;
};

}  // namespace rvh
