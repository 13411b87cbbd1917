#include "Context.h"
#include "DataAccess.h"
#include "DataFolders.h"
#include "ScriptedInteraction.h"
#include "TestDatabase.h"
#include "Users.h"

#include <gtest/gtest.h>
#include <QDir>
#include <QTemporaryDir>

namespace rvh {
namespace {

TEST(DataFolders, LiveAndDemoLiveUnderTheDocumentsFolder)
{
    QTemporaryDir documents;
    ensureDataFolders(documents.path());
    EXPECT_TRUE(QDir(documents.filePath(QStringLiteral("RavlonData/VehicleHire/Live"))).exists());
    EXPECT_TRUE(QDir(documents.filePath(QStringLiteral("RavlonData/VehicleHire/Demo"))).exists());
    EXPECT_TRUE(isLiveDatabase(liveDatabasePath(documents.path())));
    EXPECT_FALSE(isLiveDatabase(demoDatabasePath(documents.path())));
}

// Stands for the layers above: saves one item as whoever is logged in, or fails.
class OneItemDemo : public DemoDataBuilder {
public:
    void Fill(Context& context, const QDate& today) override
    {
        filledBy = context.gUser->UserName;
        filledWith = context.gUser->Permission;
        context.connection().ExecuteSql(QStringLiteral("INSERT INTO Item (Code, DateOfPurchase) VALUES (?, ?)"),
                                        {QStringLiteral("DEMO1"), today});
        if (fail)
            throw Refusal(QStringLiteral("refused"));
    }
    bool fail = false;
    QString filledBy;
    qint64 filledWith = 0;
};

class DemoData : public DatabaseTest {
protected:
    void SetUp() override
    {
        DatabaseTest::SetUp();
        if (IsSkipped() || HasFailure())
            return;
        workstation.openDatabase(database().location());
        workstation.loadCaptionsAndParameters(*workstation.gConnection);
        workstation.gUser->UserName = QStringLiteral("owner");
        workstation.setService<DemoDataBuilder>(builder);
        connection().ExecuteSql(QStringLiteral("INSERT INTO Countries (Country) VALUES (?)"),
                                {QStringLiteral("Namibia")});
        connection().ExecuteSql(QStringLiteral("INSERT INTO Item (Code, Description) VALUES (?, ?)"),
                                {QStringLiteral("OLD"), QStringLiteral("left over")});
    }
    void TearDown() override
    {
        workstation.closeDatabase();
        DatabaseTest::TearDown();
    }
    qint64 count(const QString& table)
    {
        return connection().OpenRecordset(QStringLiteral("SELECT COUNT(*) FROM ") + table).field(0).toLong();
    }
    QString items()
    {
        QStringList codes;
        for (Recordset rs = connection().OpenRecordset(QStringLiteral("SELECT Code FROM Item ORDER BY Code"));
             !rs.eof(); rs.moveNext())
            codes << rs.field(0).toString();
        return codes.join(QLatin1Char(','));
    }

    Context workstation;
    std::shared_ptr<OneItemDemo> builder = std::make_shared<OneItemDemo>();
};

TEST_P(DemoData, RebuildEmptiesSavesTheUsersAndFillsAsTheDemoAdministrator)
{
    RebuildDemoDatabase(workstation, QDate(2025, 6, 10));

    EXPECT_EQ(items(), QStringLiteral("DEMO1"));
    EXPECT_EQ(count(QStringLiteral("Countries")), 1);
    EXPECT_EQ(count(QStringLiteral("Parameter")), 1);
    EXPECT_EQ(count(QStringLiteral("Users")), qint64(demoUsers().size()));
    EXPECT_EQ(builder->filledBy, QStringLiteral("admin"));
    EXPECT_EQ(builder->filledWith, kAdministratorProfileMask);
    // The workstation's own user is back.
    EXPECT_EQ(workstation.gUser->UserName, QStringLiteral("owner"));

    DeleteAllData(connection());
    EXPECT_EQ(count(QStringLiteral("Item")), 0);
    EXPECT_EQ(count(QStringLiteral("Countries")), 1);
}

TEST_P(DemoData, AFailedOrMissingFillChangesNothing)
{
    builder->fail = true;
    EXPECT_THROW(RebuildDemoDatabase(workstation, QDate(2025, 1, 1)), Refusal);
    EXPECT_EQ(items(), QStringLiteral("OLD"));
    EXPECT_EQ(count(QStringLiteral("Users")), 0);
    EXPECT_EQ(workstation.gUser->UserName, QStringLiteral("owner"));

    workstation.setService<DemoDataBuilder>(nullptr);
    try {
        RebuildDemoDatabase(workstation, QDate(2025, 1, 1));
        FAIL() << "no error";
    } catch (const Error& e) {
        EXPECT_EQ(e.message(), demoDataMissingText());
    }
    EXPECT_EQ(items(), QStringLiteral("OLD"));
}

RVH_INSTANTIATE_DATABASE_TEST(DemoData);

}  // namespace
}  // namespace rvh

namespace rvh {
namespace {

class StartOverTest : public DemoData {
protected:
    // A workstation whose user may delete all data.
    Context& starter()
    {
        workstation.gUser->Permission = kSelectDatabase;
        return workstation;
    }
};

TEST_P(StartOverTest, LiveDataNeedsTwoConfirmationsAndTheDemoOne)
{
    const QDate today(2025, 6, 10);
    // The shared server database and any other file count as live data.
    const QString live = database().location();

    ScriptedInteraction no;
    no.answer(true);
    no.answer(false);
    EXPECT_FALSE(StartOver(starter(), no, live, today));
    EXPECT_EQ(no.messages().last(), QStringLiteral("Are you sure you wish to start over? This Is your LIVE DATA!"));
    EXPECT_EQ(items(), QStringLiteral("OLD"));

    ScriptedInteraction yes;
    yes.answer(true);
    yes.answer(true);
    EXPECT_TRUE(StartOver(starter(), yes, live, today));
    EXPECT_EQ(items(), QString());
    EXPECT_EQ(connection().OpenRecordset(QStringLiteral("SELECT COUNT(*) FROM Countries")).field(0).toLong(), 1);

    ScriptedInteraction demo;
    demo.answer(true);
    EXPECT_TRUE(
        StartOver(starter(), demo, QStringLiteral("/home/x/RavlonData/VehicleHire/Demo/RavlonVDemo.db"), today));
    EXPECT_EQ(demo.log().size(), 1);
    EXPECT_EQ(items(), QStringLiteral("DEMO1"));
}

RVH_INSTANTIATE_DATABASE_TEST(StartOverTest);

}  // namespace
}  // namespace rvh
