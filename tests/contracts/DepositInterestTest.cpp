/*
 * Tests deposit interest: the daily compounding calculator against hand-worked cases, then, on the
 * fixture's database, the storing of rates and interest entries, the monthly roll run by
 * clsContractDepIntMgr, the command-line tool and the journal batches sent to the accounting
 * package. The DepositInterest fixture seeds ContractDeposits and TransactionHeader rows directly
 * with SQL, enables rates and saves one, and each roll is then run with a fresh manager, month by
 * month. A RecordingJournal, registered as the AccountingJournal service, keeps or refuses each
 * batch, so the tests can read the journal lines and check that a refused journal leaves the month
 * unrolled.
 */
#include "Context.h"
#include "InterestRollCommand.h"
#include "MoneyTesting.h"
#include "Parameters.h"
#include "WorkstationTest.h"
#include "contracts/ContractDepIntMgr.h"
#include "contracts/DepositInterest.h"
#include "contracts/InterestRates.h"
#include "contracts/JournalPosting.h"

namespace rvh {
namespace {

// Builds a rate table from (percentage, start, end) triples; a null QDate as end leaves the rate
// open-ended, as the cases below use it.
collInterestRates ratesOf(std::initializer_list<std::tuple<const char*, QDate, QDate>> list)
{
    collInterestRates rates;
    for (const auto& [percentage, start, end] : list)
        rates.Add(money(percentage), start, end);
    return rates;
}

// One calculator case: the capital held at the start, movements within the range, and the interest
// expected for from..to with both days counted, as the one-day 29 February case shows.
struct InterestCase {
    const char* name;
    collInterestRates rates;
    QDate from;
    QDate to;
    const char* capital;
    std::vector<DepositMovement> movements;
    const char* interest;
};

// Lets gtest name a failing case by its text instead of dumping its bytes.
void PrintTo(const InterestCase& c, std::ostream* os)
{
    *os << c.name;
}

class DailyCompounding : public ::testing::TestWithParam<InterestCase> {};

// Worked: 10000 at 0.02 % a day earns 2.0000 on 1 June, then 2.0004 on 10002.0000, and so on for
// 30 days to 60.1740. A rate change on 15 June gives 2.0000 + 4.0008. A 1000 payment on 10 June
// earns only on the 11th, giving 1.0000. With two open rates, the one that started on 2 June wins
// that day, so 2.0000 + 10.0020.
TEST_P(DailyCompounding, EarnsEachDayAtTheRateOfThatDay)
{
    const InterestCase& c = GetParam();
    // Deposit id 7 is passed only so the test can check that it and the date range come back in
    // the entry.
    const clsDepositInterestEntry entry =
        clsInterestCalculator::CalculateInterestAccrued(c.from, c.to, 7, c.movements, c.rates, money(c.capital));
    EXPECT_EQ(entry.InterestAccrued, money(c.interest));
    EXPECT_EQ(entry.ContractDepositId, 7);
    EXPECT_EQ(entry.DateFrom, c.from);
    EXPECT_EQ(entry.DateTo, c.to);
}

// 7.3 % a year is 0.02 % a day in a year of 365 days; 36.6 % is 0.1 % a day in a leap year.
INSTANTIATE_TEST_SUITE_P(Cases, DailyCompounding,
                         ::testing::Values(InterestCase{"a month compounded, each day rounded to four decimals",
                                                        ratesOf({{"7.3", QDate(2023, 1, 1), QDate()}}),
                                                        QDate(2023, 6, 1),
                                                        QDate(2023, 6, 30),
                                                        "10000",
                                                        {},
                                                        "60.1740"},
                                           InterestCase{"a new rate applies from its first day",
                                                        ratesOf({{"7.3", QDate(2023, 1, 1), QDate(2023, 6, 14)},
                                                                 {"14.6", QDate(2023, 6, 15), QDate()}}),
                                                        QDate(2023, 6, 14),
                                                        QDate(2023, 6, 15),
                                                        "10000",
                                                        {},
                                                        "6.0008"},
                                           InterestCase{"a payment earns from the next day",
                                                        ratesOf({{"36.5", QDate(2023, 1, 1), QDate()}}),
                                                        QDate(2023, 6, 10),
                                                        QDate(2023, 6, 11),
                                                        "0",
                                                        {{QDate(2023, 6, 10), money("1000")}},
                                                        "1.0000"},
                                           InterestCase{"a leap year divides by 366",
                                                        ratesOf({{"36.6", QDate(2024, 1, 1), QDate()}}),
                                                        QDate(2024, 2, 29),
                                                        QDate(2024, 2, 29),
                                                        "1000",
                                                        {},
                                                        "1.0000"},
                                           InterestCase{"an earlier rate left open does not hide a later one",
                                                        ratesOf({{"36.5", QDate(2023, 6, 2), QDate()},
                                                                 {"7.3", QDate(2023, 1, 1), QDate()}}),
                                                        QDate(2023, 6, 1),
                                                        QDate(2023, 6, 2),
                                                        "10000",
                                                        {},
                                                        "12.0020"},
                                           InterestCase{"no rate in force earns nothing",
                                                        ratesOf({{"7.3", QDate(2023, 7, 1), QDate()}}),
                                                        QDate(2023, 6, 1),
                                                        QDate(2023, 6, 30),
                                                        "10000",
                                                        {},
                                                        "0"}));

// The package's side of the interest journals: keeps each batch, or refuses it.
class RecordingJournal final : public AccountingJournal {
public:
    // Throws while refusal is set, so nothing is recorded; otherwise keeps the lines and returns
    // JN followed by the batch count, making the first batch JN1.
    QString ImportJournal(const std::vector<JournalLine>& lines) override
    {
        if (!refusal.isEmpty())
            throw Error(refusal);
        batches.push_back(lines);
        return QStringLiteral("JN%1").arg(batches.size());
    }
    // Collects the batch ids the roll takes back, which the retried-commit test reads.
    void WithdrawJournal(const QString& batch) override { withdrawn << batch; }
    std::vector<std::vector<JournalLine>> batches;
    QStringList withdrawn;
    QString refusal;
};

// Seeds rows straight into the tables a roll reads and prepares the parameters, the rates and the
// journal that a roll needs.
class DepositInterest : public WorkstationTest {
protected:
    // A contract deposit and its payments; returns the deposit's id.
    qint64 addDeposit(qint64 contract)
    {
        // Each deposit is raised and fully paid at 10000; the new id comes back through RETURNING.
        return db()
            .OpenRecordset(QStringLiteral("INSERT INTO ContractDeposits (ContractId, Amount, Raised, AmountPaid) "
                                          "VALUES (?, ?, TRUE, ?) RETURNING Id"),
                           {contract, QVariant::fromValue(money("10000")), QVariant::fromValue(money("10000"))})
            .field(0)
            .toLong();
    }
    // Records a dated movement of the given type and amount on the contract and returns its
    // TransactionHeader id.
    qint64 addMovement(qint64 contract, int type, const QDateTime& when, const char* amount)
    {
        return db()
            .OpenRecordset(QStringLiteral("INSERT INTO TransactionHeader (ContractNum, TransactionType, "
                                          "PaymentDate, Price1) VALUES (?, ?, ?, ?) RETURNING Id"),
                           {contract, type, when, QVariant::fromValue(money(amount))})
            .field(0)
            .toLong();
    }
    // The flag and at least one rate are both needed before IsRollPossible lets a roll through;
    // this 7.3 % rate from 2023 covers every month the tests roll.
    void rollReady()
    {
        context->gParameters->UseDepInterestRates = true;
        ratesOf({{"7.3", QDate(2023, 1, 1), QDate()}}).Save(*context);
    }
    // rollReady, with the accounts of the interest journal and a package that records them.
    std::shared_ptr<RecordingJournal> journalledRollReady()
    {
        rollReady();
        auto journal = std::make_shared<RecordingJournal>();
        // Registered as the service, so the manager's batches land in this recorder.
        context->setService<AccountingJournal>(journal);
        // InterestAcc becomes the debit account, ControlAcc the credit account and ETInterest the
        // EntryType of each journal line.
        db().ExecuteSql(
            QStringLiteral("INSERT INTO DepositParameter (ControlAcc, InterestAcc, ETInterest) "
                           "VALUES ('8400/000', '4300/000', '12')"));
        return journal;
    }
};

// Save replaces the whole table: the 5 % row is gone and only the two rows of the second save
// remain.
TEST_P(DepositInterest, TheRatesAreReplacedAsAWholeAndAnOpenEndStaysOpen)
{
    ratesOf({{"5", QDate(2023, 1, 1), QDate(2023, 12, 31)}}).Save(*context);
    ratesOf({{"8", QDate(2024, 1, 1), QDate()}, {"7.5", QDate(2023, 1, 1), QDate(2023, 12, 31)}}).Save(*context);
    collInterestRates stored;
    stored.Load(*context);
    ASSERT_EQ(stored.Count(), 2);
    // Item 0 is the 2023 rate although it was listed second, so the rows load in start-date order.
    EXPECT_EQ(stored.Item(0).Percentage, money("7.5"));
    EXPECT_TRUE(stored.Item(1).EndDate.isNull());
    // An open end covers any later date; before the first start there is no rate, which comes back
    // as an empty Money.
    EXPECT_EQ(stored.GetInterestRateForDate(QDate(2030, 5, 1)), money("8"));
    EXPECT_EQ(stored.GetInterestRateForDate(QDate(2022, 5, 1)), Money());
    EXPECT_EQ(stored.FirstInterestRatePeriodStart(), QDate(2023, 1, 1));

    // A missing start, an end before its start and a negative percentage are each refused, and
    // each refused save leaves the two stored rows in place.
    for (const collInterestRates& bad :
         {ratesOf({{"5", QDate(), QDate()}}), ratesOf({{"5", QDate(2023, 2, 1), QDate(2023, 1, 31)}}),
          ratesOf({{"-1", QDate(2023, 1, 1), QDate()}})})
        EXPECT_THROW(bad.Save(*context), Refusal);
    stored.Load(*context);
    EXPECT_EQ(stored.Count(), 2);
}

TEST_P(DepositInterest, AnEntryIsStoredOnceAndNeverChanged)
{
    clsDepositInterestEntry entry;
    entry.ContractDepositId = 4;
    entry.InterestAccrued = money("12.3456");
    entry.DateFrom = QDate(2024, 1, 1);
    entry.DateTo = QDate(2024, 1, 31);
    // Saving gives the entry its Id; a second save of the same entry is refused with the message
    // checked below.
    entry.Save(*context);
    EXPECT_GT(entry.Id, 0);
    EXPECT_THROW(
        {
            try {
                entry.Save(*context);
            } catch (const Refusal& e) {
                EXPECT_EQ(e.message(), QStringLiteral("Invalid Operation. Cannot save an existing interest entry."));
                throw;
            }
        },
        Refusal);
    collDepositInterest entries;
    entries.Load(*context, 4);
    ASSERT_EQ(entries.Count(), 1);
    EXPECT_EQ(entries.Total(), money("12.3456"));
    // The entry running to 31 January is left out of the total asked for 30 January.
    EXPECT_EQ(entries.TotalAtSpecificDate(QDate(2024, 1, 30)), Money());
}

TEST_P(DepositInterest, ARollIsRefusedUntilItCanRunForAPastMonth)
{
    clsContractDepIntMgr manager(*context);
    // The checks come in order: first the parameter flag, then whether any rate exists, then the
    // rate for the month.
    EXPECT_EQ(manager.IsRollPossible(), QStringLiteral("The use of deposit interest rates has not been enabled."));
    context->gParameters->UseDepInterestRates = true;
    EXPECT_EQ(manager.IsRollPossible(), QStringLiteral("No interest rates have been recorded."));
    ratesOf({{"7.3", QDate(2024, 2, 1), QDate()}}).Save(*context);

    // The earliest movement, 20 January 2024, makes January the first month to roll, while the
    // only rate starts in February.
    addDeposit(9);
    addMovement(9, 3, QDateTime(QDate(2024, 1, 20), QTime(11, 0)), "10000");
    EXPECT_EQ(manager.NextRollMonth(), QDate(2024, 1, 1));
    EXPECT_EQ(manager.IsRollPossible(),
              QStringLiteral("No interest rate is in effect at during next roll month (January 2024)."));
    // The refusal that IsRollPossible reports also stops ExecuteInterestRoll, and no entry is
    // written.
    EXPECT_THROW(manager.ExecuteInterestRoll(), Refusal);
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM ContractDepositInterest")), 0);

    // The clock stands in March 2024: February may roll, March not yet.
    ratesOf({{"7.3", QDate(2024, 1, 1), QDate()}}).Save(*context);
    // Each roll uses a fresh manager: january and february roll the two past months in turn.
    clsContractDepIntMgr january(*context);
    january.ExecuteInterestRoll();
    clsContractDepIntMgr february(*context);
    february.ExecuteInterestRoll();
    // The manager built before both rolls still reports March 2024, so its next month follows the
    // rolls made since.
    EXPECT_EQ(manager.NextRollMonth(), QDate(2024, 3, 1));
    EXPECT_EQ(manager.IsRollPossible(), QStringLiteral("The roll can only take place for past months.\n"
                                                       "For example : the interest roll for January can only "
                                                       "take place in February."));
    // Rolling again in the clock's own month is refused with an Error.
    EXPECT_THROW(february.ExecuteInterestRoll(), Error);
}

TEST_P(DepositInterest, ARollEarnsOnTheDepositsStillHeldAndCompoundsOnEarlierInterest)
{
    rollReady();
    const qint64 held = addDeposit(1);
    addMovement(1, 3, QDateTime(QDate(2023, 12, 20), QTime(9, 0)), "10000");
    // Paid on 31 January, this 500 earns from 1 February, so it is not in January's capital below.
    addMovement(1, 3, QDateTime(QDate(2024, 1, 31), QTime(16, 0)), "500");  // counts from February
    const qint64 applied = addDeposit(2);
    addMovement(2, 3, QDateTime(QDate(2023, 12, 20), QTime(9, 0)), "10000");
    // The type 5 movement on 31 January takes this deposit out of January's roll, yet it still
    // earns for December.
    addMovement(2, 5, QDateTime(QDate(2024, 1, 31), QTime(15, 0)), "10000");
    const qint64 voided = addDeposit(3);
    const qint64 handedBack = addMovement(3, 3, QDateTime(QDate(2023, 12, 21), QTime(9, 0)), "10000");
    // Listing the payment in TransactionDeletedPayments voids it, so this deposit earns nothing at
    // all.
    db().ExecuteSql(QStringLiteral("INSERT INTO TransactionDeletedPayments (TransId) VALUES (?)"), {handedBack});

    // A deposit paid and refunded in October: the months after it hold nothing, yet they are rolled.
    addDeposit(4);
    addMovement(4, 3, QDateTime(QDate(2023, 10, 5), QTime(9, 0)), "800");
    addMovement(4, 6, QDateTime(QDate(2023, 10, 20), QTime(9, 0)), "800");
    // Rolling starts from October 2023, the month of deposit 4's first movement; each empty month
    // still advances the roll while counting 0 deposits.
    for (const QDate& month : {QDate(2023, 10, 1), QDate(2023, 11, 1)}) {
        clsContractDepIntMgr empty(*context);
        EXPECT_EQ(empty.NextRollMonth(), month);
        EXPECT_EQ(empty.ExecuteInterestRoll(), 0);
    }

    clsContractDepIntMgr december(*context);
    EXPECT_EQ(december.NextRollMonth(), QDate(2023, 12, 1));
    std::vector<std::pair<int, int>> steps;
    // The callback gets each deposit done out of the total, here 1 of 2 then 2 of 2, for the held
    // and applied deposits.
    EXPECT_EQ(december.ExecuteInterestRoll([&](int done, int of) { steps.emplace_back(done, of); }), 2);
    EXPECT_EQ((std::vector<std::pair<int, int>>{{1, 2}, {2, 2}}), steps);

    clsContractDepIntMgr january(*context);
    EXPECT_EQ(january.ExecuteInterestRoll(), 1);  // the deposit applied on the 31st is out
    // The last rolled month is reported by its last day.
    EXPECT_EQ(january.GetLastRollMonth(), QDate(2024, 1, 31));

    collDepositInterest entries;
    entries.Load(*context, held);
    ASSERT_EQ(entries.Count(), 2);
    // December earns from the day after the payment; January on that plus December's interest.
    const collInterestRates rates = ratesOf({{"7.3", QDate(2023, 1, 1), QDate()}});
    // December is recomputed from zero opening capital and the 20 December payment, which earns
    // from the 21st.
    const clsDepositInterestEntry dec = clsInterestCalculator::CalculateInterestAccrued(
        QDate(2023, 12, 1), QDate(2023, 12, 31), held, {{QDate(2023, 12, 20), money("10000")}}, rates, Money());
    EXPECT_EQ(entries.Item(0).InterestAccrued, dec.InterestAccrued);
    // January starts from the payment plus December's interest, which is how the roll compounds
    // month on month.
    const clsDepositInterestEntry jan = clsInterestCalculator::CalculateInterestAccrued(
        QDate(2024, 1, 1), QDate(2024, 1, 31), held, {}, rates, money("10000") + entries.Item(0).InterestAccrued);
    EXPECT_EQ(entries.Item(1).InterestAccrued, jan.InterestAccrued);
    // Each entry carries the rolling user and the fixture clock's time.
    EXPECT_EQ(entries.Item(1).UserID, context->gUser->UserId);
    EXPECT_EQ(entries.Item(1).CalculatedTimestamp, kNow);

    collDepositInterest none;
    none.Load(*context, voided);
    EXPECT_EQ(none.Count(), 0);
    // Both deposits earned the same December interest and only the held one earned for January, so
    // the gap is January's entry.
    EXPECT_EQ(january.GetAccruedInterestOnContractDeposit(applied),
              january.GetAccruedInterestOnContractDeposit(held) - entries.Item(1).InterestAccrued);
}

TEST_P(DepositInterest, TheCommandLineToolRollsEveryPastMonthAsALoggedInUser)
{
    // The tool is given only the database location, so the flag goes into the Parameter table
    // rather than onto context.
    db().ExecuteSql(QStringLiteral("UPDATE Parameter SET UseDepInterestRates = TRUE"));
    ratesOf({{"7.3", QDate(2023, 1, 1), QDate()}}).Save(*context);
    addDeposit(1);
    addMovement(1, 3, QDateTime(QDate(2023, 12, 20), QTime(9, 0)), "10000");
    QString out;
    QString err;
    QTextStream outStream(&out);
    QTextStream errStream(&err);

    // The tool runs on today's date: every month from December 2023 to last month.
    ASSERT_EQ(runInterestRoll(database().location(), QString(), QString(), outStream, errStream), 0)
        << err.toStdString();
    // QTextStream buffers its writes, so out is only filled after a flush.
    outStream.flush();
    // December 2023 comes first because it holds the earliest movement.
    EXPECT_TRUE(out.startsWith(QStringLiteral("Rolled December 2023: 1 deposit(s).\n"))) << out.toStdString();
    const QDate today = QDate::currentDate();
    // One run rolls every past month, leaving the current month next.
    EXPECT_EQ(clsContractDepIntMgr(*context).NextRollMonth(), QDate(today.year(), today.month(), 1));
    out.clear();
    // A second run finds nothing to roll, still exits 0 and says so.
    EXPECT_EQ(runInterestRoll(database().location(), QString(), QString(), outStream, errStream), 0);
    outStream.flush();
    EXPECT_EQ(out, QStringLiteral("No month is left to roll.\n"));

    // With a user named ann present, the call below with a wrong password makes the tool return 1.
    db().ExecuteSql(QStringLiteral("INSERT INTO Users (UserName, Profile, Permission) VALUES ('ann', 0, ?)"),
                    {ToBin(kDefaultUserMask)});
    EXPECT_EQ(
        runInterestRoll(database().location(), QStringLiteral("ann"), QStringLiteral("wrong"), outStream, errStream),
        1);
}

TEST_P(DepositInterest, TheMonthsInterestIsJournalledAsOneBatchOrTheMonthIsNotRolled)
{
    const std::shared_ptr<RecordingJournal> journal = journalledRollReady();
    // The customer and item codes feed contract 7's journal description; contract 8 gets no
    // Contracts or ContractItems row.
    db().ExecuteSql(QStringLiteral("INSERT INTO Contracts (Id, CustomerCode) VALUES (7, 'SMI001')"));
    db().ExecuteSql(QStringLiteral("INSERT INTO ContractItems (ContractID, ItemCode) VALUES (7, 'UNIT12')"));
    const qint64 deposit = addDeposit(7);
    addMovement(7, 3, QDateTime(QDate(2023, 12, 20), QTime(9, 0)), "10000");
    addDeposit(8);
    addMovement(8, 3, QDateTime(QDate(2023, 12, 20), QTime(9, 0)), "10000");

    // While the package refuses, the roll must fail as a whole.
    journal->refusal = QStringLiteral("The journal does not balance.");
    clsContractDepIntMgr refused(*context);
    try {
        refused.ExecuteInterestRoll();
        ADD_FAILURE() << "rolled without its journal";
    } catch (const Error& e) {
        // The package's own text follows the manager's prefix.
        EXPECT_EQ(e.message(), QStringLiteral("The following error occurred while creating the journal entries to "
                                              "record interest on contract deposits : \nThe journal does not "
                                              "balance."));
    }
    // After the refusal the month stays unrolled and no interest is stored.
    EXPECT_EQ(refused.NextRollMonth(), QDate(2023, 12, 1));
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM ContractDepositInterest")), 0);

    journal->refusal.clear();
    clsContractDepIntMgr december(*context);
    // Both deposits go into one batch of four lines, a debit and a credit for each.
    ASSERT_EQ(december.ExecuteInterestRoll(), 2);
    ASSERT_EQ(journal->batches.size(), 1u);
    const std::vector<JournalLine>& lines = journal->batches[0];
    ASSERT_EQ(lines.size(), 4u);
    collDepositInterest entries;
    entries.Load(*context, deposit);
    ASSERT_EQ(entries.Count(), 1);
    const Money interest = entries.Item(0).InterestAccrued;
    EXPECT_GT(interest, Money());
    const JournalLine& debit = lines[0];
    const JournalLine& credit = lines[1];
    EXPECT_EQ(debit.Account, QStringLiteral("4300/000"));
    EXPECT_EQ(debit.Debit, interest);
    EXPECT_EQ(credit.Account, QStringLiteral("8400/000"));
    EXPECT_EQ(credit.Credit, interest);
    for (const JournalLine* line : {&debit, &credit}) {
        // December 2023 and contract 7 give INT 12230007: month, two-digit year and the contract
        // as four digits.
        EXPECT_EQ(line->Reference, QStringLiteral("INT 12230007"));
        EXPECT_EQ(line->EntryType, QStringLiteral("12"));
        // The lines are dated on the last day of the rolled month.
        EXPECT_EQ(line->Date, QDate(2023, 12, 31));
        EXPECT_EQ(line->Description, QStringLiteral("Deposit interest SMI001 PROP : UNIT12"));
    }
    // A contract without a row of its own still journals, under contract 0000.
    EXPECT_EQ(lines[2].Reference, QStringLiteral("INT 12230000"));
}

TEST_P(DepositInterest, ARollRunAgainAfterACollisionAtItsCommitLeavesOneJournal)
{
    if (engine() != Engine::PostgreSQL)
        GTEST_SKIP() << "a commit that collides with another workstation";
    const std::shared_ptr<RecordingJournal> journal = journalledRollReady();
    addDeposit(7);
    addMovement(7, 3, QDateTime(QDate(2023, 12, 20), QTime(9, 0)), "10000");
    // The first commit fails as a serialization failure does; the sequence is outside the transaction.
    db().executeNative(QStringLiteral("CREATE SEQUENCE RollCommits"));
    // SQLSTATE 40001 is PostgreSQL's serialization_failure, the error a conflicting commit raises.
    db().executeNative(
        QStringLiteral("CREATE FUNCTION CollideOnce() RETURNS trigger LANGUAGE plpgsql AS $$ BEGIN "
                       "IF nextval('RollCommits') = 1 THEN RAISE EXCEPTION 'collided' USING ERRCODE = '40001'; END IF; "
                       "RETURN NULL; END $$"));
    // Deferred until commit, the trigger fires as the roll commits its entries rather than when
    // each row is inserted.
    db().executeNative(QStringLiteral(
        "CREATE CONSTRAINT TRIGGER CollideOnce AFTER INSERT ON ContractDepositInterest DEFERRABLE INITIALLY "
        "DEFERRED FOR EACH ROW EXECUTE FUNCTION CollideOnce()"));

    clsContractDepIntMgr december(*context);
    // After the failed commit the roll runs again and reports one deposit.
    ASSERT_EQ(december.ExecuteInterestRoll(), 1);
    ASSERT_EQ(journal->batches.size(), 2u);  // filed by each attempt
    // The first attempt's batch, JN1, is withdrawn, so only the second batch stands.
    EXPECT_EQ(journal->withdrawn, QStringList{QStringLiteral("JN1")});
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM ContractDepositInterest")), 1);
}

RVH_INSTANTIATE_DATABASE_TEST(DepositInterest);

}  // namespace
}  // namespace rvh
