/*
 * Tests how sub-hires are stored and used: the column map against its table, a full round trip of
 * the columns, defaults and number drawing, refused dates and Xero locks, additional cost lines
 * saved in one transaction with the sub-hire, tax-exclusive prices and totals, the link with a
 * covered reservation as it moves on the chart, and list filtering and deletion. The fixture adds
 * builders for dated sub-hires and for a reservation covered by one. The last test starts copies
 * of this binary as separate processes, each running a registered worker that saves sub-hires into
 * the same database, to check that concurrent saves draw distinct numbers.
 */
#include "ColumnMapTesting.h"
#include "MoneyTesting.h"
#include "ReservationTestSupport.h"
#include "TestWorkers.h"
#include "reservations/BookingChart.h"
#include "reservations/Subhires.h"

#include <gtest/gtest.h>
#include <QCoreApplication>
#include <QProcess>
#include <memory>

namespace rvh {
namespace {

using Column = ColumnMap<clsSubhire>;

// Columns whose values the save itself decides, or that must stay in order (the dates).
bool setBySave(const Column& c)
{
    // Number is drawn by the save. XeroInvoiceLocked is only set here through SQL. OldTaxSystem is
    // cleared on a new row. The two dates are left as the helper set them, because a start after
    // the end is refused.
    static const QStringList names{QStringLiteral("Number"), QStringLiteral("XeroInvoiceLocked"),
                                   QStringLiteral("OldTaxSystem"), QStringLiteral("DateStart"),
                                   QStringLiteral("DateEnd")};
    return names.contains(QLatin1String(c.column));
}

class Subhire : public ReservationTest {
protected:
    clsSubhire subhire(const QDate& from, const QDate& to, const QString& ownItem = {})
    {
        clsSubhire s(*context);
        s.DateStart = from;
        s.DateEnd = to;
        // An empty code leaves the sub-hire without an item of its own.
        if (!ownItem.isEmpty())
            s.setOwnItem(ownItem);
        return s;
    }
    QString storedDates(qint64 number)
    {
        Recordset rs = db().OpenRecordset(
            QStringLiteral("SELECT OwnItem, DateStart, DateEnd FROM Subhires WHERE Number = ?"), {number});
        // "missing" makes a failed comparison readable when the row has gone.
        if (rs.eof())
            return QStringLiteral("missing");
        return QStringLiteral("%1 %2 %3")
            .arg(rs.field(0).toString(), rs.field(1).toDate().toString(Qt::ISODate),
                 rs.field(2).toDate().toString(Qt::ISODate));
    }
    // A reservation covered by a stored sub-hire of the same days; the sub-hire's number.
    qint64 coveredReservation(const QString& item, const QDate& from, const QDate& to, qint64& booking)
    {
        booking = saved(item, from, to);
        clsSubhire s = subhire(from, to, item);
        // This links both sides: the reservation's SubhireNum and the sub-hire's ReservationNum,
        // as the coverage test checks.
        SaveSubhireForReservation(*context, s, booking);
        return s.Number;
    }
};

TEST_P(Subhire, ColumnMapFitsItsTable)
{
    expectMapFitsTable(db(), QStringLiteral("Subhires"), clsSubhire::columns());
}

TEST_P(Subhire, EveryColumnIsStoredAndReadBack)
{
    addItem(QStringLiteral("SH1"));
    clsSubhire s = subhire(QDate(2024, 4, 1), QDate(2024, 4, 30));
    // OwnItem is filled too, so setOwnItem then replaces it with an item that was added.
    fillColumns(s, clsSubhire::columns(), 1, setBySave);
    s.setOwnItem(QStringLiteral("SH1"));
    s.OldTaxSystem = true;  // a new row is of the current tax system whatever the object says
    qint64 number = 0;
    // A zero argument asks for the next number, which Save writes back into it and into Number.
    s.Save(number);
    EXPECT_FALSE(s.OldTaxSystem);

    clsSubhire loaded(*context);
    ASSERT_TRUE(loaded.LoadFromId(number));
    EXPECT_FALSE(loaded.IsNew());
    for (const Column& c : clsSubhire::columns())
        EXPECT_EQ(columnText(loaded, c), columnText(s, c)) << c.column;

    // A second seed changes every filled column, so an update that skipped a column would show.
    // DateEnd moves later to stay after the start of 1 April.
    fillColumns(loaded, clsSubhire::columns(), 2, setBySave);
    loaded.DateEnd = QDate(2024, 5, 2);
    loaded.OldTaxSystem = true;
    loaded.Save();
    clsSubhire again(*context);
    ASSERT_TRUE(again.LoadFromId(number));
    for (const Column& c : clsSubhire::columns())
        EXPECT_EQ(columnText(again, c), columnText(loaded, c)) << c.column;
    // The second save updated the row instead of inserting another.
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM Subhires")), 1);
    // No row has the next number, so LoadFromId reports false.
    EXPECT_FALSE(again.LoadFromId(number + 1));
}

struct DefaultCase {
    const char* name;
    QDate today;
    QDate end;
};

TEST_P(Subhire, ANewSubhireRunsAMonthFromTodayAndTakesTheNextNumber)
{
    // Today plus one calendar month; from the end of a longer month it stops at the last day of the next.
    const DefaultCase cases[] = {
        {"mid-month", QDate(2024, 3, 15), QDate(2024, 4, 15)},
        {"31 January, leap year", QDate(2024, 1, 31), QDate(2024, 2, 29)},
        {"31 January", QDate(2023, 1, 31), QDate(2023, 2, 28)},
        {"31 March", QDate(2024, 3, 31), QDate(2024, 4, 30)},
    };
    // The constructor takes its dates from the clock, so each case sets the clock first.
    for (const DefaultCase& c : cases) {
        clock().set(QDateTime(c.today, QTime(9, 0)));
        const clsSubhire s(*context);
        EXPECT_EQ(s.DateStart, c.today) << c.name;
        EXPECT_EQ(s.DateEnd, c.end) << c.name;
        // DurationCharged is 31 in every case, even when the month to the end date is shorter.
        EXPECT_EQ(s.DurationCharged, 31) << c.name;
        EXPECT_TRUE(s.Price.isZero() && s.SellingPrice.isZero() && s.TaxPerc.isZero()) << c.name;
        EXPECT_TRUE(s.IsNew()) << c.name;
    }

    clsSubhire first(*context);
    qint64 number = 0;
    // In an empty table the first number drawn is 1.
    first.Save(number);
    EXPECT_EQ(number, 1);
    EXPECT_EQ(first.Number, 1);
    EXPECT_FALSE(first.IsNew());
    first.Remarks = QStringLiteral("saved again");
    // The argument is overwritten with the existing number 1, not a new one.
    first.Save(number);  // an existing one keeps its number
    EXPECT_EQ(number, 1);

    clsSubhire given(*context);
    qint64 ten = 10;
    // A non-zero argument is used as the number. The next save then draws 11, one past the highest
    // number, not one past the count of 2 rows.
    given.Save(ten);
    EXPECT_EQ(given.Number, 10);
    clsSubhire next(*context);
    next.Save();
    EXPECT_EQ(next.Number, 11);
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM Subhires")), 3);
    EXPECT_EQ(db().OpenRecordset(QStringLiteral("SELECT Remarks FROM Subhires WHERE Number = 1")).field(0).toString(),
              QStringLiteral("saved again"));
}

TEST_P(Subhire, RefusesDatesOutOfOrderOrMissing)
{
    const struct {
        const char* name;
        QDate start, end;
        const char* text;
    } cases[] = {
        {"start after end", QDate(2024, 4, 5), QDate(2024, 4, 4),
         "This subhire could not be saved because its start date is after its end date."},
        {"no end", QDate(2024, 4, 5), QDate(), "This subhire could not be saved because its end date is empty."},
        {"far past", QDate(1850, 1, 1), QDate(2024, 4, 4),
         "This subhire could not be saved because its start date is not a date between the years 1900 and 9999."},
    };
    for (const auto& c : cases) {
        clsSubhire s = subhire(c.start, c.end);
        try {
            s.Save();
            ADD_FAILURE() << c.name << " was saved";
        } catch (const Refusal& e) {
            EXPECT_EQ(e.message(), QString::fromLatin1(c.text)) << c.name;
        }
        // A refused save leaves the object new with no number, so it can be corrected and saved
        // again.
        EXPECT_TRUE(s.IsNew()) << c.name;
        EXPECT_EQ(s.Number, 0) << c.name;
    }
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM Subhires")), 0);
    // A start equal to the end is allowed.
    clsSubhire oneDay = subhire(QDate(2024, 4, 5), QDate(2024, 4, 5));
    EXPECT_NO_THROW(oneDay.Save());
}

TEST_P(Subhire, AnInvoiceLockedInXeroIsRefusedNotOverwritten)
{
    clsSubhire s(*context);
    s.Remarks = QStringLiteral("as invoiced");
    s.Save();
    // XeroInvoiceLocked is read through a method and can't be set on the object, so the row is
    // changed directly.
    db().ExecuteSql(QStringLiteral("UPDATE Subhires SET XeroInvoiceLocked = TRUE"));

    clsSubhire loaded(*context);
    ASSERT_TRUE(loaded.LoadFromId(s.Number));
    EXPECT_TRUE(loaded.XeroInvoiceLocked());
    loaded.Remarks = QStringLiteral("changed");
    // The new cost line checks that a refused save writes none of its lines either.
    loaded.AddCosts().Add(QString(), 1, QStringLiteral("a line"));
    // The lock is only enforced while the Xero interface is chosen.
    context->gAccountingInterface = AccountingInterface::Xero;
    try {
        loaded.Save();
        ADD_FAILURE() << "a locked sub-hire was saved";
    } catch (const Refusal& e) {
        EXPECT_EQ(e.message(),
                  QStringLiteral("This subhire could not be saved because its invoice is locked in Xero."));
    }
    EXPECT_EQ(db().OpenRecordset(QStringLiteral("SELECT Remarks FROM Subhires")).field(0).toString(),
              QStringLiteral("as invoiced"));
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM SubhireAdditionalCosts")), 0);

    // The lock is Xero's: without the link the sub-hire saves.
    context->gAccountingInterface = AccountingInterface::None;
    // The same object, still holding the changes, now saves over the row.
    loaded.Save();
    EXPECT_EQ(db().OpenRecordset(QStringLiteral("SELECT Remarks FROM Subhires")).field(0).toString(),
              QStringLiteral("changed"));
}

TEST_P(Subhire, TheAdditionalCostsAreSavedUnderTheNumberInTheSameTransaction)
{
    addTaxType(1, QStringLiteral("15"));
    addRate(QStringLiteral("FUEL"), QStringLiteral("23"));
    saved(QString(), today(), today());  // a reservation's lines live in another table
    clsSubhire s(*context);
    s.AddCosts().Add(QStringLiteral("FUEL"), 2);

    // The failing insert into the cost lines must roll back the sub-hire row too. The object stays
    // new with number 0.
    failInsertsInto(QStringLiteral("SubhireAdditionalCosts"));
    EXPECT_THROW(s.Save(), Error);
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM Subhires")), 0);
    EXPECT_TRUE(s.IsNew());
    EXPECT_EQ(s.Number, 0);

    stopFailingInsertsInto(QStringLiteral("SubhireAdditionalCosts"));
    // The failed attempt left no row, so the retry draws number 1 again.
    s.Save();
    EXPECT_EQ(s.Number, 1);
    clsSubhire loaded(*context);
    ASSERT_TRUE(loaded.LoadFromId(1));
    ASSERT_EQ(loaded.AddCosts().Count(), 1);
    EXPECT_EQ(loaded.AddCosts().Item(0).RateCode(), QStringLiteral("FUEL"));
    // Two units at 23.00 come to 46.00.
    EXPECT_EQ(loaded.AddCosts().Item(0).Amount(), money("46"));
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM ReservationAdditionalCosts")), 0);

    // Removing the line and saving deletes its row.
    loaded.AddCosts().Remove(0);
    loaded.Save();
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM SubhireAdditionalCosts")), 0);
}

TEST_P(Subhire, PriceExclTakesTheTaxOutOnlyForATaxableItemWithTaxOn)
{
    const struct {
        const char* name;
        bool taxOn;
        bool itemTaxable;
        const char* excl;
    } cases[] = {
        {"taxable item, tax on", true, true, "100.00"},
        {"item without tax", true, false, "115.00"},
        {"tax off", false, true, "115.00"},
    };
    addTaxType(1, QStringLiteral("15"));
    addItem(QStringLiteral("TAXED"));
    addItem(QStringLiteral("UNTAXED"), 0, [](clsItem& item) { item.AllowTax = false; });
    for (const auto& c : cases) {
        context->gParameters->TaxAllow = c.taxOn;
        // The tax types are refreshed after TaxAllow changes, so PriceExcl sees the new setting.
        RefreshTaxTypes(*context);
        clsSubhire s = subhire(today(), today(), c.itemTaxable ? QStringLiteral("TAXED") : QStringLiteral("UNTAXED"));
        s.TaxCode = 1;
        s.Price = money("115");
        // 115.00 at 15 % is 100.00 without tax when the item is taxable and tax is on. Otherwise
        // the whole 115.00 counts as exclusive and the tax total is 0.
        EXPECT_EQ(s.PriceExcl(), money(c.excl)) << c.name;
        EXPECT_EQ(s.GetInvoiceTaxTotal(), money("115") - money(c.excl)) << c.name;
    }
    // To two decimals: 10.00 at 15 % is 8.6956... without tax.
    context->gParameters->TaxAllow = true;
    RefreshTaxTypes(*context);
    clsSubhire s = subhire(today(), today(), QStringLiteral("TAXED"));
    s.TaxCode = 1;
    s.Price = money("10");
    EXPECT_EQ(s.PriceExcl(), money("8.70"));
}

TEST_P(Subhire, TotalsOfInvoicePaymentsAndDamages)
{
    taxOn();
    addRate(QStringLiteral("FUEL"), QStringLiteral("23"));
    addRate(QStringLiteral("DENT"), QStringLiteral("0"));
    addRate(QStringLiteral("FINE"), QStringLiteral("0"), false);
    addItem(QStringLiteral("SH1"));
    clsSubhire s = subhire(today(), today(), QStringLiteral("SH1"));
    s.TaxCode = 1;
    s.Price = money("1150");
    s.AddCosts().Add(QStringLiteral("FUEL"), 1);
    s.Save();
    clsSubhire other(*context);
    // A second sub-hire gets its own payment and cost, to show that totals keep to their own
    // number.
    other.Save();

    // 1150.00 + 23.00 = 1173.00 including tax, 1000.00 + 20.00 = 1020.00 excluding it, and 150.00
    // + 3.00 = 153.00 tax.
    EXPECT_EQ(s.GetInvoiceInclTotal(), money("1173"));
    EXPECT_EQ(s.GetInvoiceExclTotal(), money("1020"));
    EXPECT_EQ(s.GetInvoiceTaxTotal(), money("153"));

    EXPECT_EQ(s.GetTotalSupplierPayments(), Money());
    for (const auto& [number, amount] : {std::pair{s.Number, "400"}, {s.Number, "250.50"}, {other.Number, "99"}})
        db().ExecuteSql(QStringLiteral("INSERT INTO SupplierPayments (SubhireNum, Amount) VALUES (?, ?)"),
                        {number, QVariant::fromValue(money(amount))});
    // 400.00 + 250.50 = 650.50, and the other sub-hire's 99.00 is left out.
    EXPECT_EQ(s.GetTotalSupplierPayments(), money("650.50"));

    // A dent under a taxable rate, a fine under one without tax, and a cost whose damage is gone.
    db().ExecuteSql(QStringLiteral("INSERT INTO Damages (Number, Rate) VALUES (1, 'dent'), (2, 'FINE')"));
    db().ExecuteSql(QStringLiteral("INSERT INTO MaintenanceCosts (DamageID, SubHireNum, Amount, TaxCode) "
                                   "VALUES (1, ?, 230, 1), (2, ?, 50, 1), (3, ?, 1000, 1), (1, ?, 77, 1)"),
                    {s.Number, s.Number, s.Number, other.Number});
    // The dent's 230 plus the fine's 50 make 280. The 1000 has no damage row and the 77 belongs to
    // the other sub-hire.
    EXPECT_EQ(s.GetMaintenanceTotal(), money("280"));
    // The dent's 230 less 15 % tax is 200, and the fine's 50 stays 50 despite its TaxCode, giving
    // 250.
    EXPECT_EQ(s.GetMaintenanceTotalExcl(), money("250"));
}

TEST_P(Subhire, ReservationsCoveredAreFoundAndNameTheSubhire)
{
    addItem(QStringLiteral("SH1"), 0, [](clsItem& item) { item.AllowTax = false; });
    qint64 booking = 0;
    const qint64 number = coveredReservation(QStringLiteral("SH1"), QDate(2024, 4, 1), QDate(2024, 4, 9), booking);
    EXPECT_EQ(number, 1);

    clsReservation r(*context);
    ASSERT_TRUE(r.LoadFromId(booking));
    EXPECT_EQ(r.SubhireNum, number);
    EXPECT_EQ(r.LinkedSubhire(), number);
    clsSubhire s(*context);
    ASSERT_TRUE(s.LoadFromId(number));
    EXPECT_EQ(s.ReservationNum, QString::number(booking));
    EXPECT_EQ(s.LinkedReservation(), booking);
    const std::vector<SubhireCoveredReservation> covered = s.CoveredReservations();
    ASSERT_EQ(covered.size(), 1u);
    EXPECT_EQ(covered[0].ItemCode, QStringLiteral("SH1"));
    // AllowTax comes from the item, which was added without tax.
    EXPECT_FALSE(covered[0].AllowTax);
    EXPECT_EQ(covered[0].BookingNumber, booking);

    // A reservation that another sub-hire covers, or none at all, refuses a second one.
    clsSubhire second(*context);
    // The first booking is already covered by another sub-hire, and booking + 100 doesn't exist.
    // Both are refused before anything is stored.
    EXPECT_THROW(SaveSubhireForReservation(*context, second, booking), Refusal);
    EXPECT_THROW(SaveSubhireForReservation(*context, second, booking + 100), Refusal);
    EXPECT_TRUE(second.IsNew());
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM Subhires")), 1);
    // Its own sub-hire saves again through it.
    s.Remarks = QStringLiteral("again");
    // The covering sub-hire saves again through its own reservation and keeps its number.
    SaveSubhireForReservation(*context, s, booking);
    EXPECT_EQ(s.Number, number);
}

TEST_P(Subhire, FollowsItsReservationMovedOrStretchedOnTheChart)
{
    addItem(QStringLiteral("SH1"));
    addItem(QStringLiteral("SH2"));
    qint64 booking = 0;
    const qint64 number = coveredReservation(QStringLiteral("SH1"), QDate(2024, 5, 10), QDate(2024, 5, 14), booking);

    // Two days later.
    ASSERT_TRUE(
        MoveReservation(*context, {booking, QStringLiteral("SH1"), QDate(2024, 5, 12), QDate(2024, 5, 16)}).Moved);
    EXPECT_EQ(storedDates(number), QStringLiteral("SH1 2024-05-12 2024-05-16"));
    // Stretched onto another row.
    ASSERT_TRUE(
        MoveReservation(*context, {booking, QStringLiteral("SH2"), QDate(2024, 5, 12), QDate(2024, 5, 20)}).Moved);
    EXPECT_EQ(storedDates(number), QStringLiteral("SH2 2024-05-12 2024-05-20"));

    // A sub-hire that cannot follow keeps the reservation where it was.
    db().ExecuteSql(QStringLiteral("UPDATE Subhires SET XeroInvoiceLocked = TRUE"));
    context->gAccountingInterface = AccountingInterface::Xero;
    // The locked sub-hire refuses the move, so the reservation's dates stay at 12–20 May.
    EXPECT_THROW(MoveReservation(*context, {booking, QStringLiteral("SH2"), QDate(2024, 5, 1), QDate(2024, 5, 3)}),
                 Refusal);
    EXPECT_EQ(storedDates(number), QStringLiteral("SH2 2024-05-12 2024-05-20"));
    clsReservation r(*context);
    ASSERT_TRUE(r.LoadFromId(booking));
    EXPECT_EQ(r.ArrivalDate, QDate(2024, 5, 12));
    EXPECT_EQ(r.DepartureDate, QDate(2024, 5, 20));

    // A reservation naming a sub-hire that is gone moves alone.
    db().ExecuteSql(QStringLiteral("DELETE FROM Subhires"));
    // The reservation moves even though the sub-hire it names is gone, and no sub-hire is
    // recreated.
    EXPECT_TRUE(
        MoveReservation(*context, {booking, QStringLiteral("SH2"), QDate(2024, 5, 1), QDate(2024, 5, 3)}).Moved);
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM Subhires")), 0);
}

TEST_P(Subhire, ListsFindByFilterAndDeleteWhatWasRemoved)
{
    addItem(QStringLiteral("SH1"));
    qint64 booking = 0;
    const qint64 covering = coveredReservation(QStringLiteral("SH1"), QDate(2024, 4, 1), QDate(2024, 4, 9), booking);
    // These draw numbers 2, 3 and 4.
    for (const char* supplier : {"ACME", "BOLT", "acme"}) {
        clsSubhire s(*context);
        s.SupplierCode = QString::fromLatin1(supplier);
        s.AddCosts().Add(QString(), 1, QStringLiteral("line"));
        s.Save();
    }
    // The covering sub-hire, number 1, joins the ACME filter.
    db().ExecuteSql(QStringLiteral("UPDATE Subhires SET SupplierCode = 'ACME' WHERE Number = ?"), {covering});

    collSubhires list(*context);
    // "Acme" matches both ACME and acme here. In descending order the list holds 4, 2 and 1, and 3
    // (BOLT) is absent.
    list.Find(QStringLiteral("SupplierCode = ?"), QStringLiteral("Number DESC"), {QStringLiteral("Acme")});
    ASSERT_EQ(list.Count(), 3);
    EXPECT_EQ(list.Item(0).Number, 4);
    EXPECT_EQ(list.Item(2).Number, covering);
    ASSERT_NE(list.FindId(2), nullptr);
    EXPECT_EQ(list.FindId(3), nullptr);

    // A working copy writes nothing.
    collSubhires copy(*context);
    // CollectionOnly makes Save write nothing, so the count stays 4.
    copy.CollectionOnly = true;
    copy.FillFromCollection(list);
    copy.Remove(0);
    copy.Save();
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM Subhires")), 4);

    // Index 2 is removed first so that index 0 still means number 4. Removing 0 first would shift
    // the covering one to index 1.
    list.Remove(2);  // the covering one
    list.Remove(0);
    // After both removals, index 0 is number 2.
    list.Item(0).Remarks = QStringLiteral("kept");
    list.Save();
    // Only 2 and 3 remain, and the lowest number left is 2.
    EXPECT_EQ(count(QStringLiteral("SELECT Number FROM Subhires ORDER BY Number")), 2);
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM Subhires")), 2);
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM SubhireAdditionalCosts WHERE SubhireNum IN (1, 4)")), 0);
    // Deleting the covering sub-hire clears the booking's link to it.
    EXPECT_EQ(count(QStringLiteral("SELECT SubhireNum FROM Bookings WHERE BookingNumber = ?"), {booking}), 0);
    EXPECT_EQ(db().OpenRecordset(QStringLiteral("SELECT Remarks FROM Subhires WHERE Number = 2")).field(0).toString(),
              QStringLiteral("kept"));

    // An invoiced sub-hire stays until its invoice is reversed.
    db().ExecuteSql(QStringLiteral("UPDATE Subhires SET Invoiced = TRUE, InvoiceNum = 'SI-1' WHERE Number = 3"));
    list.Find(QStringLiteral("Number = ?"), {}, {3});
    list.Remove(0);
    // Removing the invoiced sub-hire is refused on save, and its row stays.
    EXPECT_THROW(list.Save(), Refusal);
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM Subhires WHERE Number = 3")), 1);
}

// ---- Workstations drawing numbers at the same moment

constexpr int kWorkstations = 6;
constexpr int kEach = 25;

// Arguments: database, supplier. Saves kEach new sub-hires with a line each.
int saveSubhires(const QStringList& arguments)
{
    // Exit codes: 2 for wrong arguments, 3 when a save drew no number, 1 for an exception, 0 for
    // success.
    if (arguments.size() != 2)
        return 2;
    // Each worker opens its own connection in its own process, as a separate workstation would.
    Context context;
    try {
        context.openDatabase(arguments[0]);
        context.loadCaptionsAndParameters(*context.gConnection);
        for (int i = 0; i < kEach; ++i) {
            clsSubhire s(context);
            s.SupplierCode = arguments[1];
            // The line's remarks carry the supplier, so the final join can tell which process
            // saved each line.
            s.AddCosts().Add(QString(), 1, arguments[1]);
            qint64 number = 0;
            s.Save(number);
            if (number == 0)
                return 3;
        }
        return 0;
    } catch (const std::exception& e) {
        // The test expects an empty standard error, so this message also fails it.
        qCritical("%s", e.what());
        return 1;
    }
}

// Registered during static initialisation under the name the test passes on the command line.
const bool registered = registerTestWorker("save-subhires", saveSubhires);

TEST_P(Subhire, WorkstationsSavingAtOnceNeverDrawTheSameNumber)
{
    std::vector<std::unique_ptr<QProcess>> workers;
    for (int w = 1; w <= kWorkstations; ++w) {
        auto p = std::make_unique<QProcess>();
        // Reruns this binary with the worker option, the shared database's location and a supplier
        // from S1 to S6.
        p->start(QCoreApplication::applicationFilePath(), {kTestWorkerOption + QStringLiteral("save-subhires"),
                                                           database().location(), QStringLiteral("S%1").arg(w)});
        workers.push_back(std::move(p));
    }
    for (auto& p : workers) {
        // Each worker gets up to 120 seconds.
        ASSERT_TRUE(p->waitForFinished(120000));
        EXPECT_EQ(p->exitCode(), 0);
        EXPECT_EQ(p->readAllStandardError().toStdString(), "");
    }
    // 6 × 25 = 150 rows, and the highest number is also 150.
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM Subhires")), kWorkstations * kEach);
    EXPECT_EQ(count(QStringLiteral("SELECT MAX(Number) FROM Subhires")), kWorkstations * kEach);
    // Each sub-hire's line is its own supplier's.
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM SubhireAdditionalCosts C INNER JOIN Subhires S "
                                   "ON S.Number = C.SubhireNum WHERE C.Remarks = S.SupplierCode")),
              kWorkstations * kEach);
}

RVH_INSTANTIATE_DATABASE_TEST(Subhire);

}  // namespace
}  // namespace rvh
