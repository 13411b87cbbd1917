/*
 * Builds two settings dialogs for the accounting link. The parameter dialog builds four tabs from
 * tables of object name, label and member pointer, and binds each widget to its member through
 * m_fields. It then loads the settings and passes them to m_fields.show before adding the heading,
 * so the heading comes from the loaded set. Saving reads the widgets into a copy and keeps that
 * copy only when its Save succeeds. The transaction-type dialog shows one grid row for each type
 * from 0 to 15 with an editable code column, and saving writes every non-blank code into a fresh
 * set.
 */
#include "frmPastelParameter.h"

#include "Context.h"
#include "Errors.h"
#include "WindowParts.h"
#include "cashiering/TransactionTypes.h"

#include <QCheckBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QTabWidget>
#include <QTableWidget>
#include <QVBoxLayout>
#include <algorithm>

namespace rvh {

namespace {

using P = clsPastelParameter;

// One text setting: the widget's object name, its label text with its & mnemonic, and the
// clsPastelParameter QString member the widget is bound to.
struct TextField {
    const char* name;
    const char* label;
    QString P::*member;
};

// Rows in the transaction-type grid, for types 0 to 15; both the constructor and save walk exactly
// this range.
constexpr int kTransactionTypes = 16;

}  // namespace

frmPastelParameter::frmPastelParameter(Context& context, QWidget* parent)
    : QDialog(parent), m_context(context), m_settings(PastelParameterFor(context))
{
    setWindowTitle(QStringLiteral("Accounting Parameters"));
    auto* tabs = new QTabWidget(this);
    tabs->setObjectName(QStringLiteral("tabParameters"));
    // Every tab in sight: a clerk finds the order number settings without scrolling.
    tabs->setUsesScrollButtons(false);
    // Adds a tab holding a fresh form and returns that form, so each helper call fills the tab
    // just made; tabs appear in the order page is called.
    const auto page = [&](const QString& title) {
        auto* widget = new QWidget(tabs);
        auto* form = new QFormLayout(widget);
        tabs->addTab(widget, title);
        return form;
    };
    // Accounts and cost codes hold 50 characters, entry types 10.
    const auto texts = [&](QFormLayout* form, std::initializer_list<TextField> fields, int length = 50) {
        // Each field gets a line edit capped at length, a label made its buddy so the label's
        // mnemonic focuses the edit, and a binding from the edit to its member.
        for (const TextField& field : fields) {
            auto* edit = new QLineEdit(this);
            edit->setObjectName(QString::fromLatin1(field.name));
            edit->setMaxLength(length);
            auto* label = new QLabel(QString::fromUtf8(field.label), this);
            label->setBuddy(edit);
            form->addRow(label, edit);
            m_fields.bind(edit, field.member);
        }
    };
    // Adds a checkbox bound to a bool member; the box carries its own text, so the row has no
    // separate label and spans the form.
    const auto check = [&](QFormLayout* form, const char* name, const QString& text, bool P::*member) {
        auto* box = new QCheckBox(text, this);
        box->setObjectName(QString::fromLatin1(name));
        form->addRow(box);
        m_fields.bind(box, member);
    };

    texts(page(QStringLiteral("&Accounts")),
          {{"txtCashOnHandAcc", "Ca&sh On Hand :", &P::CashOnHandAcc},
           {"txtCashSalesAcc", "Cash Sales :", &P::CashSalesAcc},
           {"txtDiscountAcc", "Discount :", &P::DiscountAcc},
           {"txtCommissionControlAcc", "Commission Control :", &P::CommissionControlAcc},
           {"txtCommissionIncomeAcc", "Commission Income :", &P::CommissionIncomeAcc},
           {"txtCommControlAcc", "Commission Control (Business) :", &P::CommControlAcc},
           {"txtCommIEAcc", "Commission Income / Expense :", &P::CommIEAcc},
           {"txtCustomerInterestAcc", "Customer Interest :", &P::CustomerInterestAcc},
           {"txtIncomeReceivedInAdvanceAcc", "Income Received In Advance :", &P::IncomeReceivedInAdvanceAcc},
           {"txtRefundableChargesAcc", "Refundable Charges :", &P::RefundableChargesAcc},
           {"txtSuppPaymentBankAcc", "Supplier Payment Bank :", &P::SuppPaymentBankAcc},
           {"txtSupplierPaymentsBalanceSheetAccount",
            "Supplier Payments Balance Sheet :", &P::SupplierPaymentsBalanceSheetAccount},
           {"txtPOSPayControlAcc", "Point Of Sale Payment Control :", &P::POSPayControlAcc},
           {"txtPOSRecControlAcc", "Point Of Sale Receipt Control :", &P::POSRecControlAcc},
           {"txtPOSNegRecBank", "Point Of Sale Negative Receipt Bank :", &P::POSNegRecBank}});
    // Entry-type codes pass 10 as the length, so each of these edits accepts at most 10
    // characters, against 50 on the other tabs.
    texts(page(QStringLiteral("&Entry Types")),
          {{"txtETAccPayments", "Acc&ount Payments :", &P::ETAccPayments},
           {"txtETAccReallocationPayments", "Account Reallocation Payments :", &P::ETAccReallocationPayments},
           {"txtETCBAccPayments", "Cash Book Account Payments :", &P::ETCBAccPayments},
           {"txtETCommissionTransfer", "Commission Transfer :", &P::ETCommissionTransfer},
           {"txtETCustomerInterest", "Customer Interest :", &P::ETCustomerInterest},
           {"txtETMunicipalCharge", "Municipal Charge :", &P::ETMunicipalCharge},
           {"txtETNegativeReceipts", "Negative Receipts :", &P::ETNegativeReceipts},
           {"txtETRefundableCharges", "Refundable Charges :", &P::ETRefundableCharges},
           {"txtETSplitIncome", "Split Income :", &P::ETSplitIncome},
           {"txtETSupplierPayments", "Supplier Payments :", &P::ETSupplierPayments},
           {"txtPOSTranType", "Point Of Sale Transaction Type :", &P::POSTranType}},
          10);
    // The doubled && shows one literal ampersand in the tab title; the single & before w makes W
    // the tab's mnemonic.
    QFormLayout* switches = page(QStringLiteral("Cost Codes && S&witches"));
    texts(switches, {{"txtBarCostCode", "&Bar Cost Code :", &P::BarCostCode},
                     {"txtRestCostCode", "Restaurant Cost Code :", &P::RestCostCode},
                     {"txtPOSCostCode", "Point Of Sale Cost Code :", &P::POSCostCode}});
    check(switches, "chkMultiStore", QStringLiteral("Multi-store"), &P::MultiStore);
    check(switches, "chkTaxOnCommission", QStringLiteral("Tax on commission"), &P::TaxOnCommission);
    check(switches, "chkUpdateInvoiceOnDeparture", QStringLiteral("Update the invoice on departure"),
          &P::UpdateInvoiceOnDeparture);
    check(switches, "chkUseCBAccPayments", QStringLiteral("Account payments through the cash book"),
          &P::UseCBAccPayments);
    check(switches, "chkUseCBDepPayments", QStringLiteral("Deposit payments through the cash book"),
          &P::UseCBDepPayments);
    check(switches, "chkUseItemUDFAsInvoiceAddress", QStringLiteral("Item's user field as the invoice address"),
          &P::UseItemUDFAsInvoiceAddress);
    check(switches, "chkUsePastelTaxRefNo", QStringLiteral("Tax reference number from the package"),
          &P::UsePastelTaxRefNo);
    check(switches, "chkSuppPayUseStandard", QStringLiteral("Standard supplier payments"), &P::SuppPayUseStandard);
    QFormLayout* order = page(QStringLiteral("Order &Number"));
    check(order, "chkCustInvOrderNum", QStringLiteral("Order number on customer invoices"), &P::CustInvOrderNum);
    texts(order, {{"txtCustInvOrderNumField", "Order Number &Field :", &P::CustInvOrderNumField}});
    // The order number mode is limited to whole numbers from 0 to 9 by the spin box's range, and
    // it is bound like the other fields.
    auto* mode = new QSpinBox(this);
    mode->setObjectName(QStringLiteral("txtCInvOrderNumMode"));
    mode->setRange(0, 9);
    auto* modeLabel = new QLabel(QStringLiteral("Order Number &Mode :"), this);
    modeLabel->setBuddy(mode);
    order->addRow(modeLabel, mode);
    m_fields.bind(mode, &P::CInvOrderNumMode);

    // A failed load is reported, but the dialog still opens and shows whatever m_settings held
    // after PastelParameterFor.
    try {
        m_settings.Load();
    } catch (const Error& e) {
        showError(context.interaction(), e);
    }
    // Comes after Load so that the bound widgets are given the loaded values.
    m_fields.show(m_settings);

    // Read after Load, so the heading shows the loaded set's own heading.
    auto* heading = new QLabel(m_settings.Heading(), this);
    heading->setObjectName(QStringLiteral("lblHeading"));
    QFont bold = heading->font();
    bold.setBold(true);
    heading->setFont(bold);
    QPushButton* saveButton = button(this, "cmdSave", QStringLiteral("&Save"));
    QPushButton* cancel = button(this, "cmdCancel", QStringLiteral("Cance&l"));
    connect(saveButton, &QPushButton::clicked, this, &frmPastelParameter::save);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(saveButton);
    buttons->addWidget(cancel);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(heading);
    layout->addWidget(tabs);
    layout->addLayout(buttons);
    // Keeps the natural height but widens to at least 640: a size hint 500 wide gives 640, while
    // one 700 wide stays 700.
    resize(std::max(sizeHint().width(), 640), sizeHint().height());
}

bool frmPastelParameter::save()
{
    // Works on a copy, so a refused Save leaves m_settings unchanged and the dialog open with the
    // user's edits still in the widgets.
    clsPastelParameter edited = m_settings;
    m_fields.read(edited);
    try {
        edited.Save();
    } catch (const Error& e) {
        showError(m_context.interaction(), e);
        return false;
    }
    // Only a successful save replaces the held settings and closes the dialog through accept.
    m_settings = edited;
    accept();
    return true;
}

// The grid has kTransactionTypes rows and three columns: type number, description and code.
frmEvoTransactionTypes::frmEvoTransactionTypes(Context& context, QWidget* parent)
    : QDialog(parent), m_context(context), grdTypes(new QTableWidget(kTransactionTypes, 3, this))
{
    setWindowTitle(QStringLiteral("Evolution Transaction Types"));
    grdTypes->setObjectName(QStringLiteral("grdTypes"));
    grdTypes->setHorizontalHeaderLabels(
        {QStringLiteral("Type"), QStringLiteral("Description"), QStringLiteral("Evolution Code")});
    grdTypes->verticalHeader()->hide();
    grdTypes->horizontalHeader()->setStretchLastSection(true);
    // A failed load is reported and the grid is still filled from whatever the types object then
    // holds.
    clsEvoTransactionTypes types(context);
    try {
        types.Load();
    } catch (const Error& e) {
        showError(context.interaction(), e);
    }
    for (int type = 0; type < kTransactionTypes; ++type) {
        auto* code = new QTableWidgetItem(QString::number(type));
        // The type number and the description are read-only; only the code column, column 2, can
        // be edited.
        code->setFlags(code->flags() & ~Qt::ItemIsEditable);
        grdTypes->setItem(type, 0, code);
        // Types with an empty name get a fallback below; one that matches neither special constant
        // shows its number, e.g. "Type 7".
        QString name = TransactionTypeName(type);
        // The kinds without a name of their own are told by the reports they appear under.
        if (name.isEmpty())
            name = type == kTransNegativeReceipt    ? QStringLiteral("Negative Receipts")
                   : type == kTransAccPaymentsOther ? QStringLiteral("Acc Payments (second kind)")
                                                    : QStringLiteral("Type %1").arg(type);
        auto* description = new QTableWidgetItem(name);
        description->setFlags(description->flags() & ~Qt::ItemIsEditable);
        grdTypes->setItem(type, 1, description);
        // When no code at all is stored, every row offers its default code; otherwise a type with
        // no stored code shows a blank cell rather than its default.
        const auto stored = types.Codes.find(type);
        grdTypes->setItem(type, 2,
                          new QTableWidgetItem(types.IsEmpty()               ? clsEvoTransactionTypes::DefaultCode(type)
                                               : stored != types.Codes.end() ? stored->second
                                                                             : QString()));
    }
    grdTypes->resizeColumnsToContents();
    // Starts the cursor on the first editable code cell.
    grdTypes->setCurrentCell(0, 2);
    auto* label = new QLabel(QStringLiteral("&Codes :"), this);
    // The label's &C mnemonic moves focus to the grid.
    label->setBuddy(grdTypes);

    QPushButton* saveButton = button(this, "cmdSave", QStringLiteral("&Save"));
    QPushButton* cancel = button(this, "cmdCancel", QStringLiteral("Cance&l"));
    connect(saveButton, &QPushButton::clicked, this, &frmEvoTransactionTypes::save);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(saveButton);
    buttons->addWidget(cancel);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(label);
    layout->addWidget(grdTypes);
    layout->addLayout(buttons);
    resize(560, 640);
}

bool frmEvoTransactionTypes::save()
{
    // Starts from an empty set rather than the loaded one, so the saved set holds only the codes
    // now in the grid.
    clsEvoTransactionTypes types(m_context);
    // Each code is trimmed and blank cells are skipped: "  AB " is stored as "AB", and a cell of
    // spaces leaves that type without a code.
    for (int type = 0; type < kTransactionTypes; ++type)
        if (const QTableWidgetItem* code = grdTypes->item(type, 2); code && !code->text().trimmed().isEmpty())
            types.Codes[type] = code->text().trimmed();
    // The dialog closes only after Save succeeds; on failure the message is shown and the grid
    // stays open for correction.
    try {
        types.Save();
    } catch (const Error& e) {
        showError(m_context.interaction(), e);
        return false;
    }
    accept();
    return true;
}

}  // namespace rvh
