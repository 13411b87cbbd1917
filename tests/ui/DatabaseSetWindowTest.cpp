/*
 * Tests for two database-set windows, driven through their widgets, with a ScriptedInteraction
 * that records each message shown and supplies the scripted yes/no answers. The setup-window test
 * refuses a save until every field is filled and refuses a delete until a row is selected. After a
 * confirmed select, it checks the values written to WorkstationSettings, which are backed by a
 * registry file in a temporary directory. The selection-list test checks that sets with a
 * different trust/business pair from those already checked are refused, and that OK returns the
 * names of the checked sets.
 */
#include "QtPrinters.h"
#include "RegEdit.h"
#include "ScriptedInteraction.h"
#include "WorkstationSettings.h"
#include "frmSelectDatabaseSets.h"
#include "frmSetupDatabaseSet.h"

#include <gtest/gtest.h>
#include <QComboBox>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QTest>

namespace rvh {
namespace {

TEST(frmSetupDatabaseSet, SavesRefusesAndSelectsASet)
{
    // The temporary directory holds both the registry file and the database path, so each run
    // starts with no stored sets or settings.
    QTemporaryDir dir;
    clsRegEdit registry(dir.filePath(QStringLiteral("config")));
    WorkstationSettings settings(registry);
    ScriptedInteraction interaction;
    frmSetupDatabaseSet window(dir.path(), settings, interaction, false);
    EXPECT_EQ(window.windowTitle(), QStringLiteral("Setup Database Set"));

    QTest::mouseClick(window.btnNew, Qt::LeftButton);
    window.txtDescription->setText(QStringLiteral("Head Office"));
    // Only the description is filled at this point, so this save is the first refusal, and its
    // message is the first one logged.
    QTest::mouseClick(window.btnSave, Qt::LeftButton);
    EXPECT_EQ(interaction.messages().value(0), QStringLiteral("All fields must be populated."));

    window.txtDatabase->setText(dir.filePath(QStringLiteral("head.db")));
    window.txtPastelTrust->setText(QStringLiteral("T"));
    window.txtPastelBusiness->setText(QStringLiteral("B"));
    QTest::mouseClick(window.btnSave, Qt::LeftButton);
    // All four fields are now filled, so the save adds exactly one row to the grid.
    ASSERT_EQ(window.grdSets->rowCount(), 1);

    // No row is selected yet, so the delete is refused with a message instead of removing the row.
    QTest::mouseClick(window.btnDelete, Qt::LeftButton);
    EXPECT_EQ(interaction.messages().last(), QStringLiteral("Select a Database Set to Delete."));

    window.grdSets->selectRow(0);
    window.cboInterface->setCurrentIndex(window.cboInterface->findData(QStringLiteral("Pastel")));
    window.cboPackageVersion->setCurrentIndex(window.cboPackageVersion->findText(QStringLiteral("14")));
    // The scripted yes answers the confirmation that btnSelect raises; the expected message names
    // the chosen set by its description.
    interaction.answer(true);
    QTest::mouseClick(window.btnSelect, Qt::LeftButton);
    EXPECT_EQ(interaction.messages().last(), QStringLiteral("Select Database Set: 'Head Office'"));
    EXPECT_TRUE(window.DatabaseSetChosen);
    // Selecting writes the set's database path, its trust value as PastelPath, the chosen
    // interface and, under the key PastelVersion, the package version.
    EXPECT_EQ(settings.Path(), dir.filePath(QStringLiteral("head.db")));
    EXPECT_EQ(settings.PastelPath(), QStringLiteral("T"));
    EXPECT_EQ(settings.ThirdPartyInterface(), QStringLiteral("Pastel"));
    EXPECT_EQ(settings.Read(QStringLiteral("PastelVersion")), QStringLiteral("14"));
}

TEST(frmSelectDatabaseSets, OnlySetsOfOneAccountingCompanyGoTogether)
{
    QTemporaryDir dir;
    collDatabaseSets sets(dir.path());
    sets.Add({QStringLiteral("A"), dir.filePath(QStringLiteral("a.db")), QStringLiteral("T1"), QStringLiteral("B1")});
    sets.Add({QStringLiteral("B"), dir.filePath(QStringLiteral("b.db")), QStringLiteral("T1"), QStringLiteral("B1")});
    sets.Add({QStringLiteral("C"), dir.filePath(QStringLiteral("c.db")), QStringLiteral("T2"), QStringLiteral("B2")});
    ScriptedInteraction interaction;
    frmSelectDatabaseSets window(sets, interaction);
    // A and B share T1/B1 while C has T2/B2, so once A and B are checked, checking C is undone and
    // exactly one warning is logged.
    window.lstSets->item(0)->setCheckState(Qt::Checked);
    window.lstSets->item(1)->setCheckState(Qt::Checked);
    window.lstSets->item(2)->setCheckState(Qt::Checked);
    EXPECT_EQ(window.lstSets->item(2)->checkState(), Qt::Unchecked);
    ASSERT_EQ(interaction.log().size(), 1);
    EXPECT_EQ(interaction.log()[0].title, QStringLiteral("Can't Select Dataset"));
    QTest::mouseClick(window.btnOK, Qt::LeftButton);
    EXPECT_FALSE(window.Cancel);
    // Only the sets that are still checked are returned, in list order.
    EXPECT_EQ(window.DBSetNames, (QStringList{QStringLiteral("A"), QStringLiteral("B")}));
}

}  // namespace
}  // namespace rvh
