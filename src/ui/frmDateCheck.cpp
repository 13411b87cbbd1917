/*
 * Shows the date the Clock reports, re-read every second, and lets the user enter a replacement as
 * day, month and year, which is passed to Clock::setDate. The entry fields start from the clock's
 * date when the dialog opens. After each attempt the shown date is read from the clock again, so
 * the label shows what the clock holds whether or not the change took effect.
 */
#include "frmDateCheck.h"

#include "Clock.h"
#include "DateCheck.h"
#include "Errors.h"
#include "Interaction.h"

#include <QComboBox>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QIntValidator>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>

namespace rvh {

frmDateCheck::frmDateCheck(Clock& clock, Interaction& interaction, QWidget* parent)
    : QDialog(parent), m_clock(clock), m_interaction(interaction)
{
    setWindowTitle(QStringLiteral("Date Check"));
    lblSystemDate = new QLabel(this);
    QFont big = lblSystemDate->font();
    big.setPointSize(big.pointSize() + 4);
    big.setBold(true);
    lblSystemDate->setFont(big);
    lblSystemDate->setAlignment(Qt::AlignCenter);

    txtDay = new QLineEdit(this);
    txtDay->setMaxLength(2);
    cboMonth = new QComboBox(this);
    // Month names are always English, whatever the locale. Each entry carries its month number (1
    // to 12) as item data, and setDate reads that number rather than the name.
    const QLocale english(QLocale::English);
    for (int m = 1; m <= 12; ++m)
        cboMonth->addItem(english.monthName(m), m);
    txtYear = new QLineEdit(this);
    txtYear->setMaxLength(4);
    btnSetDate = new QPushButton(QStringLiteral("Set Date"), this);

    auto* row = new QHBoxLayout;
    row->addWidget(txtDay);
    row->addWidget(cboMonth, 1);
    row->addWidget(txtYear);
    row->addWidget(btnSetDate);

    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Close, this);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(new QLabel(QStringLiteral("The computer's date is:"), this));
    layout->addWidget(lblSystemDate);
    layout->addLayout(row);
    layout->addWidget(buttons);

    const QDate today = m_clock.today();
    txtDay->setText(QString::number(today.day()));
    // Months were added January first, so item 0 holds month 1 and the index is the month less
    // one.
    cboMonth->setCurrentIndex(today.month() - 1);
    txtYear->setText(QString::number(today.year()));

    tmrRefresh = new QTimer(this);
    // Re-reading every second lets the label follow changes to the clock made elsewhere, such as
    // the date turning over at midnight.
    tmrRefresh->setInterval(1000);
    connect(tmrRefresh, &QTimer::timeout, this, &frmDateCheck::refresh);
    tmrRefresh->start();
    connect(btnSetDate, &QPushButton::clicked, this, &frmDateCheck::setDate);
    // The button box's Close ends the dialog as accepted, so a caller's exec() sees Accepted.
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::accept);
    refresh();
}

void frmDateCheck::refresh()
{
    // The long date format of the default locale, unlike the month list, which is always English.
    lblSystemDate->setText(QLocale().toString(m_clock.today(), QLocale::LongFormat));
}

void frmDateCheck::setDate()
{
    try {
        // The day and year go in as raw text. An Error thrown while building or setting the date
        // is shown and the dialog stays open.
        m_clock.setDate(dateFromParts(txtDay->text(), cboMonth->currentData().toInt(), txtYear->text()));
    } catch (const Error& e) {
        showError(m_interaction, e);
    }
    // Runs whether the change succeeded or not, so the label always shows the clock's current
    // answer.
    refresh();
}

}  // namespace rvh
