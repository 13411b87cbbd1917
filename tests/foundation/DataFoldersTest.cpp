#include "DataAccess.h"
#include "DataFolders.h"
#include "ScriptedInteraction.h"
#include "TestDatabase.h"

#include <gtest/gtest.h>
#include <QDir>
#include <QTemporaryDir>

namespace rvh {
namespace {

const QString kDemoFile = QStringLiteral(RVH_SOURCE_DIR "/resources/demo/demo.sql");

TEST(DataFolders, LiveAndDemoLiveUnderTheDocumentsFolder)
{
    QTemporaryDir documents;
    ensureDataFolders(documents.path());
    EXPECT_TRUE(QDir(documents.filePath(QStringLiteral("RavlonData/VehicleHire/Live"))).exists());
    EXPECT_TRUE(QDir(documents.filePath(QStringLiteral("RavlonData/VehicleHire/Demo"))).exists());
    EXPECT_TRUE(isLiveDatabase(liveDatabasePath(documents.path())));
    EXPECT_FALSE(isLiveDatabase(demoDatabasePath(documents.path())));
}

class DemoData : public DatabaseTest {
protected:
    qint64 count(const QString& table)
    {
        return connection().OpenRecordset(QStringLiteral("SELECT COUNT(*) FROM ") + table).field(0).toLong();
    }
};

TEST_P(DemoData, RebuildFillsTheDemoAndKeepsTheKeptTables)
{
    connection().ExecuteSql(QStringLiteral("INSERT INTO Countries (Country) VALUES (?)"), {QStringLiteral("Namibia")});
    connection().ExecuteSql(QStringLiteral("INSERT INTO Item (Code, Description) VALUES (?, ?)"),
                            {QStringLiteral("OLD"), QStringLiteral("left over")});
    const QDate today(2025, 6, 10);
    RebuildDemoDatabase(connection(), kDemoFile, today);

    EXPECT_EQ(count(QStringLiteral("Item")), 7);
    EXPECT_EQ(count(QStringLiteral("Countries")), 1);
    EXPECT_EQ(count(QStringLiteral("Parameter")), 1);
    Recordset rs = connection().OpenRecordset(
        QStringLiteral("SELECT DepartureDate, ArrivalDate, ClientDescription FROM Bookings WHERE BookingNumber = ?"),
        {3});
    EXPECT_EQ(rs[QStringLiteral("DepartureDate")].toDate(), today.addDays(5));
    EXPECT_EQ(rs[QStringLiteral("ArrivalDate")].toDate(), today.addDays(12));
    EXPECT_EQ(rs[QStringLiteral("ClientDescription")].toString(), QStringLiteral("O'Brien Family"));

    DeleteAllData(connection());
    EXPECT_EQ(count(QStringLiteral("Item")), 0);
    EXPECT_EQ(count(QStringLiteral("Bookings")), 0);
    EXPECT_EQ(count(QStringLiteral("Countries")), 1);
    EXPECT_EQ(connection().OpenRecordset(QStringLiteral("SELECT CompanyName FROM Parameter")).field(0).toString(),
              QStringLiteral("Ravlon Demonstration Hire"));
}

TEST_P(DemoData, AMissingStatementsFileChangesNothing)
{
    connection().ExecuteSql(QStringLiteral("INSERT INTO Item (Code) VALUES (?)"), {QStringLiteral("KEEP")});
    try {
        RebuildDemoDatabase(connection(), QStringLiteral("/nonexistent/demo.sql"), QDate(2025, 1, 1));
        FAIL() << "no error";
    } catch (const Error& e) {
        EXPECT_TRUE(
            e.message().startsWith(QStringLiteral("The files required to rebuild the demo database cannot be found.")));
    }
    EXPECT_EQ(count(QStringLiteral("Item")), 1);
}

RVH_INSTANTIATE_DATABASE_TEST(DemoData);

}  // namespace
}  // namespace rvh

namespace rvh {
namespace {

class StartOverTest : public DatabaseTest {};

TEST_P(StartOverTest, LiveDataNeedsTwoConfirmationsAndTheDemoOne)
{
    auto items = [&] {
        return connection().OpenRecordset(QStringLiteral("SELECT COUNT(*) FROM Item")).field(0).toLong();
    };
    connection().ExecuteSql(QStringLiteral("INSERT INTO Item (Code) VALUES (?)"), {QStringLiteral("LIVE1")});
    connection().ExecuteSql(QStringLiteral("INSERT INTO Countries (Country) VALUES (?)"), {QStringLiteral("Kenya")});
    const QDate today(2025, 6, 10);
    // The shared server database and any other file count as live data.
    const QString live = database().location();

    ScriptedInteraction no;
    no.answer(true);
    no.answer(false);
    EXPECT_FALSE(StartOver(connection(), no, live, kDemoFile, today));
    EXPECT_EQ(no.messages().last(), QStringLiteral("Are you sure you wish to start over? This Is your LIVE DATA!"));
    EXPECT_EQ(items(), 1);

    ScriptedInteraction yes;
    yes.answer(true);
    yes.answer(true);
    EXPECT_TRUE(StartOver(connection(), yes, live, kDemoFile, today));
    EXPECT_EQ(items(), 0);
    EXPECT_EQ(connection().OpenRecordset(QStringLiteral("SELECT COUNT(*) FROM Countries")).field(0).toLong(), 1);

    ScriptedInteraction demo;
    demo.answer(true);
    EXPECT_TRUE(StartOver(connection(), demo, QStringLiteral("/home/x/RavlonData/VehicleHire/Demo/RavlonVDemo.db"),
                          kDemoFile, today));
    EXPECT_EQ(demo.log().size(), 1);
    EXPECT_EQ(items(), 7);
}

RVH_INSTANTIATE_DATABASE_TEST(StartOverTest);

}  // namespace
}  // namespace rvh
