/*
 * Drives the vehicle editor, the vehicle list and the branch editor through their widgets against
 * a database, then reads the rows back with the fleet classes to check what was saved. Each test
 * seeds its tables with raw SQL or the fleet classes, fills fields by setting text, picking combo
 * data or typing keys, and clicks the save button. The scripted interaction records every message
 * box, so an empty log means nothing was refused, and each expected refusal is checked by its
 * position in the log. Branches are found by their colour, and the item editor's branch combo
 * carries that colour as its data.
 */
#include "FleetTestSupport.h"
#include "IniFiler.h"
#include "ctlFilteredList.h"
#include "ctlNumericEdit.h"
#include "fleet/Branch.h"
#include "fleet/Item.h"
#include "frmAddBranch.h"
#include "frmAddItem.h"
#include "frmItemSetup.h"

#include <gtest/gtest.h>
#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QHeaderView>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <QTemporaryDir>
#include <QTest>

namespace rvh {
namespace {

// Branch colour shared by the tests; the item editor's branch combo holds it as item data, and a
// saved item's Branch equals it.
constexpr int kBlue = 0xFF0000;

class FleetWindows : public FleetTest {
protected:
    // Selects by item data rather than by text, so tests name categories by code and branches by
    // colour; a missing entry fails with the searched value in the message.
    void select(QComboBox* combo, const QVariant& data)
    {
        const int index = combo->findData(data);
        ASSERT_GE(index, 0) << data.toString().toStdString();
        combo->setCurrentIndex(index);
    }
    // Saves a branch with only city and colour set and returns it, so that the item editor can
    // offer it in its branch combo.
    clsBranch storedBranch(const QString& city, int colour)
    {
        clsBranch branch(*context);
        branch.City = city;
        branch.Colour = colour;
        branch.Save();
        return branch;
    }
};

TEST_P(FleetWindows, TheItemEditorSavesANewVehicleWithItsDetails)
{
    db().ExecuteSql(QStringLiteral("INSERT INTO Categories (CategoryName, Description) VALUES ('SEDAN', 'Sedans')"));
    storedBranch(QStringLiteral("Durban"), kBlue);

    frmAddItem window(*context);
    // A new item starts with the empty-branch choice first, and its prices are shown with two
    // decimals.
    EXPECT_EQ(window.cboBranch->itemText(0), QStringLiteral("No Branch"));
    EXPECT_EQ(window.txtPrice[1]->text(), QStringLiteral("0.00"));
    window.txtCode->setText(QStringLiteral("CAR1"));
    window.txtDescription->setText(QStringLiteral("Corolla"));
    select(window.cboCategory, QStringLiteral("SEDAN"));
    // The branch is chosen by its colour, since the combo's data holds colours.
    select(window.cboBranch, kBlue);
    window.txtPrice[0]->setText(QStringLiteral("450.5"));
    window.txtCurrentKM->setText(QStringLiteral("12000"));
    QTest::mouseClick(window.cmdSave, Qt::LeftButton);

    // Any message box would mean the save was refused; the joined messages explain a failure.
    EXPECT_TRUE(interaction.log().isEmpty()) << interaction.messages().join(QLatin1Char('|')).toStdString();
    EXPECT_EQ(window.result(), QDialog::Accepted);
    clsItem saved(*context);
    saved.LoadFromId(QStringLiteral("CAR1"));
    EXPECT_EQ(saved.Description, QStringLiteral("Corolla"));
    EXPECT_EQ(saved.Category, QStringLiteral("SEDAN"));
    EXPECT_EQ(saved.Branch, kBlue);
    EXPECT_EQ(saved.Price(0), *Money::parse(QStringLiteral("450.5")));
    EXPECT_EQ(saved.Details().CurrentKM, 12000);
    // After a save the details record exists, so it no longer reports itself as new.
    EXPECT_FALSE(saved.Details().IsNew());

    // Turned on before the second editor is built, so the reopened editor formats the stored 450.5
    // as 450.5000 rather than as typed.
    context->gParameters->Use4Decimals = true;
    // Passing a code opens the editor on that existing item, which makes the code field read-only.
    frmAddItem edit(*context, QStringLiteral("CAR1"));
    EXPECT_TRUE(edit.txtCode->isReadOnly());
    EXPECT_EQ(edit.txtPrice[0]->text(), QStringLiteral("450.5000"));
    EXPECT_EQ(edit.cboBranch->currentData().toInt(), kBlue);
}

TEST_P(FleetWindows, ANewVehicleTakesItsCategorysPriceAYearAndNoSaleDate)
{
    db().ExecuteSql(QStringLiteral("INSERT INTO Categories (CategoryName, RentalPrice) VALUES ('SEDAN', 590)"));
    db().ExecuteSql(QStringLiteral("INSERT INTO Categories (CategoryName, RentalPrice) VALUES ('SUV', 890)"));

    frmAddItem window(*context);
    // The sale date field of a new item displays nothing.
    window.show();
    EXPECT_EQ(window.dtpDateSold->text().trimmed(), QString());
    // Picking a category copies its rental price into the first price field with two decimals: SUV
    // gives 890.00, then SEDAN replaces it with 590.00 because no price was typed.
    select(window.cboCategory, QStringLiteral("SUV"));
    EXPECT_EQ(window.txtPrice[0]->text(), QStringLiteral("890.00"));
    select(window.cboCategory, QStringLiteral("SEDAN"));
    EXPECT_EQ(window.txtPrice[0]->text(), QStringLiteral("590.00"));

    // Only digits go into the year, four at most; a date takes typed digits.
    QTest::keyClicks(window.txtYear, QStringLiteral("20a245"));
    // From "20a245" the letter is dropped and the fifth digit is cut off, leaving 2024.
    EXPECT_EQ(window.txtYear->text(), QStringLiteral("2024"));
    // The license date sits on another tab page; making that page current and focusing the editor
    // lets the typed keys reach it.
    window.tabItem->setCurrentWidget(window.dtpLicense->parentWidget());
    window.dtpLicense->setFocus();
    window.dtpLicense->setCurrentSection(QDateTimeEdit::DaySection);  // the cursor in the day, as a click leaves it
    // With the cursor in the day section, 28, then 02, then 2026 fill day, month and year in turn.
    QTest::keyClicks(window.dtpLicense, QStringLiteral("28022026"));
    EXPECT_EQ(window.dtpLicense->date(), QDate(2026, 2, 28));

    window.txtCode->setText(QStringLiteral("CAR9"));
    QTest::mouseClick(window.cmdSave, Qt::LeftButton);
    EXPECT_TRUE(interaction.log().isEmpty()) << interaction.messages().join(QLatin1Char('|')).toStdString();
    clsItem saved(*context);
    saved.LoadFromId(QStringLiteral("CAR9"));
    // The saved price is SEDAN's 590, the last category picked.
    EXPECT_EQ(saved.Price(0), *Money::parse(QStringLiteral("590")));
    EXPECT_EQ(saved.Year, QStringLiteral("2024"));
    EXPECT_EQ(saved.Details().License, QDate(2026, 2, 28));
    EXPECT_FALSE(saved.Details().DateSold.isValid());

    // A price the user typed stays when the category changes; the sale date shows when there is one.
    saved.Details().DateSold = QDate(2026, 1, 31);
    // Saving with an empty code writes the loaded item back under CAR9, as the reopened editor
    // shows.
    saved.Save(QString());
    frmAddItem edit(*context, QStringLiteral("CAR9"));
    EXPECT_EQ(edit.dtpDateSold->date(), QDate(2026, 1, 31));
    frmAddItem another(*context);
    // After a typed price, picking SUV keeps 700, reformatted to 700.00, instead of putting in
    // SUV's 890.00.
    another.txtPrice[0]->setText(QStringLiteral("700"));
    select(another.cboCategory, QStringLiteral("SUV"));
    EXPECT_EQ(another.txtPrice[0]->text(), QStringLiteral("700.00"));
}

TEST_P(FleetWindows, TheItemEditorRefusesTextInANumberATakenCodeAndSubhireWithHirePurchase)
{
    clsItem existing(*context);
    // An item already stored as CAR1, so the editor's code will clash with it.
    existing.Save(QStringLiteral("CAR1"));

    frmAddItem window(*context);
    window.show();  // a hidden dialog ignores its default button
    window.chkSubhireItem->setChecked(true);
    // Hire purchase is refused while sub-hire is ticked: the box is unticked again and one message
    // says why.
    window.chkHirePurchase->setChecked(true);
    EXPECT_FALSE(window.chkHirePurchase->isChecked());
    ASSERT_EQ(interaction.log().size(), 1);
    EXPECT_EQ(interaction.log()[0].message, QStringLiteral("Sub-hired Items can not be Hire Purchase aswell."));

    // Lower case still clashes: the code check treats car1 as the same code as the stored CAR1.
    window.txtCode->setText(QStringLiteral("car1"));
    window.txtPrice[2]->setText(QStringLiteral("12x"));
    // Enter in the field refuses the text there and saves nothing.
    QTest::keyClick(window.txtPrice[2], Qt::Key_Return);
    // Only the numeric refusal is logged, so the Enter key did not go on to save, and the field is
    // reset to 0.00.
    ASSERT_EQ(interaction.log().size(), 2);
    EXPECT_EQ(interaction.log()[1].message, QStringLiteral("Value entered must be numeric"));
    EXPECT_EQ(interaction.log()[1].title, QStringLiteral("Invalid Value"));
    EXPECT_EQ(window.txtPrice[2]->text(), QStringLiteral("0.00"));

    QTest::mouseClick(window.cmdSave, Qt::LeftButton);
    ASSERT_EQ(interaction.log().size(), 3);
    EXPECT_EQ(interaction.log()[2].message,
              QStringLiteral("The specified code is already in use.\nCode must be unique."));
    EXPECT_EQ(interaction.log()[2].title, QStringLiteral("Vehicle Code Must Be Unique"));
    EXPECT_NE(window.result(), QDialog::Accepted);
    // The refused save leaves only the item stored beforehand.
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM Item")), 1);
}

TEST_P(FleetWindows, TheItemListSearchesAndHidesDisposedItemsUnlessAsked)
{
    // Only VAN1 holds "van" in its code and description; CAR2 is the one disposed item.
    for (const char* code : {"VAN1", "CAR1", "CAR2"}) {
        clsItem item(*context);
        item.Description = QString::fromLatin1(code).startsWith(QLatin1String("VAN")) ? QStringLiteral("Panel van")
                                                                                      : QStringLiteral("Sedan");
        item.Disposed = QLatin1String(code) == QLatin1String("CAR2");
        item.Save(QString::fromLatin1(code));
    }
    frmItemSetup window(*context);
    // Disposed CAR2 is hidden by default, leaving two rows.
    EXPECT_EQ(window.lstItems->visibleRows(), 2);
    window.lstItems->txtSearch->setText(QStringLiteral("VAN"));
    EXPECT_EQ(window.lstItems->visibleRows(), 1);
    window.lstItems->txtSearch->clear();
    // Showing disposed items brings CAR2 back, and it can then be selected by its key.
    window.chkShowDisposed->setChecked(true);
    EXPECT_EQ(window.lstItems->visibleRows(), 3);
    EXPECT_TRUE(window.lstItems->selectKey(QStringLiteral("CAR2")));
}

// The column the clerk sorted the vehicles by is kept for this workstation and taken again.
TEST_P(FleetWindows, TheItemListKeepsItsSortColumnInTheWorkstationFile)
{
    // Code and description sort in opposite orders, so the first row shows which column the list
    // is sorted by: AAA1 by code, BBB1 (Alpha) by description.
    for (const auto& [code, description] : {std::pair{"AAA1", "Zebra"}, std::pair{"BBB1", "Alpha"}}) {
        clsItem item(*context);
        item.Description = QString::fromLatin1(description);
        item.Save(QString::fromLatin1(code));
    }
    QTemporaryDir folder;
    const QString file = folder.filePath(QStringLiteral("Ravlon Vehicle Hire.ini"));
    // Points the workstation settings at a file in the temporary folder, so the sort column is
    // read from and written to a fresh file.
    context->setService<clsINIFiler>(std::make_shared<clsINIFiler>(file));
    const auto firstCode = [](const frmItemSetup& window) {
        return window.lstItems->lvwList->model()->index(0, 0).data().toString();
    };
    {
        frmItemSetup window(*context);
        EXPECT_EQ(firstCode(window), QStringLiteral("AAA1")) << "by code at first";
        // Column 1 is the description column, as sorting on it puts Alpha's BBB1 first.
        window.lstItems->lvwList->sortByColumn(1, Qt::AscendingOrder);
        EXPECT_EQ(firstCode(window), QStringLiteral("BBB1"));
    }
    // Read after the window is destroyed at the end of the block, through a new filer on the same
    // file, so the column has been written there by then, under section SearchItems, key
    // OrderByField.
    EXPECT_EQ(clsINIFiler(file).ReadValue(QStringLiteral("SearchItems"), QStringLiteral("OrderByField")),
              QStringLiteral("1"));
    // A new window restores both the header's sort indicator and the order of the rows.
    frmItemSetup again(*context);
    EXPECT_EQ(again.lstItems->lvwList->horizontalHeader()->sortIndicatorSection(), 1);
    EXPECT_EQ(firstCode(again), QStringLiteral("BBB1"));
}

TEST_P(FleetWindows, TheBranchEditorSavesANewBranchWithItsColour)
{
    // One listed country whose stored spelling differs in case from what is typed below.
    db().ExecuteSql(QStringLiteral("INSERT INTO Countries (Country) VALUES ('South Africa')"));
    frmAddBranch window(*context);
    window.txtCity->setText(QStringLiteral("Durban"));
    // The country is typed: any case finds the listed name.
    window.cboCountry->lineEdit()->clear();
    QTest::keyClicks(window.cboCountry->lineEdit(), QStringLiteral("south africa"));
    // The colour is set through the window's method, not through a widget.
    window.setColour(kBlue);
    window.txtTel->setText(QStringLiteral("031 555 0100"));
    QTest::mouseClick(window.cmdSave, Qt::LeftButton);

    EXPECT_TRUE(interaction.log().isEmpty()) << interaction.messages().join(QLatin1Char('|')).toStdString();
    EXPECT_EQ(window.result(), QDialog::Accepted);
    clsBranch saved(*context);
    ASSERT_TRUE(saved.LoadFromColour(kBlue));
    // The description joins the city with the country as listed, not as typed.
    EXPECT_EQ(saved.Description(), QStringLiteral("Durban, South Africa"));
    EXPECT_EQ(saved.Tel, QStringLiteral("031 555 0100"));
    // The window's branch carries the ID the save gave it.
    EXPECT_EQ(saved.ID, window.branch().ID);
}

TEST_P(FleetWindows, TheBranchEditorRefusesAColourReservedForItemsInTransit)
{
    frmAddBranch window(*context);
    window.txtCity->setText(QStringLiteral("Durban"));
    // 0xC0C0C0 is a colour the editor refuses, with its own title and message.
    window.setColour(0xC0C0C0);
    QTest::mouseClick(window.cmdSave, Qt::LeftButton);

    ASSERT_EQ(interaction.log().size(), 1);
    EXPECT_EQ(interaction.log()[0].message, QStringLiteral("This colour is reserved for items that are in transit."));
    EXPECT_EQ(interaction.log()[0].title, QStringLiteral("Reserved Colour"));
    EXPECT_NE(window.result(), QDialog::Accepted);
    // Nothing reaches the Branch table.
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM Branch")), 0);
}

// Instantiates every FleetWindows test over the parameter set the macro supplies.
RVH_INSTANTIATE_DATABASE_TEST(FleetWindows);

}  // namespace
}  // namespace rvh
