/*
 * Shows the audit entries for one booking in a read-only, five-column table whose rows select
 * whole. The rows are loaded once in the constructor, each entry filling the columns in header
 * order with its time, action text, booking number, user name and notes. If an Error is thrown
 * while loading, it is shown to the user and the dialog still opens, holding whatever rows were
 * filled before the failure.
 */
#include "frmAuditLog.h"

#include "AuditLog.h"
#include "Context.h"
#include "Errors.h"

#include <QDialogButtonBox>
#include <QHeaderView>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

namespace rvh {

frmAuditLog::frmAuditLog(Context& context, qint64 bookingNumber, QWidget* parent)
    : QDialog(parent), m_rows(new QTableWidget(0, 5, this))
{
    setWindowTitle(QStringLiteral("Audit Log"));
    resize(720, 360);
    m_rows->setObjectName(QStringLiteral("grdAuditLog"));
    m_rows->setHorizontalHeaderLabels({QStringLiteral("Time Stamp"), QStringLiteral("Action Performed"),
                                       QStringLiteral("Booking #"), QStringLiteral("Username"),
                                       QStringLiteral("Notes")});
    m_rows->horizontalHeader()->setStretchLastSection(true);
    m_rows->verticalHeader()->hide();
    m_rows->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_rows->setEditTriggers(QAbstractItemView::NoEditTriggers);

    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Close, this);
    buttons->button(QDialogButtonBox::Close)->setObjectName(QStringLiteral("cmdClose"));
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(m_rows);
    layout->addWidget(buttons);

    try {
        // The row count is set from the loaded list before filling, so each setItem targets an
        // existing row.
        const std::vector<AuditRow> rows = LoadAuditLog(*context.gConnection, bookingNumber);
        m_rows->setRowCount(int(rows.size()));
        int row = 0;
        for (const AuditRow& r : rows) {
            // The action code is turned into text through the user captions, and the time is shown
            // as year-month-day hour:minute:second.
            const QStringList cells{r.TimeStamp.toString(QStringLiteral("yyyy-MM-dd HH:mm:ss")),
                                    GetActionPerformedDescription(r.ActionPerformed, context.userCaptions),
                                    QString::number(r.BookingNumber), r.UserName, r.Notes};
            for (int column = 0; column < cells.size(); ++column)
                m_rows->setItem(row, column, new QTableWidgetItem(cells[column]));
            ++row;
        }
        m_rows->resizeColumnsToContents();
    } catch (const Error& e) {
        showError(context.interaction(), e);
    }
}

}  // namespace rvh
