#include "frmRecordDamage.h"

#include "Captions.h"
#include "CashieringWidgets.h"
#include "Context.h"
#include "Errors.h"
#include "pricing/Rate.h"
#include "reservations/Damage.h"
#include "reservations/Reservation.h"

#include <QComboBox>
#include <QDateEdit>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace rvh {

frmRecordDamage::frmRecordDamage(Context& context, qint64 bookingNumber, QWidget* parent)
    : QDialog(parent), dpDamageDate(new QDateEdit(context.clock().today(), this)), cboRate(new QComboBox(this)),
      txtDescription(new QPlainTextEdit(this)), m_context(context), m_bookingNumber(bookingNumber)
{
    setWindowTitle(QStringLiteral("Record ") + context.gCaptions->MaintenanceCaptionPlural());
    dpDamageDate->setObjectName(QStringLiteral("dpDamageDate"));
    dpDamageDate->setDisplayFormat(QStringLiteral("d MMM yyyy"));
    dpDamageDate->setCalendarPopup(true);
    cboRate->setObjectName(QStringLiteral("cboRate"));
    cboRate->addItem(QString());
    collRates rates(context);
    rates.Load({}, QStringLiteral("Code"));
    for (const clsRate& rate : rates)
        cboRate->addItem(rate.Code + QStringLiteral(" - ") + rate.Description, rate.Code);
    txtDescription->setObjectName(QStringLiteral("txtDescription"));
    txtDescription->setTabChangesFocus(true);

    auto* form = new QFormLayout;
    form->addRow(context.gCaptions->ReservationCaption() + QStringLiteral(" :"),
                 new QLabel(QString::number(bookingNumber), this));
    const auto add = [&](const QString& text, QWidget* field) {
        auto* label = new QLabel(text, this);
        label->setBuddy(field);
        form->addRow(label, field);
    };
    add(QStringLiteral("Date &found :"), dpDamageDate);
    QString type = context.gCaptions->MaintenanceTypeCaption();  // "Damage Type", keyed on its last word
    type.insert(type.lastIndexOf(QLatin1Char(' ')) + 1, QLatin1Char('&'));
    add(type + QStringLiteral(" :"), cboRate);
    add(QStringLiteral("D&escription :"), txtDescription);

    QPushButton* ok = cashieringButton(this, "cmdRecord", QStringLiteral("&Record"));
    QPushButton* cancel = cashieringButton(this, "cmdCancel", QStringLiteral("&Cancel"));
    ok->setDefault(true);
    connect(ok, &QPushButton::clicked, this, &frmRecordDamage::record);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(ok);
    buttons->addWidget(cancel);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(form);
    layout->addLayout(buttons);
    resize(460, 280);
    txtDescription->setFocus();
}

void frmRecordDamage::record()
{
    Interaction& interaction = m_context.interaction();
    try {
        clsReservation reservation(m_context);
        if (!reservation.LoadFromId(m_bookingNumber))
            throw Refusal(QStringLiteral("Reservation %1 no longer exists.").arg(m_bookingNumber));
        clsDamage damage(m_context);
        damage.DamageDate = dpDamageDate->date();
        damage.Rate = cboRate->currentData().toString();
        damage.Description = txtDescription->toPlainText();
        const qint64 number = RecordDamage(m_context, reservation, damage);
        interaction.inform(QStringLiteral("Damage %1 has been recorded on %2.").arg(number).arg(reservation.ItemCode),
                           kAppTitle, Interaction::Icon::Information);
        accept();
    } catch (const Refusal& e) {
        showError(interaction, e);
        if (e.field() == QStringLiteral("Description"))
            txtDescription->setFocus();
        else if (e.field() == QStringLiteral("DamageDate"))
            dpDamageDate->setFocus();
    } catch (const Error& e) {
        showError(interaction, e);
    }
}

}  // namespace rvh
