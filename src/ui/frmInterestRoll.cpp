/*
 * A dialog that shows the last month rolled and the next month to roll for deposit interest, and
 * runs that roll. refresh() asks the contract manager for both months and for a reason the roll
 * cannot run. An empty reason enables the roll button, and any other text is shown as the status.
 * roll() runs the manager's interest roll with a progress callback, reports how many deposits got
 * entries, and then calls refresh() whatever the outcome.
 */
#include "frmInterestRoll.h"

#include "Context.h"
#include "Errors.h"
#include "WindowParts.h"
#include "contracts/ContractDepIntMgr.h"

#include <QCoreApplication>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLocale>
#include <QProgressBar>
#include <QPushButton>
#include <QVBoxLayout>

namespace rvh {

namespace {

QString monthText(const QDate& day)
{
    // A null date means no month yet and shows as "(none)". The English locale prints the full
    // month name and year whatever the system language is.
    return day.isNull() ? QStringLiteral("(none)")
                        : QLocale(QLocale::English).toString(day, QStringLiteral("MMMM yyyy"));
}

}  // namespace

frmInterestRoll::frmInterestRoll(Context& context, QWidget* parent)
    : QDialog(parent), m_context(context), m_lastMonth(new QLabel(this)), m_nextMonth(new QLabel(this)),
      m_status(new QLabel(this)), m_progress(new QProgressBar(this))
{
    setWindowTitle(QStringLiteral("Deposit Interest Roll"));
    resize(480, 220);
    m_lastMonth->setObjectName(QStringLiteral("lblLastRoll"));
    m_nextMonth->setObjectName(QStringLiteral("lblNextRoll"));
    m_status->setObjectName(QStringLiteral("lblStatus"));
    m_status->setWordWrap(true);
    m_progress->setObjectName(QStringLiteral("prgRoll"));
    // A range of 0 to 1 at 0 shows an empty bar until the roll's callback gives the real count.
    m_progress->setRange(0, 1);
    m_progress->setValue(0);
    m_roll = button(this, "cmdRoll", QStringLiteral("&Roll Interest"));
    QPushButton* close = button(this, "cmdClose", QStringLiteral("&Close"));
    connect(m_roll, &QPushButton::clicked, this, &frmInterestRoll::roll);
    connect(close, &QPushButton::clicked, this, &QDialog::reject);

    auto* form = new QFormLayout;
    form->addRow(QStringLiteral("Last month rolled :"), m_lastMonth);
    form->addRow(QStringLiteral("Next month to roll :"), m_nextMonth);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(m_roll);
    buttons->addWidget(close);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(form);
    layout->addWidget(m_status);
    layout->addWidget(m_progress);
    layout->addStretch();
    layout->addLayout(buttons);
    refresh();
}

void frmInterestRoll::refresh()
{
    try {
        const clsContractDepIntMgr manager(m_context);
        m_lastMonth->setText(monthText(manager.GetLastRollMonth()));
        m_nextMonth->setText(monthText(manager.NextRollMonth()));
        const QString why = manager.IsRollPossible();
        m_status->setText(why);
        // Any reason text both explains the state and keeps the button off.
        m_roll->setEnabled(why.isEmpty());
    } catch (const Error& e) {
        showError(m_context.interaction(), e);
        // On an error the button is turned off as well.
        m_roll->setEnabled(false);
    }
}

bool frmInterestRoll::roll()
{
    clsContractDepIntMgr manager(m_context);
    // The month is read before rolling, so the message names the month just rolled rather than the
    // one after it.
    const QString month = monthText(manager.NextRollMonth());
    m_roll->setEnabled(false);
    m_status->setText(QStringLiteral("Rolling the interest of %1...").arg(month));
    bool rolled = false;
    try {
        // Each callback sets the range to the total and handles pending events other than user
        // input, so the bar repaints while clicks and keys wait.
        const int entries = manager.ExecuteInterestRoll([this](int done, int of) {
            m_progress->setRange(0, of);
            m_progress->setValue(done);
            QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
        });
        m_context.interaction().inform(
            QStringLiteral("The interest of %1 was rolled for %2 deposit(s).").arg(month).arg(entries), kAppTitle,
            Interaction::Icon::Information);
        rolled = true;
    } catch (const Error& e) {
        showError(m_context.interaction(), e);
    }
    // Refreshing after success or failure updates the months, status and button to the manager's
    // new state.
    refresh();
    return rolled;
}

}  // namespace rvh
