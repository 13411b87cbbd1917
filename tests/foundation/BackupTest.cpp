/*
 * Tests BackupDatabase and RestoreDatabase round trips on a test database. Backup files go in a
 * temporary folder that belongs to the fixture. The connection is closed before each restore, and
 * a new Connection on the same location reads the result back.
 */
#include "Backup.h"
#include "DataAccess.h"
#include "TestDatabase.h"

#include <gtest/gtest.h>
#include <QFile>
#include <QTemporaryDir>

namespace rvh {
namespace {

class Backup : public DatabaseTest {
protected:
    // Reads item codes in code order from whichever connection is given, so the same check works
    // before and after a restore.
    QStringList itemCodes(Connection& c)
    {
        QStringList codes;
        for (Recordset rs = c.OpenRecordset(QStringLiteral("SELECT Code FROM Item ORDER BY Code")); !rs.eof();
             rs.moveNext())
            codes << rs.field(0).toString();
        return codes;
    }
    void addItem(const QString& code)
    {
        connection().ExecuteSql(QStringLiteral("INSERT INTO Item (Code, Description) VALUES (?, ?)"), {code, code});
    }
    // The folder and the backups written into it are removed when the fixture is destroyed.
    QTemporaryDir dir;
};

TEST_P(Backup, RestoreBringsBackTheDataOfTheBackup)
{
    addItem(QStringLiteral("A1"));
    const QString file = dir.filePath(QStringLiteral("backup.rvb"));
    QList<int> reported;
    // Progress values are collected; they must never decrease and must end at 100.
    BackupDatabase(connection(), file, [&](int p) { reported << p; });
    ASSERT_TRUE(QFile::exists(file));
    EXPECT_EQ(reported.last(), 100);
    EXPECT_TRUE(std::is_sorted(reported.begin(), reported.end()));

    connection().ExecuteSql(QStringLiteral("DELETE FROM Item"));
    addItem(QStringLiteral("B2"));
    // Restore works on the database location rather than the open connection, so the connection is
    // closed first.
    connection().close();
    RestoreDatabase(database().location(), file);

    Connection reopened(database().location());
    reopened.open();
    // The restore brings back A1 and drops B2, which was added after the backup.
    EXPECT_EQ(itemCodes(reopened), QStringList{QStringLiteral("A1")});
}

TEST_P(Backup, AFailedBackupOrABadRestoreLeavesTheDatabaseAlone)
{
    addItem(QStringLiteral("KEEP"));
    // A target in a folder that does not exist makes BackupDatabase throw, and the data stays as
    // it was.
    EXPECT_THROW(BackupDatabase(connection(), dir.filePath(QStringLiteral("no/such/folder/b.rvb"))), Error);
    EXPECT_EQ(itemCodes(connection()), QStringList{QStringLiteral("KEEP")});

    const QString bad = dir.filePath(QStringLiteral("bad.rvb"));
    QFile f(bad);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("this is no backup");
    f.close();
    connection().close();
    // A file that is not a backup makes RestoreDatabase throw, and the reopened database still
    // holds KEEP.
    EXPECT_THROW(RestoreDatabase(database().location(), bad), Error);
    Connection reopened(database().location());
    reopened.open();
    EXPECT_EQ(itemCodes(reopened), QStringList{QStringLiteral("KEEP")});
}

RVH_INSTANTIATE_DATABASE_TEST(Backup);

}  // namespace
}  // namespace rvh
