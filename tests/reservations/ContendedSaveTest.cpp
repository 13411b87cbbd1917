// Several workstations (processes, each with its own connection) saving at the same moment.
#include "ReservationTestSupport.h"
#include "TestWorkers.h"
#include "Users.h"
#include "reservations/ReservationStatus.h"

#include <QCoreApplication>
#include <QProcess>
#include <memory>
#include <vector>

namespace rvh {
namespace {

// Eight worker processes run at once, so a test that saves kEach reservations per worker expects
// kWorkstations * kEach rows in total, for example 8 * 50 = 400.
constexpr int kWorkstations = 8;
// Reservation i of a worker starts 2 * i days after this day and lasts one day, so i = 0 covers
// 1–2 April and i = 1 covers 3–4 April, leaving a free day between neighbours on the same item.
const QDate kFirstDay(2024, 4, 1);

// Says yes to every question: the workers only save.
class AnswersYes : public Interaction {
public:
    void inform(const QString&, const QString&, Icon) override {}
    // Each confirmation returns true and askText returns an empty string, so a worker process
    // never waits for input.
    bool askYesNo(const QString&, const QString&, Icon) override { return true; }
    bool askOkCancel(const QString&, const QString&, Icon) override { return true; }
    std::optional<QString> askText(const QString&, const QString&, const QString&) override { return QString(); }
};

// Arguments: database, item, mode ("new": that many new reservations on following
// days; "onrent": every reservation of the item put on rent), count.
int saveReservations(const QStringList& arguments)
{
    // Any argument count other than four ends the worker with code 2, which the exit-code check in
    // runWorkstations reports.
    if (arguments.size() != 4)
        return 2;
    const QString& item = arguments[1];
    const QString& mode = arguments[2];
    AnswersYes answers;
    Context context;
    context.setInteraction(&answers);
    try {
        context.openDatabase(arguments[0]);
        context.loadCaptionsAndParameters(*context.gConnection);
        // The worker acts as user 1 with administrator permission and an active session by setting
        // gUser directly, with no login step.
        context.gUser->UserId = 1;
        context.gUser->Permission = kAdministratorMask;
        context.gUser->ActiveSession = true;
        if (mode == QLatin1String("new")) {
            // A count that is not a number converts to 0, and then nothing is saved.
            for (int i = 0; i < arguments[3].toInt(); ++i) {
                clsReservation r(context);
                r.ItemCode = item;
                r.ArrivalDate = kFirstDay.addDays(2 * i);
                r.DepartureDate = r.ArrivalDate.addDays(1);
                r.setStatus(QStringLiteral("P"));
                r.Save();
            }
            return 0;
        }
        // All booking numbers for the item are read into the vector before the first status
        // change.
        std::vector<qint64> numbers;
        Recordset rs = context.connection().OpenRecordset(
            QStringLiteral("SELECT BookingNumber FROM Bookings WHERE ItemCode = ? ORDER BY BookingNumber"), {item});
        for (; !rs.eof(); rs.moveNext())
            numbers.push_back(rs.field(0).toLong());
        for (qint64 number : numbers) {
            clsReservation r(context);
            // A reservation that will not load, or whose status change returns false, ends the
            // worker with code 3. Changes already made to earlier reservations in the loop are not
            // undone here.
            if (!r.LoadFromId(number) || !ChangeReservationStatus(context, r, StatusOnRent))
                return 3;
        }
        return 0;
    } catch (const std::exception& e) {
        qCritical("%s", e.what());
        return 1;
    }
}

// Registration runs during static initialisation, so the name is already known when the binary is
// started again with kTestWorkerOption.
const bool registered = registerTestWorker("save-reservations", saveReservations);

class ContendedSaves : public ReservationTest {
protected:
    // Workstation 3 gives "W3". Each worker has its own item, so the workers share only the
    // numbering and never an item's days.
    static QString itemOf(int workstation) { return QStringLiteral("W%1").arg(workstation); }

    // Runs the workers at once and expects each to finish cleanly, saying nothing.
    void runWorkstations(const QString& mode, int count)
    {
        // Every process is started before any is waited on, so their saves overlap.
        std::vector<std::unique_ptr<QProcess>> workers;
        for (int w = 1; w <= kWorkstations; ++w) {
            auto p = std::make_unique<QProcess>();
            p->start(QCoreApplication::applicationFilePath(),
                     {kTestWorkerOption + QStringLiteral("save-reservations"), database().location(), itemOf(w), mode,
                      QString::number(count)});
            workers.push_back(std::move(p));
        }
        for (auto& p : workers) {
            // The first worker that does not finish within 120 seconds stops this method, and the
            // workers after it go unchecked.
            ASSERT_TRUE(p->waitForFinished(120000));
            EXPECT_EQ(p->exitStatus(), QProcess::NormalExit);
            EXPECT_EQ(p->exitCode(), 0);
            // Nothing printed: no driver message, no statement left behind by an aborted attempt.
            EXPECT_EQ(p->readAllStandardError().toStdString(), "");
        }
    }

    // Rows of the column that are not 0, how many distinct values they hold, and the lowest and highest.
    struct Numbers {
        qint64 rows, distinct, lowest, highest;
    };
    Numbers numbers(const QString& column)
    {
        // Rows holding 0 are left out, so a booking with no number in this column is not counted.
        const QString where = QStringLiteral(" FROM Bookings WHERE ") + column + QStringLiteral(" <> 0");
        Recordset rs = db().OpenRecordset(QStringLiteral("SELECT COUNT(*), MIN(%1), MAX(%1)").arg(column) + where);
        // Rows equal to distinct, lowest 1 and highest equal to rows together mean that each
        // number from 1 to N is used exactly once, for example 400 rows numbered 1 to 400.
        return {rs.field(0).toLong(), count(QStringLiteral("SELECT COUNT(DISTINCT %1)").arg(column) + where),
                rs.field(1).toLong(), rs.field(2).toLong()};
    }
};

TEST_P(ContendedSaves, NewReservationsAllSaveUnderNumbersWithoutGaps)
{
    constexpr int kEach = 50;
    for (int w = 1; w <= kWorkstations; ++w)
        addItem(itemOf(w));

    runWorkstations(QStringLiteral("new"), kEach);

    const Numbers booking = numbers(QStringLiteral("BookingNumber"));
    EXPECT_EQ(booking.rows, kWorkstations * kEach);
    EXPECT_EQ(booking.distinct, booking.rows);
    EXPECT_EQ(booking.lowest, 1);
    EXPECT_EQ(booking.highest, booking.rows);
    for (int w = 1; w <= kWorkstations; ++w)
        EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM Bookings WHERE ItemCode = ?"), {itemOf(w)}), kEach);
}

TEST_P(ContendedSaves, ReservationsPutOnRentAllGetAgreementNumbersWithoutGaps)
{
    constexpr int kEach = 30;
    for (int w = 1; w <= kWorkstations; ++w) {
        addItem(itemOf(w), 1000);
        // Before the workers run, each item gets 30 one-day reservations with status "D", spaced
        // like those of the "new" mode.
        for (int i = 0; i < kEach; ++i)
            saved(itemOf(w), kFirstDay.addDays(2 * i), kFirstDay.addDays(2 * i + 1), QStringLiteral("D"));
    }

    runWorkstations(QStringLiteral("onrent"), kEach);

    // After the run, every booking must be in status 'L'.
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM Bookings WHERE Status <> 'L'")), 0);
    const Numbers agreement = numbers(QStringLiteral("RANumber"));
    EXPECT_EQ(agreement.rows, kWorkstations * kEach);
    EXPECT_EQ(agreement.distinct, agreement.rows);
    EXPECT_EQ(agreement.lowest, 1);
    EXPECT_EQ(agreement.highest, agreement.rows);
}

RVH_INSTANTIATE_DATABASE_TEST(ContendedSaves);

}  // namespace
}  // namespace rvh
