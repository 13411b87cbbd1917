/*
 * Edits one supplier in a tabbed dialog with contact details, addresses, linked accounts and type,
 * and user-defined fields, and starts on a blank supplier. showSupplier copies m_supplier into the
 * widgets. SaveSupplier copies the widgets back and calls Save with the typed code, then shows the
 * supplier again on success. A non-empty stored code locks the code box and enables Prices, so the
 * price list is only opened for a supplier that has been stored.
 */
#include "frmAddSupplier.h"

#include "AccountWindows.h"
#include "Context.h"
#include "frmSetupSupplierPrices.h"

#include <QFormLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QTabWidget>

namespace rvh {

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

    addAddressPage(tabs, txtAddress, txtDeliveryAddress);

    auto* details = new QWidget(tabs);
    auto* detailsForm = new QFormLayout(details);
    // Without a captions object the label falls back to "Customer". It is lowercased into the
    // label, e.g. "Customer" gives "Linked &customer account:".
    const QString customer = context.gCaptions ? context.gCaptions->CustomerCaption() : QStringLiteral("Customer");
    txtLinkedCust =
        addLine(detailsForm, QStringLiteral("Linked &") + customer.toLower() + QStringLiteral(" account:"), details);
    txtLinkedSupp = addLine(detailsForm, QStringLiteral("Linked supp&lier account:"), details);
    spnType = new QSpinBox(details);
    spnType->setRange(0, 99);
    detailsForm->addRow(QStringLiteral("T&ype:"), spnType);
    tabs->addTab(details, QStringLiteral("De&tails"));

    addUserDefinedPage(tabs, txtUserDefined, context, &clsParameters::SupplierUDFDesc);

    // The lambda hands SaveSupplier to the helper as the save action, so a failed save returns
    // false after the user has been told why.
    const AccountButtons buttons =
        addAccountButtons(this, tabs, QStringLiteral("&Prices..."), [this] { return SaveSupplier(); });
    btnPrices = buttons.extra;
    btnSave = buttons.save;
    btnClose = buttons.close;

    // The prices dialog gets the stored code, not the code box text, so it works on the supplier
    // as it was last loaded or saved.
    connect(btnPrices, &QPushButton::clicked, this, [this] {
        frmSetupSupplierPrices prices(m_context, m_supplier.StoredCode(), this);
        prices.exec();
    });
    // Calling NewSupplier here fills every widget, so the window never opens with unset fields.
    NewSupplier();
}

void frmAddSupplier::NewSupplier()
{
    m_supplier.NewSupplier();
    showSupplier();
}

bool frmAddSupplier::LoadSupplier(const QString& code)
{
    // When the load fails, this returns before showSupplier, so the widgets keep showing the
    // previous supplier.
    if (!loadAccount(m_context, supplierCaption(m_context), code, [&] { return m_supplier.LoadFromId(code); }))
        return false;
    showSupplier();
    return true;
}

void frmAddSupplier::showSupplier()
{
    const clsSupplier& s = m_supplier;
    // A non-empty stored code means the supplier already exists. Its code is then read-only, and
    // focus goes to the name instead of the code.
    const bool stored = !s.StoredCode().isEmpty();
    txtCode->setText(s.Number);
    txtCode->setReadOnly(stored);
    txtDescription->setText(s.Description);
    txtTelephone->setText(s.Telephone);
    txtFax->setText(s.Fax);
    txtCellPhone->setText(s.CellPhone);
    txtEmail->setText(s.Email);
    // Five lines each, matching the five-element widget arrays.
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
    // The code is passed separately from the other fields. An empty result means success, and any
    // other string is the message shown to the user.
    const QString error = s.Save(txtCode->text());
    if (!error.isEmpty()) {
        m_context.interaction().inform(error, kAppTitle, Interaction::Icon::Exclamation);
        return false;
    }
    // Shows the supplier again so the widgets reflect its state after Save, including whether it
    // now has a stored code.
    showSupplier();
    return true;
}

}  // namespace rvh
