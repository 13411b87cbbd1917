#pragma once

#include "FieldBindings.h"
#include "fleet/Category.h"

#include <QDialog>

class QCheckBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;

namespace rvh {

class Context;
class ctlNumericEdit;

// Adds a category (empty name) or edits one: its selling prices, cover, free
// distance and, for a sub-hire category, the prices negotiated with suppliers.
class frmAddCategory : public QDialog {
    Q_OBJECT
public:
    frmAddCategory(Context& context, const QString& name = {}, QWidget* parent = nullptr);

    const clsCategory& category() const { return m_category; }

    QLineEdit* txtCategoryName;
    QLineEdit* txtDescription;
    QCheckBox* chkSubhireCategory;
    QCheckBox* chkNonVATAble;
    QGroupBox* fraRates;
    QLabel* lblSelling;
    QLabel* lblBuying;
    QLabel* lblFreeKM;
    ctlNumericEdit* txtRentalPrice;
    ctlNumericEdit* txtInsurancePrice;
    ctlNumericEdit* txtContractPrice;
    ctlNumericEdit* txtFreeKM;
    ctlNumericEdit* txtBuyingPrice[clsCategory::kBuyingPrices];
    ctlNumericEdit* txtInsStandardPremium;
    ctlNumericEdit* txtInsStandardAmount;
    ctlNumericEdit* txtInsSuperPremium;
    ctlNumericEdit* txtInsSuperAmount;
    ctlNumericEdit* txtActivePrice;
    ctlNumericEdit* txtSupplierRentalPrice;
    ctlNumericEdit* txtMarketPricePerFloorspace;
    ctlNumericEdit* txtActualPricePerFloorspace;
    QLineEdit* txtRateUDFDesc;
    QPlainTextEdit* txtDetailedNotes;
    QPushButton* cmdSave;
    QPushButton* cmdCancel;

private:
    // The rates frame's title and the buying prices follow the sub-hire flag.
    void showSubhire();
    bool checkNumbers();
    void save();

    Context& m_context;
    clsCategory m_category;
    bool m_isNew;
    FieldBindings<clsCategory> m_fields;
};

}  // namespace rvh
