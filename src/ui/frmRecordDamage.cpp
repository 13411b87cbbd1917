/*
 * Shows the damages already recorded on one reservation, with a form below for recording a new
 * one. The constructor loads the rate list and the reservation's sub-hire number, builds the
 * charge-to choice from that number and fills the grid through listDamages. record reloads the
 * reservation and checks the cost. It then hands the date, rate code, description, cost and chosen
 * party to RecordDamage, and on a refusal tied to a field it moves focus to that field's widget.
 */
#include "frmRecordDamage.h"

#include "Captions.h"
#include "CashieringWidgets.h"
#include "Context.h"
#include "Errors.h"
#include "cashiering/Reports.h"
#include "ctlNumericEdit.h"
#include "pricing/Rate.h"
#include "reservations/Damage.h"
#include "reservations/Reservation.h"

#include <QComboBox>
#include <QDateEdit>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

namespace rvh {

// The widgets are made in the initializer list from the context parameter; the date starts at the
// context clock's today.
frmRecordDamage::frmRecordDamage(Context& context, qint64 bookingNumber, QWidget* parent, DamageChargedTo chargedTo)
    : QDialog(parent), grdDamages(cashieringGrid(
                           this, "grdDamages",
                           {QStringLiteral("No"), QStringLiteral("Date"), context.gCaptions->MaintenanceTypeCaption(),
                            QStringLiteral("Description"), QStringLiteral("Cost"), QStringLiteral("Charged To")})),
      dpDamageDate(new QDateEdit(context.clock().today(), this)), cboRate(new QComboBox(this)),
      txtDescription(new QPlainTextEdit(this)), txtCost(amountEdit(this, "txtCost", context.interaction())),
      cboChargeTo(new QComboBox(this)), m_context(context), m_bookingNumber(bookingNumber)
{
    setWindowTitle(QStringLiteral("Record ") + context.gCaptions->MaintenanceCaptionPlural());
    dpDamageDate->setObjectName(QStringLiteral("dpDamageDate"));
    dpDamageDate->setDisplayFormat(QStringLiteral("d MMM yyyy"));
    dpDamageDate->setCalendarPopup(true);
    cboRate->setObjectName(QStringLiteral("cboRate"));
    // The blank first entry carries no data, so leaving it chosen records an empty rate code.
    cboRate->addItem(QString());
    collRates rates(context);
    rates.Load({}, QStringLiteral("Code"));
    for (const clsRate& rate : rates)
        cboRate->addItem(rate.Code + QStringLiteral(" - ") + rate.Description, rate.Code);
    txtDescription->setObjectName(QStringLiteral("txtDescription"));
    txtDescription->setTabChangesFocus(true);
    cboChargeTo->setObjectName(QStringLiteral("cboChargeTo"));
    // Customer is always entry 0; its data is the enum's int value, which record converts back to
    // DamageChargedTo.
    cboChargeTo->addItem(QStringLiteral("Customer"), int(DamageChargedTo::Customer));
    // Stays 0 when the reservation is not found or its load throws, and then only the customer
    // entry is offered.
    qint64 subhire = 0;
    try {
        clsReservation reservation(context);
        if (reservation.LoadFromId(bookingNumber))
            subhire = reservation.SubhireNum;
    } catch (const Error& e) {
        showError(context.interaction(), e);
    }
    if (subhire != 0)
        cboChargeTo->addItem(context.gCaptions->SubhireCaption() + QStringLiteral(" %1 (supplier)").arg(subhire),
                             int(DamageChargedTo::Subhire));
    // Entry 1 exists only when there is a sub-hire, so a Subhire request without one falls back to
    // the customer.
    cboChargeTo->setCurrentIndex(chargedTo == DamageChargedTo::Subhire && subhire != 0 ? 1 : 0);
    // Without a sub-hire there is only one choice, so the box is disabled.
    cboChargeTo->setEnabled(subhire != 0);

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
    // Puts the mnemonic on the caption's last word; with no space, lastIndexOf gives -1, so the &
    // goes before the first letter.
    type.insert(type.lastIndexOf(QLatin1Char(' ')) + 1, QLatin1Char('&'));
    add(type + QStringLiteral(" :"), cboRate);
    add(QStringLiteral("D&escription :"), txtDescription);
    add(QStringLiteral("C&ost :"), txtCost);
    add(QStringLiteral("Char&ge to :"), cboChargeTo);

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
    layout->addWidget(new QLabel(context.gCaptions->MaintenanceCaptionPlural() + QStringLiteral(" recorded :"), this));
    layout->addWidget(grdDamages);
    layout->addLayout(form);
    layout->addLayout(buttons);
    resize(640, 460);
    // The explicit tab chain runs through the form fields to the buttons; the grid is not part of
    // it.
    setTabOrder(dpDamageDate, cboRate);
    setTabOrder(cboRate, txtDescription);
    setTabOrder(txtDescription, txtCost);
    setTabOrder(txtCost, cboChargeTo);
    setTabOrder(cboChargeTo, ok);
    setTabOrder(ok, cancel);
    // The grid is filled once the layout exists, and focus starts in the description rather than
    // in the date.
    listDamages();
    txtDescription->setFocus();
}

void frmRecordDamage::listDamages()
{
    // Clears the rows first, so each call rebuilds the list instead of appending to it.
    grdDamages->setRowCount(0);
    try {
        for (const clsDamage& d : DamagesOfReservation(m_context, m_bookingNumber)) {
            const int row = grdDamages->rowCount();
            grdDamages->insertRow(row);
            // A zero cost leaves both the cost and charged-to cells blank; otherwise a nonzero
            // SubhireCharged shows the sub-hire caption and number, and anything else shows
            // Customer.
            const QString chargedTo = d.Cost.isZero()         ? QString()
                                      : d.SubhireCharged != 0 ? m_context.gCaptions->SubhireCaption() +
                                                                    QStringLiteral(" %1").arg(d.SubhireCharged)
                                                              : QStringLiteral("Customer");
            const QString cells[] = {
                QString::number(d.Number),  d.DamageDate.toString(QStringLiteral("d MMM yyyy")),       d.Rate,
                d.Description.simplified(), d.Cost.isZero() ? QString() : FormatAmountGrouped(d.Cost), chargedTo};
            for (int col = 0; col < 6; ++col) {
                auto* item = new QTableWidgetItem(cells[col]);
                // Column 4 holds the cost and is right-aligned so the amounts line up.
                if (col == 4)
                    item->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
                grdDamages->setItem(row, col, item);
            }
        }
    } catch (const Error& e) {
        // Rows added before the failure stay in the grid.
        showError(m_context.interaction(), e);
    }
    grdDamages->resizeColumnsToContents();
    // The columns fit their contents first, then the description column takes the spare width.
    grdDamages->horizontalHeader()->setSectionResizeMode(3, QHeaderView::Stretch);
}

void frmRecordDamage::record()
{
    Interaction& interaction = m_context.interaction();
    try {
        clsReservation reservation(m_context);
        // The reservation is reloaded when recording; a missing one becomes a Refusal and is
        // handled by the Refusal catch below.
        if (!reservation.LoadFromId(m_bookingNumber))
            throw Refusal(QStringLiteral("Reservation %1 no longer exists.").arg(m_bookingNumber));
        clsDamage damage(m_context);
        damage.DamageDate = dpDamageDate->date();
        damage.Rate = cboRate->currentData().toString();
        damage.Description = txtDescription->toPlainText();
        // An empty optional means the cost text is not an amount; the dialog stays open with focus
        // on the cost.
        const std::optional<Money> cost = amountOf(txtCost);
        if (!cost) {
            interaction.inform(QStringLiteral("Please enter the cost as an amount."), kAppTitle,
                               Interaction::Icon::Exclamation);
            txtCost->setFocus();
            return;
        }
        // The returned damage number goes into the confirmation together with the reservation's
        // item code.
        const qint64 number =
            RecordDamage(m_context, reservation, damage, *cost, DamageChargedTo(cboChargeTo->currentData().toInt()));
        interaction.inform(QStringLiteral("Damage %1 has been recorded on %2.").arg(number).arg(reservation.ItemCode),
                           kAppTitle, Interaction::Icon::Information);
        accept();
    } catch (const Refusal& e) {
        // Refusal is caught before Error so its field() can steer focus: Description, DamageDate,
        // Rate and Cost each pick their widget, and any other field only gets the message.
        showError(interaction, e);
        if (e.field() == QStringLiteral("Description"))
            txtDescription->setFocus();
        else if (e.field() == QStringLiteral("DamageDate"))
            dpDamageDate->setFocus();
        else if (e.field() == QStringLiteral("Rate"))
            cboRate->setFocus();
        else if (e.field() == QStringLiteral("Cost"))
            txtCost->setFocus();
    } catch (const Error& e) {
        // Any other error is shown and the dialog stays open for another try.
        showError(interaction, e);
    }
}

}  // namespace rvh
