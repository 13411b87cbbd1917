/*
 * Tests collActiveUsers.Load, which lists other users' open shifts under a given supervisor shift
 * number. The fixture builds users through UsersTest, inserts shifts straight into
 * TransactionShift and makes one user current with actAs before loading.
 */
#include "ActiveUsers.h"
#include "DataAccess.h"
#include "UsersTestSupport.h"

#include <gtest/gtest.h>

namespace rvh {
namespace {

class ActiveUsers : public UsersTest {
protected:
    // The open flag is stored in the Status column.
    void addShift(const QString& number, qint64 userId, bool open, const QString& supervisorShift)
    {
        context->connection().ExecuteSql(QStringLiteral("INSERT INTO TransactionShift (ShiftNumber, UserID, Status, "
                                                        "SupervisorShiftNumber) VALUES (?, ?, ?, ?)"),
                                         {number, userId, open, supervisorShift});
    }
};

// Only the open shifts of other users of the Custom profile under that supervisor shift.
TEST_P(ActiveUsers, AreTheOtherClerksWithAnOpenShiftUnderTheSupervisorShift)
{
    const qint64 me = addUser(QStringLiteral("super"), QStringLiteral("pw-super"), kShowFinancialInfo);
    const qint64 thandi = addUser(QStringLiteral("thandi"), QStringLiteral("pw-thandi"), kItemGrid);
    const qint64 pieter = addUser(QStringLiteral("pieter"), QStringLiteral("pw-pieter"), kItemGrid);
    const qint64 closed = addUser(QStringLiteral("closed"), QStringLiteral("pw-closed"), kItemGrid);
    const qint64 other = addUser(QStringLiteral("other"), QStringLiteral("pw-other"), kItemGrid);
    // This user is added without a permission mask, unlike the clerks above it.
    const qint64 admin = addUser(QStringLiteral("admin"), QStringLiteral("pw-admin"));
    addShift(QStringLiteral("S3"), pieter, true, QStringLiteral("SUP1"));
    addShift(QStringLiteral("S2"), thandi, true, QStringLiteral("SUP1"));
    addShift(QStringLiteral("S1"), me, true, QStringLiteral("SUP1"));
    addShift(QStringLiteral("S4"), closed, false, QStringLiteral("SUP1"));
    addShift(QStringLiteral("S5"), other, true, QStringLiteral("SUP2"));
    addShift(QStringLiteral("S6"), admin, true, QStringLiteral("SUP1"));
    // The current user is the one whose own open shift S1 must be left out.
    actAs(me, kShowFinancialInfo);

    collActiveUsers users(*context);
    users.Load(QStringLiteral("SUP1"));
    QStringList found;
    for (const clsActiveUser& u : users)
        found << u.UserName + QLatin1Char('/') + u.ShiftNumber;
    // Shifts come back in shift-number order, S2 before S3, although S3 was inserted first. The
    // closed S4, the SUP2 shift S5 and the admin's S6 are all left out.
    EXPECT_EQ(found, (QStringList{QStringLiteral("thandi/S2"), QStringLiteral("pieter/S3")}));

    // A supervisor shift number is a value, never part of the statement.
    users.Load(QStringLiteral("SUP1' OR '1' = '1"));
    EXPECT_EQ(users.Count(), 0);
}

RVH_INSTANTIATE_DATABASE_TEST(ActiveUsers);

}  // namespace
}  // namespace rvh
