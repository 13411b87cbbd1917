/*
 * Checks a backup and restore round trip on a file database. It backs up a live database holding
 * one item, deletes the item, refuses the restore confirmation, then accepts it and reopens the
 * database to find the item back.
 */
#include "Context.h"
#include "DataAccess.h"
#include "DatabaseUpdater.h"
#include "QtPrinters.h"
#include "ScriptedInteraction.h"
#include "frmBackUp.h"

#include <gtest/gtest.h>
#include <QLineEdit>
#include <QProgressBar>
#include <QTemporaryDir>

namespace rvh {
namespace {

TEST(frmBackUp, BacksUpThenRestoresAfterTheConfirmation)
{
    QTemporaryDir dir;
    const QString location = dir.filePath(QStringLiteral("live.db"));
    ScriptedInteraction interaction;
    Context context;
    context.setInteraction(&interaction);
    context.openDatabase(location);
    // Brings the new empty file up to the current schema, so that the Item table exists.
    updateDatabase(*context.gConnection);
    context.gConnection->ExecuteSql(QStringLiteral("INSERT INTO Item (Code) VALUES (?)"), {QStringLiteral("V1")});

    frmBackUp backup(context, frmBackUp::Mode::Backup);
    backup.txtFile->setText(dir.filePath(QStringLiteral("b.rvb")));
    backup.start();
    EXPECT_EQ(backup.prgProgress->value(), 100);
    EXPECT_TRUE(interaction.messages().last().startsWith(QStringLiteral("The database was backed up to")));

    context.gConnection->ExecuteSql(QStringLiteral("DELETE FROM Item"));
    frmBackUp restore(context, frmBackUp::Mode::Restore);
    restore.txtFile->setText(dir.filePath(QStringLiteral("b.rvb")));
    // The scripted reply to the restore question. Refusing leaves nothing restored and keeps the
    // connection open.
    interaction.answer(false);
    restore.start();
    EXPECT_FALSE(restore.Restored);
    EXPECT_TRUE(context.gConnection);

    interaction.answer(true);
    restore.start();
    EXPECT_TRUE(restore.Restored);
    EXPECT_EQ(interaction.messages().last(), QStringLiteral("The database was restored."));
    // The location is opened again before the query, so the check reads the file as restored.
    context.openDatabase(location);
    EXPECT_EQ(context.gConnection->OpenRecordset(QStringLiteral("SELECT Code FROM Item")).field(0).toString(),
              QStringLiteral("V1"));
}

}  // namespace
}  // namespace rvh
