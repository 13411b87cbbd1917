#pragma once

#include "FieldBindings.h"
#include "reservations/Subhire.h"

#include <QDialog>

class QCheckBox;
class QComboBox;
class QDateEdit;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QSpinBox;
class QTabWidget;

namespace rvh {

class Context;
class ctlAddCosts;
class ctlNumericEdit;

// The sub-hire window: the supplier and the price list the unit is hired from
// (with the most profitable suppliers proposed), the dates, the unit's serial
// number, the supplier's and the selling price, the commission formula, remarks
// and the additional costs. Opened for a reservation it covers that reservation.
class frmSubhire : public QDialog {
    Q_OBJECT
public:
    // A new sub-hire covering no reservation.
    explicit frmSubhire(Context& context, QWidget* parent = nullptr);
    ~frmSubhire() override;

    // Opens the sub-hire of the reservation, or a new one for it taking its item, dates
    // and price; returns the number of the sub-hire saved, 0 when none was.
    static qint64 OpenForReservation(Context& context, qint64 bookingNumber, QWidget* parent);

    // A new sub-hire for the stored reservation; false (the user told) when there is none.
    bool NewForReservation(qint64 bookingNumber);
    // Shows a stored sub-hire; false when there is none.
    bool LoadSubhire(qint64 number);
    // Saves what the window shows; false when the user was told why not (everything typed stays).
    bool Save();

    const clsSubhire& subhire() const { return m_subhire; }
    qint64 coveredReservation() const { return m_bookingNumber; }

    QLabel* lblNumber;
    QTabWidget* tabDetails;
    QLineEdit* txtSupplierCode;
    QPushButton* cmdSearchSupplier;
    QLabel* lblSupplierName;
    QLineEdit* txtContact;
    QComboBox* cboPriceList;
    QPushButton* cmdBestSupplier;
    QComboBox* cboOwnItem;
    QLineEdit* txtSerialNum;
    QDateEdit* dtpDateStart;
    QDateEdit* dtpDateEnd;
    QSpinBox* spnDurationCharged;
    ctlNumericEdit* txtPrice;
    QLabel* lblPriceExcl;
    QComboBox* cboTaxCode;
    ctlNumericEdit* txtSellingPrice;
    QLineEdit* txtCommCalcFormula;
    QLineEdit* txtOrderNum;
    QLineEdit* txtInvNum;
    QCheckBox* chkPaidInFull;
    QPlainTextEdit* txtRemarks;
    ctlAddCosts* ctlCharges;
    QLabel* lblTotalExcl;
    QLabel* lblTotalTax;
    QLabel* lblTotal;
    QPushButton* cmdSave;
    QPushButton* cmdCancel;

public slots:
    // Asks before discarding changes.
    void reject() override;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QWidget* buildDetails();
    void fillLists();
    void showSubhire();
    void showTotals();
    void showNumber();
    void supplierTyped();
    // False (the user told) when no supplier has the code; the field then shows the last one chosen.
    bool chooseSupplier(const QString& code);
    void searchSupplier();
    void fillPriceLists();
    void priceListChosen();
    void proposeBestSupplier();
    void ownItemChosen();
    void changed();

    Context& m_context;
    clsSubhire m_subhire;
    qint64 m_bookingNumber = 0;
    QString m_reservationCategory;
    FieldBindings<clsSubhire> m_fields;
    bool m_filling = false;
    bool m_dirty = false;
};

}  // namespace rvh
