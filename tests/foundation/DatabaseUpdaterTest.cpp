/*
 * Checks the schema updater against an empty database on each engine the fixture runs on. The
 * first updateDatabase builds every table, column and index of allTables and stores updaterVersion
 * in Parameter, and later calls change nothing. Older databases are faked by dropping objects and
 * writing an older Parameter.Version. An updateDatabase call given a step list and a target
 * version must then restore the schema, run only the steps above the stored version up to the
 * target, and store the target. Single steps and the runDatabaseUpdate command are tested the same
 * way.
 */
#include "DataAccess.h"
#include "DatabaseUpdater.h"
#include "Schema.h"
#include "TestDatabase.h"
#include "UpdaterCommand.h"
#include "Users.h"

#include <gtest/gtest.h>
#include <sqlite3.h>
#include <QSet>
#include <memory>

namespace rvh {
namespace {

TEST(VersionNumber, KeepsTheFirstDotAndDropsTheOthers)
{
    EXPECT_EQ(versionNumber(QStringLiteral("4.0.0.12")), *Money::parse(QStringLiteral("4.0012")));
    EXPECT_EQ(versionNumber(QStringLiteral("4.0012")), *Money::parse(QStringLiteral("4.0012")));
    EXPECT_EQ(versionNumber(QStringLiteral("4.1.0.1")), *Money::parse(QStringLiteral("4.101")));
    // Empty or non-numeric text gives a zero Money rather than failing.
    EXPECT_EQ(versionNumber(QStringLiteral("")), Money());
    EXPECT_EQ(versionNumber(QStringLiteral("abc")), Money());
    EXPECT_GT(versionNumber(updaterVersion()), *Money::parse(QStringLiteral("4.002")));
}

// Folds names to lower case so that checks ignore case differences between engines, such as
// PostgreSQL reporting unquoted identifiers in lower case. Names differing only in case collapse
// into one entry.
QSet<QString> lower(const QStringList& names)
{
    QSet<QString> set;
    for (const QString& n : names)
        set.insert(n.toLower());
    return set;
}

class DatabaseUpdater : public DatabaseTest {
protected:
    // The fixture prepares no schema, so each test starts from an empty database and its first
    // updateDatabase has to create everything.
    bool withSchema() const override { return false; }

    // Reads index names from the engine's catalogue, which also lists any indexes the engine makes
    // for itself, so callers test containment rather than equality.
    QSet<QString> indexNames()
    {
        const QString sql = engine() == Engine::SQLite
                                ? QStringLiteral("SELECT name FROM sqlite_master WHERE type = 'index'")
                                : QStringLiteral("SELECT indexname FROM pg_indexes WHERE schemaname = 'public'");
        QStringList names;
        for (Recordset rs = connection().OpenRecordset(sql); !rs.eof(); rs.moveNext())
            names << rs.field(0).toString();
        return lower(names);
    }

    QString storedVersion()
    {
        // The recordset is static so that recordCount is known up front. Parameter must hold
        // exactly one row, and an empty result gives an empty string.
        Recordset rs = connection().OpenRecordset(QStringLiteral("SELECT Version FROM Parameter"), {}, adOpenStatic);
        EXPECT_EQ(rs.recordCount(), 1);
        return rs.eof() ? QString() : rs.field(0).toString();
    }
};

TEST_P(DatabaseUpdater, CreatesEveryTableColumnAndIndexOfTheDefinition)
{
    EXPECT_TRUE(databaseNeedsUpdate(connection()));
    const UpdateResult result = updateDatabase(connection());
    EXPECT_TRUE(result.created);

    const QSet<QString> tables = lower(connection().tableNames());
    QSet<QString> defined;
    QSet<QString> definedIndexes;
    for (const TableDef& t : allTables()) {
        const QString name = QString::fromLatin1(t.name);
        // The check comes before the insert, since the set would silently absorb a table declared
        // twice.
        EXPECT_FALSE(defined.contains(name.toLower())) << "table declared twice: " << t.name;
        defined.insert(name.toLower());
        // This assertion is fatal because the column comparison below needs the table to exist.
        ASSERT_TRUE(tables.contains(name.toLower())) << t.name;
        QStringList columns;
        for (const ColumnDef& c : t.columns)
            columns << QString::fromLatin1(c.name);
        EXPECT_EQ(lower(connection().columnNames(name)), lower(columns)) << t.name;
        for (const IndexDef& i : t.indexes) {
            // Index names are checked across all tables, not just within one, because both engines
            // need them unique in the database or schema.
            EXPECT_FALSE(definedIndexes.contains(QString::fromLatin1(i.name).toLower())) << i.name;
            definedIndexes.insert(QString::fromLatin1(i.name).toLower());
        }
    }
    // Equality catches extra tables as well as missing ones.
    EXPECT_EQ(tables, defined);
    // QSet::contains with a set is a subset test, which leaves room for indexes the engine adds
    // itself.
    EXPECT_TRUE(indexNames().contains(definedIndexes));
    EXPECT_EQ(storedVersion(), updaterVersion());
    EXPECT_FALSE(databaseNeedsUpdate(connection()));
}

TEST_P(DatabaseUpdater, RunningAgainChangesNothing)
{
    updateDatabase(connection());
    const UpdateResult again = updateDatabase(connection());
    // A second run on a current database creates nothing, starts from updaterVersion and reports
    // no changes.
    EXPECT_FALSE(again.created);
    EXPECT_EQ(again.fromVersion, updaterVersion());
    EXPECT_TRUE(again.changes.isEmpty()) << again.changes.join(QStringLiteral(", ")).toStdString();
    EXPECT_EQ(storedVersion(), updaterVersion());
}

TEST_P(DatabaseUpdater, UpgradesAnOlderDatabaseStepByStep)
{
    // The current schema is built first so that the damage below is made to a complete database.
    updateDatabase(connection());
    // Make it look like an older database: a table, a column and an index missing, an old version.
    const TableDef& bookings = *findTable(QStringLiteral("Bookings"));
    // The name of the column about to be dropped is kept, to check later that it comes back.
    const QString lastColumn = QString::fromLatin1(bookings.columns.back().name);
    connection().executeNative(QStringLiteral("DROP TABLE ChangeOvers"));
    connection().executeNative(QStringLiteral("DROP INDEX %1").arg(QString::fromLatin1(bookings.indexes.front().name)));
    connection().executeNative(QStringLiteral("ALTER TABLE Bookings DROP COLUMN %1").arg(lastColumn));
    connection().ExecuteSql(QStringLiteral("INSERT INTO UpdateLog (ResNum) VALUES (?)"), {42});
    connection().ExecuteSql(QStringLiteral("UPDATE Parameter SET Version = ?"), {QStringLiteral("4.0.0.12")});
    EXPECT_TRUE(databaseNeedsUpdate(connection()));

    QStringList ran;
    const std::vector<UpdateStep> steps{
        {QStringLiteral("4.0.0.10"), [&](Connection&) { ran << QStringLiteral("4.0.0.10"); }},
        {QStringLiteral("4.0.0.13"),
         [&](Connection& c) {
             ran << QStringLiteral("4.0.0.13");
             c.ExecuteSql(QStringLiteral("UPDATE UpdateLog SET ResNum = ResNum + 1"));
         }},
        {QStringLiteral("4.1.0.0"), [&](Connection&) { ran << QStringLiteral("4.1.0.0"); }},
        {QStringLiteral("9.0.0.0"), [&](Connection&) { ran << QStringLiteral("9.0.0.0"); }},
    };
    // The missing table, column and index are restored along with the steps. Each restored object
    // appears in changes as "table X" or "column T.C".
    const UpdateResult result = updateDatabase(connection(), steps, QStringLiteral("4.1.0.0"));
    EXPECT_EQ(result.fromVersion, QStringLiteral("4.0.0.12"));
    EXPECT_EQ(ran, (QStringList{QStringLiteral("4.0.0.13"), QStringLiteral("4.1.0.0")}));
    EXPECT_TRUE(result.changes.contains(QStringLiteral("table ChangeOvers")));
    EXPECT_TRUE(result.changes.contains(QStringLiteral("column Bookings.%1").arg(lastColumn)));
    EXPECT_TRUE(lower(connection().columnNames(QStringLiteral("Bookings"))).contains(lastColumn.toLower()));
    EXPECT_TRUE(indexNames().contains(QString::fromLatin1(bookings.indexes.front().name).toLower()));
    EXPECT_EQ(connection().OpenRecordset(QStringLiteral("SELECT ResNum FROM UpdateLog")).field(0).toInt(), 43);
    // The target, not updaterVersion, becomes the stored version.
    EXPECT_EQ(storedVersion(), QStringLiteral("4.1.0.0"));

    ran.clear();
    updateDatabase(connection(), steps, QStringLiteral("4.1.0.0"));
    // The stored version now equals the target, so no step falls in range.
    EXPECT_TRUE(ran.isEmpty());
    // A database newer than the updater is left alone.
    EXPECT_THROW(updateDatabase(connection(), steps, QStringLiteral("4.0.0.1")), Error);
}

TEST_P(DatabaseUpdater, TheLongestHireIsLearntFromTheReservationsThenKeptByTheDatabase)
{
    updateDatabase(connection());
    // As a database made before the longest hire was kept.
    connection().executeNative(QStringLiteral("DROP TABLE HireSpan"));
    if (engine() == Engine::SQLite) {
        connection().executeNative(QStringLiteral("DROP TRIGGER Bookings_LongestHireAdded"));
        connection().executeNative(QStringLiteral("DROP TRIGGER Bookings_LongestHireChanged"));
    } else {
        connection().executeNative(QStringLiteral("DROP TRIGGER bookings_longest_hire ON bookings"));
    }
    // Inserts a reservation with only its number and dates set.
    const auto book = [&](int number, const QDate& from, const QDate& to) {
        connection().ExecuteSql(
            QStringLiteral("INSERT INTO Bookings (BookingNumber, ArrivalDate, DepartureDate) VALUES (?, ?, ?)"),
            {number, from, to});
    };
    const auto longest = [&] {
        return connection().OpenRecordset(QStringLiteral("SELECT LongestDays FROM HireSpan")).field(0).toInt();
    };
    book(1, QDate(2024, 1, 1), QDate(2024, 3, 1));
    // A booking with no dates must be passed over without breaking the count.
    book(2, QDate(), QDate());
    // Recreating HireSpan fills LongestDays from the bookings already present.
    EXPECT_TRUE(updateDatabase(connection()).changes.contains(QStringLiteral("table HireSpan")));
    EXPECT_EQ(longest(), 61);  // 60 days and one to spare

    // From here the database keeps the value current by itself. Booking 3 spans 365 days and is
    // stored as 366. Moving booking 1's departure a year later makes it 366 days, stored as 367.
    book(3, QDate(2024, 1, 1), QDate(2024, 12, 31));
    EXPECT_EQ(longest(), 366);
    connection().ExecuteSql(QStringLiteral("UPDATE Bookings SET DepartureDate = ? WHERE BookingNumber = 1"),
                            {QDate(2025, 1, 1)});
    EXPECT_EQ(longest(), 367);
    // A one-day booking, and shortening booking 3 to 30 days, leave 367, because only the longest
    // hire is tracked.
    book(4, QDate(2024, 1, 1), QDate(2024, 1, 2));
    connection().ExecuteSql(QStringLiteral("UPDATE Bookings SET ArrivalDate = ? WHERE BookingNumber = 3"),
                            {QDate(2024, 12, 1)});
    EXPECT_EQ(longest(), 367);  // shorter hires leave it
    // A further update finds HireSpan present, changes nothing and keeps the value.
    EXPECT_TRUE(updateDatabase(connection()).changes.isEmpty());
    EXPECT_EQ(longest(), 367);
}

// Codes written by a connection whose NOCASE folds ASCII letters only, as older versions wrote them.
void insertItemsFoldingAsciiOnly(const QString& file, const QStringList& codes)
{
    // Opens a separate handle with plain SQLite, so none of the Connection's collation setup
    // applies and the Code index entries are placed by the built-in NOCASE.
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(file.toUtf8().constData(), &db), SQLITE_OK);
    for (const QString& code : codes) {
        sqlite3_stmt* insert = nullptr;
        ASSERT_EQ(sqlite3_prepare_v2(db, "INSERT INTO Item (Code) VALUES (?)", -1, &insert, nullptr), SQLITE_OK);
        const QByteArray text = code.toUtf8();
        // SQLITE_TRANSIENT makes SQLite copy the bytes, since text is freed at the end of each
        // pass of the loop.
        sqlite3_bind_text(insert, 1, text.constData(), int(text.size()), SQLITE_TRANSIENT);
        EXPECT_EQ(sqlite3_step(insert), SQLITE_DONE) << code.toStdString();
        sqlite3_finalize(insert);
    }
    sqlite3_close(db);
}

// The step is SQLite's alone: PostgreSQL's citext always folded every letter.
TEST(CodeCollationStep, ResortsTheIndexesOfCodesWrittenWhenOnlyAsciiLettersFolded)
{
    const std::unique_ptr<TestDatabase> database = TestDatabase::create(Engine::SQLite);
    ASSERT_TRUE(database);
    Connection connection(database->location());
    connection.open();
    // The schema, including its index on Item.Code, must exist before the raw inserts.
    updateDatabase(connection);
    const auto integrity = [&] {
        return connection.OpenRecordset(QStringLiteral("PRAGMA integrity_check")).field(0).toString();
    };
    const auto olderDatabase = [&] {
        connection.ExecuteSql(QStringLiteral("UPDATE Parameter SET Version = ?"), {QStringLiteral("4.1.0.3")});
    };

    // Under ASCII-only folding É and é are different letters, so these codes are ordered in a way
    // the Connection's collation disagrees with, and integrity_check reports a problem.
    insertItemsFoldingAsciiOnly(database->location(), {QStringLiteral("Éz"), QStringLiteral("éa"), QStringLiteral("ÉB"),
                                                       QStringLiteral("abc")});
    EXPECT_NE(integrity(), QStringLiteral("ok"));
    olderDatabase();
    updateDatabase(connection, {codeCollationStep()}, QStringLiteral("4.1.0.4"));
    EXPECT_EQ(integrity(), QStringLiteral("ok"));
    // After the step, LIKE on the Connection matches ÉA against éa.
    EXPECT_EQ(
        connection.OpenRecordset(QStringLiteral("SELECT Code FROM Item WHERE Code LIKE ?"), {QStringLiteral("ÉA")})
            .field(0)
            .toString(),
        QStringLiteral("éa"));

    // Two codes that are now one cannot be sorted into a unique index: the update stops, saying why.
    insertItemsFoldingAsciiOnly(database->location(), {QStringLiteral("Éclair"), QStringLiteral("éclair")});
    // Éclair and éclair were distinct under the old folding but are equal now, so the unique index
    // cannot be rebuilt.
    olderDatabase();
    try {
        updateDatabase(connection, {codeCollationStep()}, QStringLiteral("4.1.0.4"));
        ADD_FAILURE() << "updated";
    } catch (const Error& e) {
        EXPECT_TRUE(e.message().startsWith(QStringLiteral("Two codes differ only in the case of accented letters")))
            << e.message().toStdString();
        EXPECT_TRUE(e.message().contains(QStringLiteral("Item.Code"))) << e.message().toStdString();
    }
    // The failed update leaves the stored version at 4.1.0.3.
    EXPECT_EQ(connection.OpenRecordset(QStringLiteral("SELECT Version FROM Parameter")).field(0).toString(),
              QStringLiteral("4.1.0.3"));
}

TEST_P(DatabaseUpdater, OlderAdministratorsGetEveryRightOfTheProfileAndOthersKeepTheirs)
{
    updateDatabase(connection());
    // Stores the user's permission mask through ToBin; the mask lambda reads it back through
    // ToDec.
    const auto add = [&](const QString& name, int profile, qint64 mask) {
        connection().ExecuteSql(QStringLiteral("INSERT INTO Users (UserName, Profile, [Permission]) VALUES (?, ?, ?)"),
                                {name, profile, ToBin(mask)});
    };
    // Only a user on the administrator profile is widened to kAdministratorProfileMask. A
    // custom-profile user with the same bits, and a supervisor, keep their masks exactly.
    add(QStringLiteral("admin"), kProfileAdministrator, kAdministratorMask);
    add(QStringLiteral("clerk"), kProfileCustom, kAdministratorMask);  // ticked one by one: left alone
    add(QStringLiteral("super"), kProfileCustom, ToDec(kSupervisorPermission));
    connection().ExecuteSql(QStringLiteral("UPDATE Parameter SET Version = ?"), {QStringLiteral("4.1.0.4")});
    updateDatabase(connection(), {administratorRightsStep()}, QStringLiteral("4.1.0.5"));

    const auto mask = [&](const QString& name) {
        return ToDec(connection()
                         .OpenRecordset(QStringLiteral("SELECT [Permission] FROM Users WHERE UserName = ?"), {name})
                         .field(0)
                         .toString());
    };
    EXPECT_EQ(mask(QStringLiteral("admin")), kAdministratorProfileMask);
    EXPECT_TRUE(IsSupervisorMask(mask(QStringLiteral("admin"))));
    EXPECT_EQ(mask(QStringLiteral("clerk")), kAdministratorMask);
    EXPECT_EQ(mask(QStringLiteral("super")), ToDec(kSupervisorPermission));
}

// Older versions gave every vehicle reminders and a sale date of the day it was entered.
TEST_P(DatabaseUpdater, VehiclesLoseOnlyTheReminderAndSaleDatesThatHoldTheDayTheyWereEntered)
{
    updateDatabase(connection());
    const QDate entered(2024, 3, 5);
    const QDate chosen(2024, 9, 1);
    const QVariant none;
    // Each row holds an item's entry time, whether it is disposed, its two reminders and its
    // vehicle sale date.
    struct Stored {
        const char* code;
        QVariant created;
        bool disposed;
        QVariant reminder1, reminder2, sold;
    };
    // ENTERED has all three dates on the entry day and loses them all. CHOSEN, entered at 23:59,
    // keeps the dates on another day and loses only the reminder on the entry day, so the match is
    // by day with the time ignored. SOLD is disposed and keeps its sale date. UNDATED has no entry
    // time to compare and keeps everything. NODETAILS has no vehicle row yet still loses its
    // reminder.
    const std::vector<Stored> stored{
        {"ENTERED", QDateTime(entered, QTime(10, 15)), false, entered, entered, entered},
        {"CHOSEN", QDateTime(entered, QTime(23, 59)), false, chosen, entered, chosen},
        {"SOLD", QDateTime(entered, QTime(8, 0)), true, none, none, entered},
        {"UNDATED", none, false, entered, entered, entered},
        {"NODETAILS", QDateTime(entered, QTime(9, 0)), false, entered, none, none},
    };
    for (const Stored& s : stored) {
        const QString code = QString::fromLatin1(s.code);
        connection().ExecuteSql(QStringLiteral("INSERT INTO Item (Code, DateCreated, Disposed, UDFReminder1, "
                                               "UDFReminder2) VALUES (?, ?, ?, ?, ?)"),
                                {code, s.created, s.disposed, s.reminder1, s.reminder2});
        // NODETAILS gets no ItemDetailsVehicle row, so the LEFT JOIN below yields a null sale
        // date.
        if (code != QStringLiteral("NODETAILS"))
            connection().ExecuteSql(QStringLiteral("INSERT INTO ItemDetailsVehicle (Code, DateSold) VALUES (?, ?)"),
                                    {code, s.sold});
    }
    connection().ExecuteSql(QStringLiteral("UPDATE Parameter SET Version = ?"), {QStringLiteral("4.1.0.5")});
    const UpdateResult result = updateDatabase(connection(), {vehicleDefaultDatesStep()}, QStringLiteral("4.1.0.6"));
    // A step that ran is reported in changes by its version.
    EXPECT_TRUE(result.changes.contains(QStringLiteral("step 4.1.0.6")));

    // Renders the two reminders and the sale date as ISO dates, or "-" when null, joined by
    // spaces.
    const auto dates = [&](const QString& code) {
        Recordset rs = connection().OpenRecordset(
            QStringLiteral("SELECT I.UDFReminder1, I.UDFReminder2, V.DateSold FROM Item AS I "
                           "LEFT JOIN ItemDetailsVehicle AS V ON V.Code = I.Code WHERE I.Code = ?"),
            {code});
        QStringList shown;
        for (int i = 0; i < 3; ++i)
            shown << (rs.field(i).isNull() ? QStringLiteral("-") : rs.field(i).toDate().toString(Qt::ISODate));
        return shown.join(QLatin1Char(' '));
    };
    EXPECT_EQ(dates(QStringLiteral("ENTERED")), QStringLiteral("- - -"));
    EXPECT_EQ(dates(QStringLiteral("CHOSEN")), QStringLiteral("2024-09-01 - 2024-09-01"));
    EXPECT_EQ(dates(QStringLiteral("SOLD")), QStringLiteral("- - 2024-03-05"));
    EXPECT_EQ(dates(QStringLiteral("UNDATED")), QStringLiteral("2024-03-05 2024-03-05 2024-03-05"));
    EXPECT_EQ(dates(QStringLiteral("NODETAILS")), QStringLiteral("- - -"));
}

TEST_P(DatabaseUpdater, RefusesADatabaseThatIsNotThisSystems)
{
    // A table that is not part of the definition makes the database foreign.
    connection().executeNative(QStringLiteral("CREATE TABLE Invoices (Id integer)"));
    EXPECT_THROW(updateDatabase(connection()), Error);
    // The refused database is left untouched, still holding only that table.
    EXPECT_EQ(lower(connection().tableNames()), QSet<QString>{QStringLiteral("invoices")});

    QString outText, errText;
    QTextStream out(&outText), err(&errText);
    // The command turns the refusal into exit code 1 and a message on err, and that message must
    // not mention a password.
    EXPECT_EQ(runDatabaseUpdate(database().location(), out, err), 1);
    EXPECT_TRUE(errText.contains(QStringLiteral("is not a Ravlon Vehicle Hire database")));
    EXPECT_FALSE(errText.contains(QStringLiteral("password")));
}

TEST_P(DatabaseUpdater, TheUpdaterCommandCreatesThenReportsUpToDate)
{
    QString outText, errText;
    QTextStream out(&outText), err(&errText);
    // Both runs exit with 0. The first creates the database, the second reports it up to date, and
    // both messages collect in outText.
    EXPECT_EQ(runDatabaseUpdate(database().location(), out, err), 0);
    EXPECT_EQ(runDatabaseUpdate(database().location(), out, err), 0);
    // QTextStream buffers its output, so it is flushed before the string is read.
    out.flush();
    EXPECT_TRUE(outText.contains(QStringLiteral("Created a new database")));
    EXPECT_TRUE(outText.contains(QStringLiteral("is up to date")));
    EXPECT_EQ(storedVersion(), updaterVersion());
}

RVH_INSTANTIATE_DATABASE_TEST(DatabaseUpdater);

}  // namespace
}  // namespace rvh
