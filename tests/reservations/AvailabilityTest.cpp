/*
 * Tests ListAvailability and AvailabilityReport against a database. The fixture's item and booking
 * helpers insert rows straight into Item and Bookings. Each test then lists the free items over an
 * AvailabilityPeriod and checks their codes, next reservations and refusals. Boundary, next-start
 * and category rules are checked with hand-made cases. A generated fleet is then compared with
 * referenceAvailability, a plain in-memory reading of the same tables, using the operator==
 * defined here over all six fields. The report test builds its HTML under a fixed default locale
 * and restores the workstation's locale afterwards.
 */
#include "ReservationTestSupport.h"
#include "reservations/Availability.h"

#include <QLocale>
#include <algorithm>
#include <random>

namespace rvh {

// Lets gtest print an AvailableItem in a failure message as its code and next start. It sits in
// rvh beside the type so that argument-dependent lookup finds it.
inline void PrintTo(const AvailableItem& item, std::ostream* os)
{
    *os << item.Code.toStdString() << " next " << item.NextArrivalDate.toString(Qt::ISODate).toStdString() << ' '
        << item.NextArrivalTime.toString(Qt::ISODate).toStdString();
}

// Field-by-field equality, so EXPECT_EQ can compare whole result vectors. Two items whose
// next-start date and time are both null compare equal.
inline bool operator==(const AvailableItem& a, const AvailableItem& b)
{
    return a.Code == b.Code && a.Description == b.Description && a.Registration == b.Registration &&
           a.Manufacturer == b.Manufacturer && a.NextArrivalDate == b.NextArrivalDate &&
           a.NextArrivalTime == b.NextArrivalTime;
}

namespace {

// Every date in the availability tests falls in March 2024, so the cases name only the day.
QDate march(int day)
{
    return QDate(2024, 3, day);
}

QTime at(int hour, int minute = 0)
{
    return QTime(hour, minute);
}

// Writes rows with raw SQL rather than through the reservation classes, so a test controls the
// exact codes, letter case and statuses the listing has to cope with.
class Availability : public ReservationTest {
protected:
    // Derives the description, registration and manufacturer from the code: "V1" gives "V1
    // vehicle", "REG V1" and "Make V1", which the next-reservation test reads back. Subhire items
    // and items off the grid are the ones the listing leaves out.
    void item(const QString& code, const QString& category = QStringLiteral("CARS"), bool subhire = false,
              bool showOnGrid = true)
    {
        db().ExecuteSql(QStringLiteral("INSERT INTO Item (Code, Description, Registration, Manufacturer, Category, "
                                       "SubHireItem, ShowOnGrid) VALUES (?, ?, ?, ?, ?, ?, ?)"),
                        {code, code + QStringLiteral(" vehicle"), QStringLiteral("REG ") + code,
                         QStringLiteral("Make ") + code, category, subhire, showOnGrid});
    }
    // Numbers each booking one above the last, starting at 1, with status "D" unless one is given.
    // No validation runs, so rows may carry lower-case codes or statuses.
    void booking(const QString& itemCode, const QDate& from, const QTime& fromTime, const QDate& to,
                 const QTime& toTime, const QString& status = QStringLiteral("D"))
    {
        db().ExecuteSql(QStringLiteral("INSERT INTO Bookings (BookingNumber, ItemCode, Status, ArrivalDate, "
                                       "ArrivalTime, DepartureDate, DepartureTime) VALUES (?, ?, ?, ?, ?, ?, ?)"),
                        {++m_lastBooking, itemCode, status, from, fromTime, to, toTime});
    }
    // nullopt applies no category filter, whereas an empty list selects nothing.
    std::vector<AvailableItem> list(const AvailabilityPeriod& period,
                                    const std::optional<QStringList>& categories = std::nullopt)
    {
        return ListAvailability(db(), period, categories);
    }
    static QStringList codes(const std::vector<AvailableItem>& items)
    {
        QStringList result;
        for (const AvailableItem& i : items)
            result << i.Code;
        return result;
    }

    // Counter behind the booking numbers. It lives in the fixture instance, so every test starts
    // again at 1.
    qint64 m_lastBooking = 0;
};

// ENDS10-S09 ends on the 10th at 10:00, an hour after a 09:00 start, so it holds the item. Ending
// exactly at the start time, or before it, frees the item, and so does starting at 17:00 on the
// 12th or later. Rows with status "O" or "C" never hold an item, whatever their dates, while "Q"
// does.
TEST_P(Availability, AReservationHoldsTheItemOnlyOverThePeriodsBoundaryTimes)
{
    // Each case is one item with one reservation, against the period from the 10th at
    // the start time to the 12th at 17:00.
    const struct {
        const char* item;
        QDate from;
        QTime fromTime;
        QDate to;
        QTime toTime;
        const char* status;
        QTime startTime;
        bool available;
    } cases[] = {
        {"ENDS10-S09", march(8), at(8), march(10), at(10), "D", at(9), false},
        {"ENDS10-S11", march(8), at(8), march(10), at(10), "D", at(11), true},
        {"ENDS10-S10", march(8), at(8), march(10), at(10), "D", at(10), true},
        {"STARTS16", march(12), at(16), march(14), at(8), "P", at(9), false},
        {"STARTS17", march(12), at(17), march(14), at(8), "P", at(9), true},
        {"STARTS18", march(12), at(18), march(14), at(8), "P", at(9), true},
        {"SPANS", march(8), at(8), march(14), at(8), "L", at(9), false},
        {"INSIDE", march(11), at(8), march(11), at(18), "A", at(9), false},
        {"BEFORE", march(5), at(8), march(9), at(23, 59), "D", at(9), true},
        {"AFTER", march(13), at(0), march(15), at(8), "D", at(9), true},
        {"ONNOTICE", march(8), at(8), march(14), at(8), "O", at(9), true},
        {"CANCELLED", march(8), at(8), march(14), at(8), "C", at(9), true},
        {"PAID", march(8), at(8), march(14), at(8), "Q", at(9), false},
        // Statuses and item codes are compared without regard to case.
        {"ONNOTICE-LOWER", march(8), at(8), march(14), at(8), "o", at(9), true},
        {"CANCELLED-LOWER", march(8), at(8), march(14), at(8), "c", at(9), true},
        {"Booked-Lower", march(8), at(8), march(14), at(8), "d", at(9), false},
    };
    // Each item has a reservation of its own, so inserting every case first does not change the
    // answer for the item being checked.
    for (const auto& c : cases) {
        item(QLatin1String(c.item));
        // The booking's code is upper-cased while the item keeps the case written in the table, so
        // the lower-case cases only match if codes are compared ignoring case.
        booking(QString::fromLatin1(c.item).toUpper(), c.from, c.fromTime, c.to, c.toTime, QLatin1String(c.status));
    }
    for (const auto& c : cases) {
        SCOPED_TRACE(c.item);
        // The period runs from the 10th at this case's start time to the 12th at 17:00.
        const QStringList available = codes(list({march(10), c.startTime, march(12), at(17)}));
        EXPECT_EQ(available.contains(QLatin1String(c.item)), c.available);
    }
}

// A period ending before it starts is refused with a Refusal that names the field EndDate and
// carries the availability title.
TEST_P(Availability, APeriodEndingBeforeItStartsIsRefused)
{
    item(QStringLiteral("CAR1"));
    const QDate day(2024, 4, 10);
    try {
        list({day, QTime(10, 0), day.addDays(-1), QTime(10, 0)});
        ADD_FAILURE() << "listed";
    } catch (const Refusal& e) {
        EXPECT_EQ(e.field(), QStringLiteral("EndDate"));
        EXPECT_EQ(e.title(), kAvailabilityTitle);
    }
    // One minute earlier on the same day is also refused, so date and time are checked together,
    // not the dates alone.
    EXPECT_THROW(list({day, QTime(10, 0), day, QTime(9, 59)}), Refusal);
    // The same moment, or the same day later on, is a period.
    EXPECT_EQ(codes(list({day, QTime(10, 0), day, QTime(10, 0)})), QStringList{QStringLiteral("CAR1")});
    EXPECT_EQ(codes(list({day, QTime(8, 0), day, QTime(17, 0)})), QStringList{QStringLiteral("CAR1")});
}

// Period is the 10th at 09:00 to the 12th at 17:00. V1's row starting on the 12th at 18:00 begins
// after the end, so it does not hold V1. Because its date equals the end date, it is not the next
// reservation either. On the 15th, the cancelled lower-case row at 09:30 beats 14:00, and the 20th
// at 07:00 loses as a later date.
TEST_P(Availability, NextReservationIsTheEarliestStartAfterTheEndDateOfAnyStatus)
{
    item(QStringLiteral("V1"));
    item(QStringLiteral("V2"));
    item(QStringLiteral("V3"));
    // V1: starting on the end date is not "next"; a cancelled one counts; on the first
    // later date the earlier time wins over a later date's earlier time.
    booking(QStringLiteral("V1"), march(12), at(18), march(13), at(8));
    booking(QStringLiteral("V1"), march(15), at(14), march(16), at(8));
    booking(QStringLiteral("v1"), march(15), at(9, 30), march(16), at(8), QStringLiteral("C"));
    booking(QStringLiteral("V1"), march(20), at(7), march(21), at(8));
    // V2 has nothing after the period; V3 is held, whatever its later bookings.
    booking(QStringLiteral("V2"), march(1), at(8), march(3), at(8));
    // V3's row on the 11th lies inside the period, so V3 is left out altogether.
    booking(QStringLiteral("v3"), march(11), at(8), march(11), at(9));
    booking(QStringLiteral("V3"), march(14), at(8), march(15), at(8));

    const std::vector<AvailableItem> items = list({march(10), at(9), march(12), at(17)});
    // ASSERT so the indexed reads below cannot run past the end of the result.
    ASSERT_EQ(codes(items), (QStringList{QStringLiteral("V1"), QStringLiteral("V2")}));
    EXPECT_EQ(items[0].NextArrivalDate, march(15));
    EXPECT_EQ(items[0].NextArrivalTime, at(9, 30));
    EXPECT_EQ(items[0].Description, QStringLiteral("V1 vehicle"));
    EXPECT_EQ(items[0].Registration, QStringLiteral("REG V1"));
    EXPECT_EQ(items[0].Manufacturer, QStringLiteral("Make V1"));
    // V2's only booking ends before the period starts, so V2 has no next reservation.
    EXPECT_FALSE(items[1].HasNextReservation());
}

TEST_P(Availability, ListsOnlyChartItemsNotHiredInOfTheTickedCategoriesByCode)
{
    item(QStringLiteral("C2"), QStringLiteral("CARS"));
    item(QStringLiteral("C1"), QStringLiteral("CARS"));
    item(QStringLiteral("T1"), QStringLiteral("TRUCKS"));
    item(QStringLiteral("B1"), QStringLiteral("BUSES"));
    item(QStringLiteral("SUB"), QStringLiteral("CARS"), true);
    item(QStringLiteral("HIDDEN"), QStringLiteral("CARS"), false, false);
    // A category code that is a pattern must match only itself.
    item(QStringLiteral("P1"), QStringLiteral("C%"));
    const AvailabilityPeriod period{march(10), at(9), march(12), at(17)};

    // With no filter, every item is listed except SUB (subhire) and HIDDEN (off the grid), sorted
    // by code.
    EXPECT_EQ(codes(list(period)), (QStringList{QStringLiteral("B1"), QStringLiteral("C1"), QStringLiteral("C2"),
                                                QStringLiteral("P1"), QStringLiteral("T1")}));
    EXPECT_EQ(codes(list(period, QStringList{QStringLiteral("CARS"), QStringLiteral("TRUCKS")})),
              (QStringList{QStringLiteral("C1"), QStringLiteral("C2"), QStringLiteral("T1")}));
    // Only P1 comes back, so "C%" is compared as a literal category and does not match CARS.
    EXPECT_EQ(codes(list(period, QStringList{QStringLiteral("C%")})), QStringList{QStringLiteral("P1")});
    // An empty list, unlike nullopt, filters out every item.
    EXPECT_TRUE(list(period, QStringList{}).empty());
}

// The list read the plain way: every candidate item searched in the occupying rows,
// then its next start looked up one by one.
std::vector<AvailableItem> referenceAvailability(Connection& db, const AvailabilityPeriod& p,
                                                 const std::optional<QStringList>& categories)
{
    // A booking row as read, with both dates before both times. The field numbers below map the
    // SELECT columns into that order.
    struct Row {
        QString item, status;
        QDate from, to;
        QTime fromTime, toTime;
    };
    std::vector<Row> rows;
    Recordset rs = db.OpenRecordset(QStringLiteral(
        "SELECT ItemCode, Status, ArrivalDate, ArrivalTime, DepartureDate, DepartureTime FROM Bookings"));
    // Every booking is loaded into memory once and searched for each item.
    for (; !rs.eof(); rs.moveNext())
        rows.push_back({rs.field(0).toString(), rs.field(1).toString(), rs.field(2).toDate(), rs.field(4).toDate(),
                        rs.field(3).toTime(), rs.field(5).toTime()});
    // Item codes in bookings are matched ignoring case, as the listing does.
    const auto sameCode = [](const QString& a, const QString& b) { return a.compare(b, Qt::CaseInsensitive) == 0; };

    std::vector<AvailableItem> result;
    Recordset items = db.OpenRecordset(
        QStringLiteral("SELECT Code, Description, Registration, Manufacturer, Category, SubHireItem, ShowOnGrid "
                       "FROM Item"));
    for (; !items.eof(); items.moveNext()) {
        // Skips subhire items (column 5) and items not shown on the grid (column 6).
        if (items.field(5).toBool() || !items.field(6).toBool())
            continue;
        // Category membership ignores case, and nullopt keeps every category.
        if (categories && !categories->contains(items.field(4).toString(), Qt::CaseInsensitive))
            continue;
        AvailableItem a{items.field(0).toString(),
                        items.field(1).toString(),
                        items.field(2).toString(),
                        items.field(3).toString(),
                        {},
                        {}};
        // An item is held by whole-day overlap, or by a row starting on the end date before the
        // end time, or by one ending on the start date after the start time. Meeting exactly at a
        // boundary time leaves the item free, and statuses "C" and "O" never hold.
        const bool occupied = std::any_of(rows.begin(), rows.end(), [&](const Row& r) {
            return sameCode(r.item, a.Code) && r.status != QLatin1String("C") && r.status != QLatin1String("O") &&
                   ((r.from < p.EndDate && r.to > p.StartDate) || (r.from == p.EndDate && r.fromTime < p.EndTime) ||
                    (r.to == p.StartDate && r.toTime > p.StartTime));
        });
        if (occupied)
            continue;
        // The next start is the earliest (date, time) among rows of any status dated strictly
        // after the end date. The pairs compare date first, then time.
        for (const Row& r : rows)
            if (sameCode(r.item, a.Code) && r.from > p.EndDate &&
                (!a.HasNextReservation() ||
                 std::pair(r.from, r.fromTime) < std::pair(a.NextArrivalDate, a.NextArrivalTime))) {
                a.NextArrivalDate = r.from;
                a.NextArrivalTime = r.fromTime;
            }
        result.push_back(a);
    }
    // Sorts by code ignoring case, the order the listing's results are compared in.
    std::sort(result.begin(), result.end(), [](const AvailableItem& x, const AvailableItem& y) {
        return x.Code.compare(y.Code, Qt::CaseInsensitive) < 0;
    });
    return result;
}

TEST_P(Availability, AgreesWithThePlainItemByItemReadingOnAGeneratedFleet)
{
    // A fixed seed builds the same fleet on every run, so any mismatch can be reproduced.
    std::mt19937 random(20240315);
    const auto pick = [&](int low, int high) { return std::uniform_int_distribution<int>(low, high)(random); };
    const QStringList categories{QStringLiteral("CARS"), QStringLiteral("VANS"), QStringLiteral("TRUCKS")};
    const QString statuses = QStringLiteral("PDLANOCQBR");
    runInTransaction(db(), [&] {
        // Forty items, V01 to V40. About one in ten is a subhire item and, by a separate draw,
        // about one in ten is hidden from the grid.
        for (int n = 1; n <= 40; ++n)
            item(QStringLiteral("V%1").arg(n, 2, 10, QLatin1Char('0')), categories[pick(0, 2)], pick(0, 9) == 0,
                 pick(0, 9) != 0);
        for (int n = 0; n < 300; ++n) {
            // Whole hours on a few days make the boundary days and times meet often.
            const QString code = QStringLiteral("V%1").arg(pick(1, 40), 2, 10, QLatin1Char('0'));
            const QDate from = march(pick(1, 28));
            // About one booking in five uses the lower-case code. Each status is a single random
            // letter from the list, "C" and "O" included.
            booking(pick(0, 4) == 0 ? code.toLower() : code, from, at(pick(8, 12)), from.addDays(pick(0, 3)),
                    at(pick(8, 12)), statuses.mid(pick(0, int(statuses.size()) - 1), 1));
        }
    });

    // The windows include a single moment, a single day, two category filters, and one after the
    // 28th. Bookings start no later than the 28th and last up to three days, so only those running
    // on hold items there.
    const struct {
        AvailabilityPeriod period;
        std::optional<QStringList> categories;
    } windows[] = {
        {{march(10), at(10), march(12), at(10)}, std::nullopt},
        {{march(10), at(8), march(10), at(12)}, std::nullopt},
        {{march(14), at(12), march(15), at(8)}, std::nullopt},
        {{march(20), at(9), march(20), at(9)}, std::nullopt},
        {{march(3), at(11), march(6), at(11)}, QStringList{QStringLiteral("VANS"), QStringLiteral("TRUCKS")}},
        {{march(26), at(10), march(28), at(12)}, QStringList{QStringLiteral("CARS")}},
        {{march(29), at(12), march(31), at(8)}, std::nullopt},
    };
    int found = 0;
    for (const auto& w : windows) {
        SCOPED_TRACE(w.period.StartDate.toString(Qt::ISODate).toStdString());
        const std::vector<AvailableItem> fast = list(w.period, w.categories);
        // Whole items are compared, so next-start dates and times must agree as well as the codes.
        EXPECT_EQ(fast, referenceAvailability(db(), w.period, w.categories));
        found += int(fast.size());
    }
    // The windows must leave some items free, or the comparison proves little.
    EXPECT_GT(found, 0);
}

TEST(AvailabilityReport, HeadsThePeriodAndEscapesEveryValue)
{
    // Month names and the AM/PM marks follow the workstation's language.
    const QLocale workstation;
    // A fixed default locale makes month names and the AM/PM text predictable. The workstation's
    // locale is restored right after the report is built, before the checks run.
    QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
    const clsCaptions captions;
    AvailableItem booked{QStringLiteral("V<1>"),
                         QStringLiteral("Van <&> \"big\""),
                         QStringLiteral("CA 1"),
                         QStringLiteral("M&M"),
                         march(15),
                         at(14, 30)};
    AvailableItem free{QStringLiteral("V2"), QStringLiteral("Car"), QString(), QString(), {}, {}};
    const QString html = AvailabilityReport(captions, {march(1), at(9), march(5), at(17)}, {booked, free});
    QLocale::setDefault(workstation);

    EXPECT_TRUE(html.contains(QStringLiteral("<title>List Of Availability</title>")));
    // The heading puts two spaces before the second date, and the check expects that exactly.
    EXPECT_TRUE(html.contains(QStringLiteral("From 01 March 2024 To  05 March 2024")));
    EXPECT_TRUE(html.contains(QStringLiteral("<th>Vehicle</th>")));
    EXPECT_TRUE(
        html.contains(QStringLiteral("<td>V&lt;1&gt;</td><td>Van &lt;&amp;&gt; &quot;big&quot;</td>"
                                     "<td>CA 1</td><td>M&amp;M</td><td>15 March 2024</td>"
                                     "<td>02:30:00 PM</td>")));
    // No raw markup from any value survives into the page.
    EXPECT_FALSE(html.contains(QStringLiteral("<&>")));
    // The free item has an empty registration and manufacturer and no next reservation, so four
    // empty cells follow its code and description.
    EXPECT_TRUE(html.contains(QStringLiteral("<td>V2</td><td>Car</td><td></td><td></td><td></td><td></td>")));
}

RVH_INSTANTIATE_DATABASE_TEST(Availability);

}  // namespace
}  // namespace rvh
