/*
 * Checks that the audit log window for a booking lists only that booking's actions in time order,
 * with their user names. Three actions are logged through the user object: two for booking 501, an
 * hour apart, by anna and by user 0, and one for booking 777 that must not appear.
 */
#include "AuditLog.h"
#include "UsersTestSupport.h"
#include "WindowTestSupport.h"
#include "frmAuditLog.h"

#include <QTableWidget>

namespace rvh {
namespace {

class frmAuditLogWindow : public UsersTest {};

TEST_P(frmAuditLogWindow, ListsTheReservationsRowsWithTheirUsers)
{
    const qint64 anna = addUser(QStringLiteral("anna"), QStringLiteral("pw-anna"));
    context->gUser->UserId = anna;
    context->gUser->LogAction(501, kActionOnRent, QStringLiteral("out at 9"));
    // Advancing the fixed clock by 3600 seconds moves the second entry from 09:30:05 to 10:30:05.
    static_cast<FixedClock&>(context->clock()).advanceSeconds(3600);
    // User id 0 must show as "Default User" in the grid.
    context->gUser->UserId = 0;
    context->gUser->LogAction(501, kActionTermed, QString());
    context->gUser->LogAction(777, kActionPaid, QString());

    frmAuditLog form(*context, 501);
    form.show();
    auto* grid = child<QTableWidget>(form, "grdAuditLog");
    QStringList headers;
    // The header texts are gathered to check both their order and their wording.
    for (int c = 0; c < grid->columnCount(); ++c)
        headers << grid->horizontalHeaderItem(c)->text();
    EXPECT_EQ(headers, (QStringList{QStringLiteral("Time Stamp"), QStringLiteral("Action Performed"),
                                    QStringLiteral("Booking #"), QStringLiteral("Username"), QStringLiteral("Notes")}));
    ASSERT_EQ(grid->rowCount(), 2);
    const auto row = [&](int r) {
        QStringList cells;
        for (int c = 0; c < grid->columnCount(); ++c)
            cells << grid->item(r, c)->text();
        return cells;
    };
    EXPECT_EQ(row(0), (QStringList{QStringLiteral("2024-03-15 09:30:05"), QStringLiteral("On Rent"),
                                   QStringLiteral("501"), QStringLiteral("anna"), QStringLiteral("out at 9")}));
    EXPECT_EQ(row(1), (QStringList{QStringLiteral("2024-03-15 10:30:05"), QStringLiteral("Termed"),
                                   QStringLiteral("501"), QStringLiteral("Default User"), QString()}));
}

RVH_INSTANTIATE_DATABASE_TEST(frmAuditLogWindow);

}  // namespace
}  // namespace rvh
