#include "frmAddSupplier.h"

#include "Context.h"
#include "Errors.h"
#include "frmSetupSupplierPrices.h"

#include <QFormLayout>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QTabWidget>
#include <QVBoxLayout>

namespace rvh {

namespace {

QLineEdit* addLine(QFormLayout* form, const QString& label, QWidget* parent)
{
    auto* edit = new QLineEdit(parent);
    form->addRow(label, edit);
    return edit;
}

}  // namespace

frmAddSupplier::frmAddSupplier(Context& context, QWidget* parent)
    : QDialog(parent), m_context(context), m_supplier(context)
{
    setWindowTitle(supplierCaption(context));
    setMinimumWidth(520);
    tabs = new QTabWidget(this);

    auto* general = new QWidget(tabs);
    auto* generalForm = new QFormLayout(general);
    txtCode = addLine(generalForm, QStringLiteral("&Code:"), general);
    txtDescription = addLine(generalForm, QStringLiteral("&Name:"), general);
    txtTelephone = addLine(generalForm, QStringLiteral("T&elephone:"), general);
    txtFax = addLine(generalForm, QStringLiteral("&Fax:"), general);
    txtCellPhone = addLine(generalForm, QStringLiteral("Ce&llphone:"), general);
    txtEmail = addLine(generalForm, QStringLiteral("E-&mail:"), general);
    tabs->addTab(general, QStringLiteral("&General"));

    auto* addresses = new QWidget(tabs);
    auto* addressGrid = new QGridLayout(addresses);
    addressGrid->addWidget(new QLabel(QStringLiteral("Physical address"), addresses), 0, 0);
    addressGrid->addWidget(new QLabel(QStringLiteral("Delivery address"), addresses), 0, 1);
    for (int i = 0; i < 5; ++i) {
        txtAddress[i] = new QLineEdit(addresses);
        txtDeliveryAddress[i] = new QLineEdit(addresses);
        addressGrid->addWidget(txtAddress[i], i + 1, 0);
        addressGrid->addWidget(txtDeliveryAddress[i], i + 1, 1);
    }
    for (int i = 1; i < 5; ++i)
        setTabOrder(txtAddress[i - 1], txtAddress[i]);
    setTabOrder(txtAddress[4], txtDeliveryAddress[0]);
    for (int i = 1; i < 5; ++i)
        setTabOrder(txtDeliveryAddress[i - 1], txtDeliveryAddress[i]);
    tabs->addTab(addresses, QStringLiteral("A&ddresses"));

    auto* details = new QWidget(tabs);
    auto* detailsForm = new QFormLayout(details);
    const QString customer = context.gCaptions ? context.gCaptions->CustomerCaption() : QStringLiteral("Customer");
    txtLinkedCust =
        addLine(detailsForm, QStringLiteral("Linked &") + customer.toLower() + QStringLiteral(" account:"), details);
    txtLinkedSupp = addLine(detailsForm, QStringLiteral("Linked supp&lier account:"), details);
    spnType = new QSpinBox(details);
    spnType->setRange(0, 99);
    detailsForm->addRow(QStringLiteral("T&ype:"), spnType);
    tabs->addTab(details, QStringLiteral("De&tails"));

    auto* userDefined = new QWidget(tabs);
    auto* udfForm = new QFormLayout(userDefined);
    for (int i = 0; i < 5; ++i) {
        const QString label = context.gParameters ? context.gParameters->SupplierUDFDesc(i)
                                                  : QStringLiteral("User Defined Field %1").arg(i + 1);
        txtUserDefined[i] = addLine(udfForm, label + QStringLiteral(":"), userDefined);
    }
    tabs->addTab(userDefined, QStringLiteral("&User Defined"));

    btnPrices = new QPushButton(QStringLiteral("&Prices..."), this);
    btnSave = new QPushButton(QStringLiteral("&Save"), this);
    btnClose = new QPushButton(QStringLiteral("Close"), this);
    btnSave->setDefault(true);
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(btnPrices);
    buttons->addStretch();
    buttons->addWidget(btnSave);
    buttons->addWidget(btnClose);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(tabs);
    layout->addLayout(buttons);

    connect(btnSave, &QPushButton::clicked, this, [this] {
        if (SaveSupplier())
            accept();
    });
    connect(btnClose, &QPushButton::clicked, this, &QDialog::reject);
    connect(btnPrices, &QPushButton::clicked, this, [this] {
        frmSetupSupplierPrices prices(m_context, m_supplier.StoredCode(), this);
        prices.exec();
    });
    NewSupplier();
}

void frmAddSupplier::NewSupplier()
{
    m_supplier.NewSupplier();
    showSupplier();
}

bool frmAddSupplier::LoadSupplier(const QString& code)
{
    try {
        if (!m_supplier.LoadFromId(code)) {
            m_context.interaction().inform(QStringLiteral("There is no ") + supplierCaption(m_context).toLower() +
                                               QStringLiteral(" with the code ") + code + QStringLiteral("."),
                                           kAppTitle, Interaction::Icon::Exclamation);
            return false;
        }
    } catch (const Error& e) {
        m_context.interaction().inform(QStringLiteral("The following error occurred: ") + e.message(), kAppTitle,
                                       Interaction::Icon::Critical);
        return false;
    }
    showSupplier();
    return true;
}

void frmAddSupplier::showSupplier()
{
    const clsSupplier& s = m_supplier;
    const bool stored = !s.StoredCode().isEmpty();
    txtCode->setText(s.Number);
    txtCode->setReadOnly(stored);
    txtDescription->setText(s.Description);
    txtTelephone->setText(s.Telephone);
    txtFax->setText(s.Fax);
    txtCellPhone->setText(s.CellPhone);
    txtEmail->setText(s.Email);
    for (int i = 0; i < 5; ++i) {
        txtAddress[i]->setText(s.Address(i));
        txtDeliveryAddress[i]->setText(s.DeliveryAddress(i));
        txtUserDefined[i]->setText(s.UserDefined(i));
    }
    txtLinkedCust->setText(s.Details.LinkedCust);
    txtLinkedSupp->setText(s.Details.LinkedSupp);
    spnType->setValue(s.Details.TypeOfSupplier);
    btnPrices->setEnabled(stored);
    tabs->setCurrentIndex(0);
    (stored ? txtDescription : txtCode)->setFocus();
}

bool frmAddSupplier::SaveSupplier()
{
    clsSupplier& s = m_supplier;
    s.Description = txtDescription->text().trimmed();
    s.Telephone = txtTelephone->text().trimmed();
    s.Fax = txtFax->text().trimmed();
    s.CellPhone = txtCellPhone->text().trimmed();
    s.Email = txtEmail->text().trimmed();
    for (int i = 0; i < 5; ++i) {
        s.setAddress(i, txtAddress[i]->text().trimmed());
        s.setDeliveryAddress(i, txtDeliveryAddress[i]->text().trimmed());
        s.setUserDefined(i, txtUserDefined[i]->text().trimmed());
    }
    s.Details.LinkedCust = txtLinkedCust->text().trimmed();
    s.Details.LinkedSupp = txtLinkedSupp->text().trimmed();
    s.Details.TypeOfSupplier = spnType->value();
    const QString error = s.Save(txtCode->text());
    if (!error.isEmpty()) {
        m_context.interaction().inform(error, kAppTitle, Interaction::Icon::Exclamation);
        return false;
    }
    showSupplier();
    return true;
}

}  // namespace rvh
