/*
 * Edits one customer through a clsCustomer that lives as long as the window. The constructor
 * builds the tabs, fills the category list and ends on an empty customer; LoadCustomer replaces
 * that customer from the store. showCustomer copies the customer into the widgets and readForm
 * copies the widgets back. SaveCustomer runs readForm, hands the typed code to the customer's
 * Save, and shows the customer again only when Save returns no error. CheckCode runs whenever
 * editing of the code box finishes, and it may swap in an unused code.
 */
#include "frmAddCustomer.h"

#include "AccountWindows.h"
#include "Context.h"
#include "Errors.h"
#include "ctlNumericEdit.h"
#include "customers/CustomerCategories.h"
#include "frmCustomerNotes.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QTabWidget>

namespace rvh {

frmAddCustomer::frmAddCustomer(Context& context, QWidget* parent)
    : QDialog(parent), m_context(context), m_customer(context)
{
    // The caption is used twice: as the window title, and lower-cased in the corporate checkbox's
    // label.
    const QString caption = customerCaption(context);
    setWindowTitle(caption);
    setMinimumWidth(560);
    tabs = new QTabWidget(this);

    auto* general = new QWidget(tabs);
    auto* generalForm = new QFormLayout(general);
    txtCode = addLine(generalForm, QStringLiteral("Cod&e:"), general);
    txtDescription = addLine(generalForm, QStringLiteral("&Name:"), general);
    cboCategory = new QComboBox(general);
    generalForm->addRow(QStringLiteral("Categor&y:"), cboCategory);
    optActive = new QRadioButton(QStringLiteral("&Active"), general);
    optInActive = new QRadioButton(QStringLiteral("&Inactive"), general);
    auto* activeRow = new QHBoxLayout;
    activeRow->addWidget(optActive);
    activeRow->addWidget(optInActive);
    activeRow->addStretch();
    generalForm->addRow(QString(), activeRow);
    txtTelephone = addLine(generalForm, QStringLiteral("Tele&phone:"), general);
    txtFax = addLine(generalForm, QStringLiteral("Fa&x:"), general);
    txtCellPhone = addLine(generalForm, QStringLiteral("Ce&llphone:"), general);
    txtEmail = addLine(generalForm, QStringLiteral("E-&mail:"), general);
    tabs->addTab(general, QStringLiteral("&General"));

    // The address page sets both five-entry arrays, which showCustomer and readForm index from 0
    // to 4.
    addAddressPage(tabs, txtAddress, txtDelivAddress);

    auto* details = new QWidget(tabs);
    auto* detailsForm = new QFormLayout(details);
    txtTaxExempt = addLine(detailsForm, QStringLiteral("Tax e&xemption ref.:"), details);
    txtTaxRefNum = addLine(detailsForm, QStringLiteral("Tax &reference no.:"), details);
    txtPaymentRef = addLine(detailsForm, QStringLiteral("&Payment reference no.:"), details);
    spnContractMonthStartDay = new QSpinBox(details);
    spnContractMonthStartDay->setRange(1, 31);
    detailsForm->addRow(QStringLiteral("Contract month starts o&n day:"), spnContractMonthStartDay);
    chkCorporate = new QCheckBox(QStringLiteral("Corporat&e ") + caption.toLower(), details);
    chkMonthlyBilling = new QCheckBox(QStringLiteral("&Monthly billing"), details);
    chkAccessSuspended = new QCheckBox(QStringLiteral("&Access suspended"), details);
    detailsForm->addRow(QString(), chkCorporate);
    detailsForm->addRow(QString(), chkMonthlyBilling);
    detailsForm->addRow(QString(), chkAccessSuspended);
    tabs->addTab(details, QStringLiteral("De&tails"));

    addUserDefinedPage(tabs, txtUserDefined, context, &clsParameters::UDFDesc);

    // The account page and its widgets are always built, so showCustomer and readForm can use them
    // even when the page is not shown.
    m_accountPage = new QWidget(tabs);
    auto* accountForm = new QFormLayout(m_accountPage);
    txtContact = addLine(accountForm, QStringLiteral("Co&ntact:"), m_accountPage);
    txtCredLimit = new ctlNumericEdit(ctlNumericEdit::Kind::Amount, context.interaction(), false, m_accountPage);
    accountForm->addRow(QStringLiteral("Credit &limit:"), txtCredLimit);
    spnPaymentTerms = new QSpinBox(m_accountPage);
    spnPaymentTerms->setRange(0, 999);
    accountForm->addRow(QStringLiteral("Pa&yment terms (days):"), spnPaymentTerms);
    chkBlocked = new QCheckBox(QStringLiteral("&Blocked"), m_accountPage);
    chkOpenItem = new QCheckBox(QStringLiteral("Open &item"), m_accountPage);
    accountForm->addRow(QString(), chkBlocked);
    accountForm->addRow(QString(), chkOpenItem);
    // Without a linked package the page is never added as a tab. Its hidden fields still carry the
    // customer's account values through each show and read.
    if (m_customer.Store().LinksPackage())
        tabs->addTab(m_accountPage, QStringLiteral("A&ccount"));
    else
        m_accountPage->hide();

    // The save button runs SaveCustomer through the lambda, so the button's handling can see
    // whether the save succeeded.
    const AccountButtons buttons =
        addAccountButtons(this, tabs, QStringLiteral("N&otes..."), [this] { return SaveCustomer(); });
    btnNotes = buttons.extra;
    btnSave = buttons.save;
    btnClose = buttons.close;

    // Each category is listed with its description as text and its code as item data. showCustomer
    // looks the customer's category up by that data.
    collCustomerCategories categories(context);
    categories.GetCustomerCategoryList();
    for (const clsCustomerCategoryInfo& c : categories)
        cboCategory->addItem(c.Description, c.Code);

    connect(txtCode, &QLineEdit::editingFinished, this, &frmAddCustomer::CheckCode);
    connect(btnNotes, &QPushButton::clicked, this, &frmAddCustomer::openNotes);
    // This is called last, because showCustomer needs every widget and the filled category list.
    NewCustomer();
}

void frmAddCustomer::NewCustomer()
{
    m_customer.NewCustomer();
    showCustomer();
}

// loadAccount decides whether the load succeeded and tells the user when it did not. On failure
// the form keeps showing the previous customer.
bool frmAddCustomer::LoadCustomer(const QString& code)
{
    if (!loadAccount(m_context, customerCaption(m_context), code, [&] { return m_customer.LoadFromId(code); }))
        return false;
    showCustomer();
    return true;
}

void frmAddCustomer::showCustomer()
{
    const clsCustomer& c = m_customer;
    // A customer counts as stored once it has a stored code. The code is then read-only, and Notes
    // is enabled because notes are keyed by that code.
    const bool stored = !c.StoredCode().isEmpty();
    txtCode->setText(c.Number);
    txtCode->setReadOnly(stored);
    txtDescription->setText(c.Description);
    int category = cboCategory->findData(c.Category);
    // A customer whose category code is not listed gets an entry labelled with the bare number.
    // For example, a category of 7 that no longer appears in the list adds an entry "7" with data
    // 7 and selects it, so readForm writes 7 back unchanged.
    if (category < 0) {
        // A category the package no longer lists stays as it is.
        cboCategory->addItem(QString::number(c.Category), c.Category);
        category = cboCategory->count() - 1;
    }
    cboCategory->setCurrentIndex(category);
    optActive->setChecked(!c.IsInActive);
    optInActive->setChecked(c.IsInActive);
    for (int i = 0; i < 5; ++i) {
        txtAddress[i]->setText(c.Address(i));
        txtDelivAddress[i]->setText(c.DelivAddress(i));
        txtUserDefined[i]->setText(c.UserDefined(i));
    }
    txtTelephone->setText(c.Telephone);
    txtFax->setText(c.Fax);
    txtCellPhone->setText(c.CellPhone);
    txtEmail->setText(c.Email());
    txtTaxExempt->setText(c.TaxExempt);
    txtTaxRefNum->setText(c.TaxRefNum);
    chkCorporate->setChecked(c.CorporateCustomer);
    chkMonthlyBilling->setChecked(c.UseMonthlyBilling);
    chkAccessSuspended->setChecked(c.AccessSuspended);
    txtPaymentRef->setText(c.PaymentReferenceNumber);
    spnContractMonthStartDay->setValue(c.ContractMonthStartDay);
    txtContact->setText(c.Contact);
    txtCredLimit->setMoney(c.CredLimit);
    spnPaymentTerms->setValue(c.PaymentTerms);
    chkBlocked->setChecked(c.Blocked);
    chkOpenItem->setChecked(c.OpenItem);
    btnNotes->setEnabled(stored);
    tabs->setCurrentIndex(0);
    (stored ? txtDescription : txtCode)->setFocus();
}

void frmAddCustomer::CheckCode()
{
    const QString typed = txtCode->text().trimmed();
    // A read-only code belongs to a stored customer, and an empty code has nothing to check.
    if (txtCode->isReadOnly() || typed.isEmpty())
        return;
    try {
        if (!m_customer.CustomerExist(typed))
            return;
        if (!m_context.interaction().askYesNo(
                QStringLiteral("A similar account code already exists. Do want to use the ") +
                QStringLiteral("nearest unused code ?")))
            return;
        // The offered code comes from the customer object, using the typed code as its starting
        // point, and it replaces the typed text only after the user says yes.
        txtCode->setText(m_customer.AutoCustomerNumber(typed));
    } catch (const Error& e) {
        showError(m_context.interaction(), e);
    }
}

bool frmAddCustomer::readForm()
{
    clsCustomer& c = m_customer;
    // The credit limit is checked before any field is copied, so a limit that is not a valid
    // amount leaves the customer untouched and moves the user to the field.
    const std::optional<Money> credLimit = txtCredLimit->typedMoney();
    if (!credLimit) {
        m_context.interaction().inform(QStringLiteral("Please enter the credit limit as an amount."), kAppTitle,
                                       Interaction::Icon::Exclamation);
        tabs->setCurrentWidget(m_accountPage);
        txtCredLimit->setFocus();
        return false;
    }
    c.Description = txtDescription->text().trimmed();
    // The category is stored as the integer data of the selected entry, not as its text.
    c.Category = cboCategory->currentData().toInt();
    c.IsInActive = optInActive->isChecked();
    for (int i = 0; i < 5; ++i) {
        c.setAddress(i, txtAddress[i]->text().trimmed());
        c.setDelivAddress(i, txtDelivAddress[i]->text().trimmed());
        c.setUserDefined(i, txtUserDefined[i]->text().trimmed());
    }
    c.Telephone = txtTelephone->text().trimmed();
    c.Fax = txtFax->text().trimmed();
    c.CellPhone = txtCellPhone->text().trimmed();
    // setEmail is called only when the trimmed text differs from the customer's current email, so
    // an unchanged email is never set again.
    if (txtEmail->text().trimmed() != c.Email())
        c.setEmail(txtEmail->text().trimmed());
    c.TaxExempt = txtTaxExempt->text().trimmed();
    c.TaxRefNum = txtTaxRefNum->text().trimmed();
    c.CorporateCustomer = chkCorporate->isChecked();
    c.UseMonthlyBilling = chkMonthlyBilling->isChecked();
    c.AccessSuspended = chkAccessSuspended->isChecked();
    c.PaymentReferenceNumber = txtPaymentRef->text().trimmed();
    c.ContractMonthStartDay = spnContractMonthStartDay->value();
    c.Contact = txtContact->text().trimmed();
    c.CredLimit = *credLimit;
    c.PaymentTerms = spnPaymentTerms->value();
    c.Blocked = chkBlocked->isChecked();
    c.OpenItem = chkOpenItem->isChecked();
    return true;
}

bool frmAddCustomer::SaveCustomer()
{
    if (!readForm())
        return false;
    // The code is not copied in readForm; it is given to Save here. An empty returned string means
    // success, and any other string is the message shown to the user.
    const QString error = m_customer.Save(txtCode->text());
    if (!error.isEmpty()) {
        m_context.interaction().inform(error, kAppTitle, Interaction::Icon::Exclamation);
        return false;
    }
    // Showing the customer again after a save makes the form reflect whatever the save left in the
    // customer.
    showCustomer();
    return true;
}

void frmAddCustomer::openNotes()
{
    // Notes are opened for the stored code and are written as UserID, which the caller sets and
    // which starts at 0.
    frmCustomerNotes notes(m_context, m_customer.StoredCode(), UserID, this);
    notes.exec();
}

}  // namespace rvh
