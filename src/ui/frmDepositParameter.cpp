#include "frmDepositParameter.h"

#include "Context.h"
#include "Errors.h"
#include "WindowParts.h"

#include <QFormLayout>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace rvh {

frmDepositParameter::frmDepositParameter(Context& context, QWidget* parent)
    : QDialog(parent), m_context(context), m_settings(context)
{
    setWindowTitle(QStringLiteral("Deposit Settings"));
    auto* form = new QFormLayout;
    const auto text = [&](const char* name, const QString& label, QString clsDepositParameter::*member) {
        auto* edit = new QLineEdit(this);
        edit->setObjectName(QString::fromLatin1(name));
        edit->setMaxLength(50);
        form->addRow(label, edit);
        m_fields.bind(edit, member);
    };
    text("txtControlAcc", QStringLiteral("Deposit &Control Account :"), &clsDepositParameter::ControlAcc);
    text("txtDueAcc", QStringLiteral("Deposit &Due Account :"), &clsDepositParameter::DueAcc);
    text("txtForfeitAcc", QStringLiteral("&Forfeit Account :"), &clsDepositParameter::ForfeitAcc);
    text("txtForfeitItem", QStringLiteral("Forfeit &Item :"), &clsDepositParameter::ForfeitItem);
    text("txtInterestAcc", QStringLiteral("I&nterest Account :"), &clsDepositParameter::InterestAcc);
    text("txtBankAccount", QStringLiteral("&Bank Account :"), &clsDepositParameter::BankAccount);
    auto* percentage = new ctlNumericEdit(ctlNumericEdit::Kind::Decimal, context.interaction(), false, this);
    percentage->setObjectName(QStringLiteral("txtDepositDefaultPerc"));
    form->addRow(QStringLiteral("Default Deposit &% :"), percentage);
    m_fields.bind(percentage, &clsDepositParameter::DepositDefaultPerc);
    text("txtETRaised", QStringLiteral("Entry Type - &Raised :"), &clsDepositParameter::ETRaised);
    text("txtETApplied", QStringLiteral("Entry Type - &Applied :"), &clsDepositParameter::ETApplied);
    text("txtETRefund", QStringLiteral("Entry Type - R&efund :"), &clsDepositParameter::ETRefund);
    text("txtETInterest", QStringLiteral("Entry Type - In&terest :"), &clsDepositParameter::ETInterest);

    try {
        m_settings.Load();
    } catch (const Error& e) {
        showError(context.interaction(), e);
    }
    m_fields.show(m_settings);

    QPushButton* saveButton = button(this, "cmdSave", QStringLiteral("&Save"));
    QPushButton* cancel = button(this, "cmdCancel", QStringLiteral("Cance&l"));
    connect(saveButton, &QPushButton::clicked, this, &frmDepositParameter::save);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(saveButton);
    buttons->addWidget(cancel);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(form);
    layout->addLayout(buttons);
}

bool frmDepositParameter::save()
{
    clsDepositParameter edited = m_settings;
    m_fields.read(edited);
    try {
        edited.Save();
    } catch (const Error& e) {
        showError(m_context.interaction(), e);
        return false;
    }
    m_settings = edited;
    accept();
    return true;
}

}  // namespace rvh
