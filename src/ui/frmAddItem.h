/*
 * Declares the dialog that adds a hire item when opened with an empty code, or edits a stored one.
 * Its widgets are public pointers grouped by tab, and one private builder makes each tab's page.
 * The dialog keeps its own copy of the item and a separate maintenance plan. Three binding tables,
 * one per record type, pair those records with widgets. Callers read the result through item() and
 * can ask whether the window was opened read-only.
 */
#pragma once

#include "FieldBindings.h"
#include "fleet/Item.h"
#include "fleet/ItemRules.h"

#include <QDialog>

class QCheckBox;
class QComboBox;
class QDateEdit;
class QLabel;
class QLineEdit;
class QListWidget;
class QPlainTextEdit;
class QPushButton;
class QTabWidget;
class QTableWidget;

namespace rvh {

class Context;
class ctlNumericEdit;

// Adds a hire item (empty code) or edits one: every field of the item, its ten
// prices, rate codes, category and branch, purchase and disposal, vehicle details
// and maintenance plan, season categories and the users it is hidden for.
class frmAddItem : public QDialog {
    Q_OBJECT
public:
    // An empty code opens a new item, and any other code names the stored item to edit. The
    // context is held by reference, so it must outlive the dialog.
    frmAddItem(Context& context, const QString& code = {}, QWidget* parent = nullptr);

    // Returns the dialog's own copy, held in m_item, so the reference is valid only while the
    // dialog exists.
    const clsItem& item() const { return m_item; }
    // False unless setReadOnly has run; m_readOnly starts false.
    bool isReadOnly() const { return m_readOnly; }

    // The widgets are public so code outside the class can reach each field by its member name.
    QTabWidget* tabItem;
    // General
    QLineEdit* txtCode;
    QLineEdit* txtDescription;
    QLineEdit* txtRegistration;
    QComboBox* cboType;
    QLineEdit* txtManufacturer;
    QLineEdit* txtYear;
    QComboBox* cboCategory;
    QComboBox* cboBranch;
    ctlNumericEdit* txtQty;
    QCheckBox* chkShowOnGrid;
    QCheckBox* chkMonthlyBilledItem;
    QCheckBox* chkDailyHireItem;
    QCheckBox* chkPax;
    ctlNumericEdit* txtMaxPax;
    QPlainTextEdit* txtNotes;
    // Prices
    QCheckBox* chkAllowTax;
    QComboBox* cboTaxCode;
    QComboBox* cboSuppTaxCode;
    // Both price arrays hold clsItem::kPriceLevels boxes, so one index names the same level in
    // each.
    ctlNumericEdit* txtPrice[clsItem::kPriceLevels];
    ctlNumericEdit* txtPriceExcl[clsItem::kPriceLevels];
    ctlNumericEdit* txtPricePerQty;
    QCheckBox* chkSeasonQtyPerson;
    QComboBox* cboRateInsurance;
    QComboBox* cboRateContract;
    QComboBox* cboRateKM;
    QComboBox* cboCommissionType;
    ctlNumericEdit* txtCommCalcPerc;
    ctlNumericEdit* txtCommCalcAmount;
    // Purchase and disposal
    ctlNumericEdit* txtCostPrice;
    QDateEdit* dtpDateOfPurchase;
    ctlNumericEdit* txtReplacementValue;
    QCheckBox* chkSubhireItem;
    QCheckBox* chkHirePurchase;
    ctlNumericEdit* txtMonthlyPayment;
    QComboBox* cboSupplier;
    QCheckBox* chkDisposed;
    QDateEdit* dtpDateDisposed;
    QComboBox* cboDisposalReason;
    // Vehicle details and maintenance plan
    ctlNumericEdit* txtFirstMaintenance;
    ctlNumericEdit* txtRecurringMaintenanceValue;
    QCheckBox* chkIsRecurringMaintenance;
    ctlNumericEdit* txtCurrentKM;
    ctlNumericEdit* txtNextServiceKM;
    QLineEdit* txtTyre;
    QLineEdit* txtSpare;
    QLineEdit* txtBattery;
    QDateEdit* dtpLicense;
    QDateEdit* dtpDateSold;
    QCheckBox* chkMaintPlan;
    ctlNumericEdit* txtKMCovered;
    QDateEdit* dtpMaintPlanExpiryDate;
    // Other
    QLineEdit* txtUserDefined[clsItem::kUserFields];
    QDateEdit* dtpUDFReminder1;
    QDateEdit* dtpUDFReminder2;
    ctlNumericEdit* txtUnitDepth;
    ctlNumericEdit* txtUnitHeight;
    ctlNumericEdit* txtUnitWidth;
    ctlNumericEdit* txtEntranceHeight;
    ctlNumericEdit* txtEntranceWidth;
    ctlNumericEdit* txtBedsDouble;
    ctlNumericEdit* txtBedsSingle;
    QLineEdit* txtPastelCode;
    QLineEdit* txtPastelCostCode;
    QLineEdit* txtPasRentalIncomeTrust;
    QLineEdit* txtPasCommCOSTrust;
    QLineEdit* txtPasCCTrust;
    QLineEdit* txtPasCommIncomeBuss;
    QLineEdit* txtPasCCBuss;
    QLineEdit* txtWebfleetID;
    ctlNumericEdit* txtXeroTrackingCategoryID;
    ctlNumericEdit* txtXeroTrackingCategoryOptionID;
    // Season categories and hidden users (for a stored item)
    QComboBox* cboSeason;
    QComboBox* cboSeasonCategory;
    QPushButton* cmdAddSeasonCategory;
    QPushButton* cmdRemoveSeasonCategory;
    QTableWidget* lvwSeasonCategories;
    QListWidget* lstHiddenForUsers;

    QPushButton* cmdSave;
    QPushButton* cmdCancel;

private:
    // Each builder returns the page widget for one tab.
    QWidget* buildGeneral();
    QWidget* buildPrices();
    QWidget* buildPurchase();
    QWidget* buildDetails();
    QWidget* buildOther();
    QWidget* buildSeasons();
    QWidget* buildHidden();
    void fillLists();
    // The window's binding tables: the item, its vehicle details, its maintenance plan.
    void bindFields();
    void showItem();
    // Const, so it writes the widgets' values into the item passed in and leaves m_item unchanged.
    void readItem(clsItem& item) const;
    void showPricesExcl();
    // The level indexes txtPrice and txtPriceExcl, from 0 to kPriceLevels minus one.
    void priceExclEdited(int level);
    void disposedTicked(bool ticked);
    void categoryChosen();
    void subhireTicked(bool ticked);
    void hirePurchaseTicked(bool ticked);
    void showSeasonCategories();
    void addSeasonCategory();
    void removeSeasonCategory();
    void showHiddenForUsers();
    void setReadOnly();
    bool checkNumbers();
    void save();
    ctlNumericEdit* amountField();
    // Whole numbers unless false is passed.
    ctlNumericEdit* numberField(bool whole = true);

    Context& m_context;
    clsItem m_item;
    // The maintenance plan is kept apart from m_item and has its own binding table, m_planFields.
    MaintenancePlan m_plan;
    // Fixed by the constructor's code argument.
    bool m_isNew;
    bool m_readOnly = false;
    QString m_shownCategory;  // whose prices a new vehicle holds until others are typed
    bool m_taxAllow;
    // Each table is typed to the record it fills, so item, vehicle details and plan fields cannot
    // be mixed up.
    FieldBindings<clsItem> m_fields;
    FieldBindings<clsItemDetailsVehicle> m_detailFields;
    FieldBindings<MaintenancePlan> m_planFields;
};

}  // namespace rvh
