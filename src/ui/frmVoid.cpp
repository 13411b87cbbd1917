/*
 * Voids one payment transaction after asking for a reason. The constructor loads the transaction
 * once and shows its document number, type and amount as read-only labels. voidPayment requires a
 * non-blank reason, then calls VoidPayment. It reports refusals and other errors differently and
 * closes the dialog with accept only on success, which the caller uses to decide whether to
 * refresh.
 */
#include "frmVoid.h"

#include "CashieringWidgets.h"
#include "Context.h"
#include "Errors.h"
#include "Users.h"
#include "cashiering/Payments.h"
#include "cashiering/Reports.h"
#include "cashiering/TransactionData.h"

#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace rvh {

frmVoid::frmVoid(Context& context, qint64 transactionId, QWidget* parent)
    : QDialog(parent), m_context(context), m_transactionId(transactionId), m_reason(new QLineEdit(this))
{
    setWindowTitle(QStringLiteral("Void Transaction"));
    const clsTransaction t = dlTransactions(context).FindTransaction(transactionId);
    auto* form = new QFormLayout;
    const auto show = [&](const char* name, const QString& label, const QString& value) {
        auto* text = new QLabel(value, this);
        text->setObjectName(QString::fromLatin1(name));
        form->addRow(label, text);
    };
    show("lblDocument", QStringLiteral("Document :"), t.DocumentNum());
    show("lblType", QStringLiteral("Type :"), t.TypeDescription());
    show("lblAmount", QStringLiteral("Amount :"), FormatAmountGrouped(t.Price1()));
    m_reason->setObjectName(QStringLiteral("txtReason"));
    // The reason is limited to 255 characters.
    m_reason->setMaxLength(255);
    form->addRow(QStringLiteral("&Reason :"), m_reason);

    QPushButton* ok = cashieringButton(this, "cmdVoid", QStringLiteral("&Void"));
    QPushButton* cancel = cashieringButton(this, "cmdCancel", QStringLiteral("&Cancel"));
    ok->setDefault(true);
    connect(ok, &QPushButton::clicked, this, &frmVoid::voidPayment);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(ok);
    buttons->addWidget(cancel);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(form);
    layout->addLayout(buttons);
}

void frmVoid::voidPayment()
{
    Interaction& interaction = m_context.interaction();
    // A reason of only spaces counts as missing, although the untrimmed text is what gets passed
    // to VoidPayment.
    if (m_reason->text().trimmed().isEmpty()) {
        interaction.inform(kVoidReasonMissing, kAppTitle, Interaction::Icon::Exclamation);
        m_reason->setFocus();
        return;
    }
    try {
        VoidPayment(m_context, m_transactionId, m_reason->text());
    } catch (const Refusal& e) {
        showError(interaction, e);
        return;
    } catch (const Error& e) {
        interaction.inform(kUnableToDelete + QStringLiteral("\n\n") + e.message(), kAppTitle,
                           Interaction::Icon::Critical);
        return;
    }
    interaction.inform(kVoidSuccessful, kAppTitle, Interaction::Icon::Information);
    // Reached only when VoidPayment returns without throwing, so Accepted always means the void
    // was recorded.
    accept();
}

}  // namespace rvh
