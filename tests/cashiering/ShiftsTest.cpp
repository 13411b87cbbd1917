/*
 * Checks the shift rules against a database. A user's shift number comes from an SFT series and is
 * handed out only while a supervisor shift from the SUP series covers that user. Closing a shift
 * or cashing up a supervisor shift moves each series on to its next number. The Shifts cases reuse
 * the CashieringTest context, clock, connection and row-count helpers, and are instantiated
 * through RVH_INSTANTIATE_DATABASE_TEST. A separate table suite checks, without a database, the
 * station suffix derived from a user's rights mask.
 */
#include "CashieringTestSupport.h"
#include "Parameters.h"
#include "cashiering/Payments.h"
#include "cashiering/Shifts.h"

#include <thread>

namespace rvh {
namespace {

// An empty subclass, so these TEST_P cases get a suite of their own while keeping the
// CashieringTest setup.
class Shifts : public CashieringTest {};

TEST_P(Shifts, TheLoggedInUserGetsAShiftOnlyUnderAnOpenSupervisorShift)
{
    const qint64 anna = addUser(QStringLiteral("anna"));
    logIn(*context, anna);
    clsUser& user = *context->gUser;
    // Without a supervisor shift, asking for the number yields an empty string and writes no
    // TransactionShift row.
    EXPECT_EQ(user.ShiftNumber(), QString());
    EXPECT_FALSE(user.ActiveShift());
    EXPECT_EQ(count(QStringLiteral("TransactionShift")), 0);
    try {
        // The refusal message quotes the login name, here 'anna'.
        RequireShift(*context);
        ADD_FAILURE() << "a money screen must refuse without a shift";
    } catch (const Refusal& e) {
        EXPECT_EQ(e.message(), QStringLiteral("'anna' , no shift has been opened yet.\n\n"
                                              "Please consult your supervisor for further information."));
    }

    superviseUsers({anna});
    // Advancing 10 seconds makes ShiftStart distinct from the fixture's start time, so the stamp
    // can be checked below.
    clock().advanceSeconds(10);
    EXPECT_EQ(user.ShiftNumber(), QStringLiteral("SFT00001"));
    // The second call must find the open shift rather than insert another row, which the count of
    // 1 confirms.
    EXPECT_EQ(user.ShiftNumber(), QStringLiteral("SFT00001")) << "a second request opens nothing";
    EXPECT_TRUE(user.ActiveShift());
    EXPECT_EQ(count(QStringLiteral("TransactionShift")), 1);
    // NextShiftNum holds the number just issued, both in the loaded parameters and in the
    // Parameter table, not the one after it.
    EXPECT_EQ(context->gParameters->NextShiftNum, QStringLiteral("SFT00001"));
    Recordset p = connection().OpenRecordset(QStringLiteral("SELECT NextShiftNum FROM Parameter"));
    EXPECT_EQ(p.field(0).toString(), QStringLiteral("SFT00001"));
    p.close();

    clsTransactionShift shift(*context);
    ASSERT_TRUE(shift.LoadFromNumber(QStringLiteral("SFT00001")));
    EXPECT_TRUE(shift.Status);
    EXPECT_EQ(shift.UserID, anna);
    EXPECT_EQ(shift.ShiftStart, startTime().addSecs(10));
    EXPECT_EQ(shift.SupervisorShiftNumber, QStringLiteral("SUP00001"));
    // The supervisor shift is found both through the stored column and by looking the user up.
    EXPECT_EQ(shift.SupervisorShiftOfUser(anna), QStringLiteral("SUP00001"));

    // Cash-up closes it; the next request opens the next number.
    clock().advanceSeconds(3600);
    // The number is passed in lower case, and the close still applies to SFT00001. The end stamp
    // is 10 + 3600 = 3610 seconds after the start time.
    user.CloseShift(QStringLiteral("sft00001"), money("250.75"));
    ASSERT_TRUE(shift.LoadFromNumber(QStringLiteral("SFT00001")));
    EXPECT_FALSE(shift.Status);
    EXPECT_EQ(shift.ShiftEnd, startTime().addSecs(3610));
    EXPECT_EQ(shift.ShiftTotal, money("250.75"));
    // With SFT00001 closed, the next request opens a new row under the following number.
    EXPECT_EQ(user.ShiftNumber(), QStringLiteral("SFT00002"));
}

TEST_P(Shifts, TheShiftObjectOpensEvenWithoutASupervisorShift)
{
    const qint64 anna = addUser(QStringLiteral("anna"));
    const qint64 ben = addUser(QStringLiteral("ben"));
    clsTransactionShift shift(*context);
    EXPECT_EQ(shift.GetUserShiftNumber(anna), QString());
    EXPECT_EQ(shift.SupervisorShiftOfUser(anna), QString());
    // Without a supervisor shift, OpenShift still inserts a row, but SupervisorShiftNumber stays
    // empty.
    shift.OpenShift(anna);
    EXPECT_EQ(shift.ShiftNumber, QStringLiteral("SFT00001"));
    EXPECT_TRUE(shift.Status);
    EXPECT_EQ(shift.SupervisorShiftNumber, QString());
    EXPECT_EQ(shift.GetUserShiftNumber(anna), QStringLiteral("SFT00001"));

    clsTransactionShift again(*context);
    // A second object opening for the same user gets the already-open SFT00001 instead of a new
    // number.
    again.OpenShift(anna);
    EXPECT_EQ(again.ShiftNumber, QStringLiteral("SFT00001"));
    superviseUsers({ben});
    clsTransactionShift bens(*context);
    // Ben, once supervised, gets the next number in the same series, which makes two rows in all.
    bens.OpenShift(ben);
    EXPECT_EQ(bens.ShiftNumber, QStringLiteral("SFT00002"));
    EXPECT_EQ(bens.SupervisorShiftNumber, QStringLiteral("SUP00001"));
    EXPECT_EQ(count(QStringLiteral("TransactionShift")), 2);

    // SaveShift writes the columns back; an open shift keeps an empty end.
    again.Location = 3;
    again.InvoiceNum = QStringLiteral("INV77");
    // Location and InvoiceNum are written back. Status and the empty ShiftEnd survive the save, as
    // the reload and the IS NULL count show.
    again.SaveShift();
    clsTransactionShift stored(*context);
    ASSERT_TRUE(stored.LoadFromNumber(QStringLiteral("SFT00001")));
    EXPECT_EQ(stored.Location, 3);
    EXPECT_EQ(stored.InvoiceNum, QStringLiteral("INV77"));
    EXPECT_TRUE(stored.Status);
    EXPECT_FALSE(stored.ShiftEnd.isValid());
    EXPECT_EQ(count(QStringLiteral("TransactionShift"), QStringLiteral("ShiftNumber = ? AND ShiftEnd IS NULL"),
                    {QStringLiteral("SFT00001")}),
              1);
}

// Six threads with their own workstation contexts ask at once. Anna sits at indices 0, 1 and 4,
// and Ben at 2, 3 and 5. Each user must end up with exactly one row, and every thread for that
// user must see the same number.
TEST_P(Shifts, WorkstationsAskingAtOnceShareOneShiftPerUser)
{
    const qint64 anna = addUser(QStringLiteral("anna"));
    const qint64 ben = addUser(QStringLiteral("ben"));
    superviseUsers({anna, ben});
    const std::vector<qint64> users{anna, anna, ben, ben, anna, ben};
    std::vector<QString> numbers(users.size());
    std::vector<std::string> failures(users.size());
    std::vector<std::thread> threads;
    for (size_t i = 0; i < users.size(); ++i)
        threads.emplace_back([&, i] {
            try {
                std::unique_ptr<Context> workstation = makeWorkstation();
                workstation->gUser->LoadFromId(users[i]);
                numbers[i] = workstation->gUser->ShiftNumber();
            } catch (const std::exception& e) {
                failures[i] = e.what();
            }
        });
    for (std::thread& t : threads)
        t.join();
    for (const std::string& f : failures)
        EXPECT_EQ(f, std::string());
    EXPECT_EQ(count(QStringLiteral("TransactionShift")), 2);
    EXPECT_EQ(count(QStringLiteral("TransactionShift"), QStringLiteral("UserID = ? AND Status = TRUE"), {anna}), 1);
    for (size_t i = 0; i < users.size(); ++i) {
        EXPECT_FALSE(numbers[i].isEmpty());
        // Indices 0 and 2 are the first Anna and Ben entries, which serve as the reference
        // numbers.
        EXPECT_EQ(numbers[i], numbers[users[i] == anna ? 0 : 2]);
    }
    EXPECT_NE(numbers[0], numbers[2]);
}

TEST_P(Shifts, ASupervisorOpensAndCashesUpSupervisorShiftsOfTheirOwnSeries)
{
    const qint64 clerk = addUser(QStringLiteral("clerk"));
    logIn(*context, clerk);
    // A user without kSupervisorCashup is refused.
    EXPECT_THROW(OpenSupervisorShift(*context), Refusal);

    const qint64 boss = addUser(QStringLiteral("boss"), kSupervisorCashup);
    SaveSupervisorChildren(*context, boss, {clerk});
    logIn(*context, boss);
    EXPECT_EQ(OpenSupervisorShift(*context), QStringLiteral("SUP00001"));
    // A second open returns the supervisor shift that is already open rather than starting
    // SUP00002.
    EXPECT_EQ(OpenSupervisorShift(*context), QStringLiteral("SUP00001"));

    std::unique_ptr<Context> desk = makeWorkstation();
    logIn(*desk, clerk);
    const QString shift = desk->gUser->ShiftNumber();
    ASSERT_EQ(shift, QStringLiteral("SFT00001"));
    // The cash-up is refused while the clerk's SFT00001 is still open under SUP00001.
    EXPECT_THROW(CashUpSupervisorShift(*context, QStringLiteral("SUP00001")), Refusal) << "a shift is still open";

    desk->gUser->CloseShift(shift, money("10"));
    // A header row tied to the closed shift lets the cash-up show that it also flags transactions,
    // through SupervisorCashupStatus.
    connection().ExecuteSql(QStringLiteral("INSERT INTO TransactionHeader (ShiftNumber, Price1) VALUES (?, 10)"),
                            {shift});
    CashUpSupervisorShift(*context, QStringLiteral("SUP00001"));
    EXPECT_EQ(count(QStringLiteral("TransactionShift"), QStringLiteral("CashUpStatus = TRUE")), 1);
    EXPECT_EQ(count(QStringLiteral("TransactionHeader"), QStringLiteral("SupervisorCashupStatus = TRUE")), 1);
    EXPECT_EQ(count(QStringLiteral("TransactionSupervisorShift"), QStringLiteral("Status = TRUE")), 1);
    // After the cash-up, the clerk gets no shift until a new supervisor shift is opened, and then
    // gets SFT00002.
    EXPECT_EQ(desk->gUser->ShiftNumber(), QString()) << "the supervisor shift is no longer open";
    EXPECT_EQ(OpenSupervisorShift(*context), QStringLiteral("SUP00002"));
    EXPECT_EQ(desk->gUser->ShiftNumber(), QStringLiteral("SFT00002"));
}

// The supervisor cash-up names everyone still working under the supervisor shift, and
// goes through once they have closed their shifts.
TEST_P(Shifts, TheSupervisorCashUpWaitsForTheUsersStillWorkingUnderIt)
{
    const qint64 anna = addUser(QStringLiteral("anna"));
    const qint64 ben = addUser(QStringLiteral("ben"));
    // Giving Ben names shows the listing format "login (First Last)". Anna has no names set, so
    // she is listed by login only.
    connection().ExecuteSql(
        QStringLiteral("UPDATE Users SET FirstName = 'Ben', LastName = 'Tsotetsi' WHERE UserId = ?"), {ben});
    const QString number = superviseUsers({anna, ben});
    const qint64 boss = addUser(QStringLiteral("boss"), kSupervisorCashup);
    std::vector<std::unique_ptr<Context>> desks;
    QStringList shifts;
    for (qint64 user : {anna, ben}) {
        desks.push_back(makeWorkstation());
        logIn(*desks.back(), user);
        shifts << desks.back()->gUser->ShiftNumber();
    }
    ASSERT_EQ(shifts, (QStringList{QStringLiteral("SFT00001"), QStringLiteral("SFT00002")}));
    logIn(*context, boss);

    // Returns the refusal text, or an empty string when the cash-up went through. A call that does
    // not throw therefore really cashes up.
    const auto refusal = [&]() -> QString {
        try {
            CashUpSupervisorShift(*context, number);
        } catch (const Refusal& e) {
            return e.message();
        }
        return QString();
    };
    EXPECT_EQ(refusal(), QStringLiteral("These users still have a shift open under supervisor shift SUP00001:\n\n"
                                        "anna - shift SFT00001\nben (Ben Tsotetsi) - shift SFT00002\n\n"
                                        "Their shifts must be cashed up before the supervisor cash-up."));
    desks[0]->gUser->CloseShift(shifts[0], money("10"));
    // Once Anna closes her shift, only Ben is still named in the refusal.
    EXPECT_TRUE(refusal().contains(QStringLiteral("ben (Ben Tsotetsi) - shift SFT00002")));
    EXPECT_FALSE(refusal().contains(QStringLiteral("anna")));
    // Refused attempts leave the supervisor shift's Status unset.
    EXPECT_EQ(count(QStringLiteral("TransactionSupervisorShift"), QStringLiteral("Status = TRUE")), 0);

    desks[1]->gUser->CloseShift(shifts[1], money("20"));
    EXPECT_NO_THROW(RefuseWhileUsersWorkUnder(*context, number));
    CashUpSupervisorShift(*context, number);
    EXPECT_EQ(count(QStringLiteral("TransactionShift"), QStringLiteral("CashUpStatus = TRUE")), 2);
}

// One rights mask paired with the suffix StationSuffix is expected to return for it.
struct StationCase {
    qint64 mask;
    const char* suffix;
};

// Lets gtest print a readable parameter in failure output.
void PrintTo(const StationCase& c, std::ostream* os)
{
    *os << "rights " << c.mask << " ->" << c.suffix;
}

class StationSuffixTable : public ::testing::TestWithParam<StationCase> {};

TEST_P(StationSuffixTable, ComesFromTheUsersRights)
{
    // A bare Context with no database: only the Permission mask feeds StationSuffix.
    Context context;
    clsUser user(context);
    user.Permission = GetParam().mask;
    EXPECT_EQ(StationSuffix(user), QString::fromLatin1(GetParam().suffix));
}

// kRestaurant combined with kItemGrid yields " (Restaurant)", so the restaurant flag outranks the
// item grid, while kItemGrid alone gives " (Front Desk)".
INSTANTIATE_TEST_SUITE_P(Stations, StationSuffixTable,
                         ::testing::Values(StationCase{kRestaurant | kItemGrid, " (Restaurant)"},
                                           StationCase{kBar, " (Bar)"}, StationCase{kShop, " (Shop)"},
                                           StationCase{kItemGrid, " (Front Desk)"}));

TEST_P(Shifts, TheSupervisorsListIsReplacedButKeepsUsersWithAnOpenShift)
{
    const qint64 boss = addUser(QStringLiteral("boss"), kSupervisorCashup);
    const qint64 anna = addUser(QStringLiteral("anna"), kBar);
    const qint64 ben = addUser(QStringLiteral("ben"));
    const qint64 cleo = addUser(QStringLiteral("cleo"));
    SaveSupervisorChildren(*context, boss, {anna, ben});

    // Reduces the users to their Shown text, which is the login followed by the station suffix.
    const auto names = [](const std::vector<SupervisedUser>& users) {
        QStringList shown;
        for (const SupervisedUser& u : users)
            shown << u.Shown;
        return shown;
    };
    EXPECT_EQ(names(SupervisorChildren(*context, boss)),
              (QStringList{QStringLiteral("anna (Bar)"), QStringLiteral("ben (Front Desk)")}));
    // Users already under this supervisor are left out of the available list. The supervisor is
    // listed there themself.
    EXPECT_EQ(names(AvailableSupervisedUsers(*context)),
              (QStringList{QStringLiteral("boss (Front Desk)"), QStringLiteral("cleo (Front Desk)")}));

    clsTransactionShift(*context).OpenShift(anna);
    EXPECT_TRUE(UserHasOpenShift(*context, anna));
    try {
        // This list drops Anna, whose shift is open, so the whole save is refused with
        // kRemoveUserWithOpenShift. The stored list keeps both earlier users.
        SaveSupervisorChildren(*context, boss, {ben, cleo});
        ADD_FAILURE() << "anna has an open shift";
    } catch (const Refusal& e) {
        EXPECT_EQ(e.message(), kRemoveUserWithOpenShift);
    }
    EXPECT_EQ(SupervisorChildren(*context, boss).size(), 2u);

    // The list is replaced as a whole: Ben is dropped, Cleo is added, and Anna stays because she
    // is kept.
    SaveSupervisorChildren(*context, boss, {anna, cleo});
    EXPECT_EQ(names(SupervisorChildren(*context, boss)),
              (QStringList{QStringLiteral("anna (Bar)"), QStringLiteral("cleo (Front Desk)")}));
}

RVH_INSTANTIATE_DATABASE_TEST(Shifts);

}  // namespace
}  // namespace rvh
