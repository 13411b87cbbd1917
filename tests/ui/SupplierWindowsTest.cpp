/*
 * Drives the supplier editor, the supplier price list and the best-supplier chooser against a
 * store that SetUp seeds with suppliers SUP001 and SUP002 and with categories GROUP A at 500 and
 * GROUP B at 800. Each test builds a window on the fixture's context, shows it, sets its widgets
 * directly and clicks its buttons. It then checks the saved records, the grid texts and the
 * messages recorded by the interaction stub. Yes/no answers are queued on that stub before the
 * click that asks for them, and are used in queue order.
 */
#include "LedgerStoreTestSupport.h"
#include "fleet/Supplier.h"
#include "frmAddSupplier.h"
#include "frmSelectBestSuppPrice.h"
#include "frmSetupSupplierPrices.h"

#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QTest>

namespace rvh {
namespace {

class SupplierWindows : public LedgerStoreTest {
protected:
    void SetUp() override
    {
        LedgerStoreTest::SetUp();
        // The base SetUp may skip the test or fail, and seeding a store that was never set up
        // would only add unrelated failures.
        if (IsSkipped() || HasFatalFailure())
            return;
        for (const char* code : {"SUP001", "SUP002"}) {
            clsSupplier s(context);
            // Save returns an empty string on success, so a failing assertion prints the error
            // text it returned.
            ASSERT_EQ(s.Save(QString::fromLatin1(code)), QString());
        }
        // These rental prices become the price list's rate per day, so GROUP A shows as 500.00
        // below.
        db().ExecuteSql(QStringLiteral("INSERT INTO Categories (CategoryName, RentalPrice) VALUES ('GROUP A', 500)"));
        db().ExecuteSql(QStringLiteral("INSERT INTO Categories (CategoryName, RentalPrice) VALUES ('GROUP B', 800)"));
    }
};

TEST_P(SupplierWindows, TheEditorSavesTheSupplierWithItsDetails)
{
    frmAddSupplier window(context);
    window.show();
    window.txtCode->setText(QStringLiteral("SUP003"));
    window.txtDescription->setText(QStringLiteral("Trucks for Hire"));
    window.txtLinkedCust->setText(QStringLiteral("SMI001"));
    QTest::mouseClick(window.btnSave, Qt::LeftButton);
    EXPECT_EQ(window.result(), QDialog::Accepted);
    clsSupplier saved(context);
    ASSERT_TRUE(saved.LoadFromId(QStringLiteral("SUP003")));
    EXPECT_EQ(saved.Description, QStringLiteral("Trucks for Hire"));
    EXPECT_EQ(saved.Details.LinkedCust, QStringLiteral("SMI001"));
}

TEST_P(SupplierWindows, ThePriceListRefusesASecondRowAndMarksALossInRed)
{
    frmSetupSupplierPrices window(context, QStringLiteral("SUP001"));
    window.show();
    window.cboCategory->setCurrentText(QStringLiteral("GROUP A"));
    // The first Add makes a row for GROUP A; the second Add of the same category must be refused
    // with a message and leave one row.
    QTest::mouseClick(window.btnAdd, Qt::LeftButton);
    ASSERT_EQ(window.grdPrices->rowCount(), 1);
    EXPECT_EQ(window.grdPrices->item(0, frmSetupSupplierPrices::ColRatePerDay)->text(), QStringLiteral("500.00"));
    QTest::mouseClick(window.btnAdd, Qt::LeftButton);
    EXPECT_EQ(window.grdPrices->rowCount(), 1);
    EXPECT_EQ(
        interaction.messages(),
        QStringList(QStringLiteral("The Category for this supplier already set up. Choose a different category.")));

    // Changing the supplier cost recalculates the profit as rate per day minus cost: 500 - 520 =
    // -20.00, shown in red, then 500 - 450 = 50.00, not red.
    window.grdPrices->item(0, frmSetupSupplierPrices::ColSuppCost)->setText(QStringLiteral("520"));
    QTableWidgetItem* profit = window.grdPrices->item(0, frmSetupSupplierPrices::ColProfit);
    EXPECT_EQ(profit->text(), QStringLiteral("-20.00"));
    EXPECT_EQ(profit->foreground().color(), QColor(Qt::red));
    window.grdPrices->item(0, frmSetupSupplierPrices::ColSuppCost)->setText(QStringLiteral("450"));
    EXPECT_EQ(profit->text(), QStringLiteral("50.00"));
    EXPECT_NE(profit->foreground().color(), QColor(Qt::red));

    // The queued "no" is used by the first Close, which leaves the window open; after Save the
    // second Close shuts it, and allAnswersUsed confirms the answer was used.
    interaction.answer(false);
    QTest::mouseClick(window.btnClose, Qt::LeftButton);
    EXPECT_TRUE(window.isVisible());
    QTest::mouseClick(window.btnSave, Qt::LeftButton);
    EXPECT_EQ(interaction.log().last().message, QStringLiteral("Prices saved successfully."));
    QTest::mouseClick(window.btnClose, Qt::LeftButton);
    EXPECT_FALSE(window.isVisible());
    EXPECT_TRUE(interaction.allAnswersUsed());
}

TEST_P(SupplierWindows, TheBestSupplierIsChosenOnlyWhenConfirmed)
{
    // The three amounts are two prices and a profit; SUP002's 2000000 units appear as 200.00 in
    // column 3, and SUP002, with the lower cost and higher profit, is expected on the first row.
    SaveSupplierPrice(db(), {QStringLiteral("GROUP A"), QStringLiteral("SUP001"), Money::fromUnits(5000000),
                             Money::fromUnits(4000000), Money::fromUnits(1000000)});
    SaveSupplierPrice(db(), {QStringLiteral("GROUP A"), QStringLiteral("SUP002"), Money::fromUnits(5000000),
                             Money::fromUnits(3000000), Money::fromUnits(2000000)});
    frmSelectBestSuppPrice window(context, QStringLiteral("GROUP A"));
    window.show();
    ASSERT_EQ(window.grdSuppliers->rowCount(), 2);
    EXPECT_EQ(window.grdSuppliers->item(0, 0)->text(), QStringLiteral("SUP002"));
    EXPECT_EQ(window.grdSuppliers->item(0, 3)->text(), QStringLiteral("200.00"));
    // Both Select clicks ask the same confirmation: the "no" keeps the window open, the "yes"
    // accepts it with SUP002 as the selection.
    interaction.answer(false);
    interaction.answer(true);
    QTest::mouseClick(window.btnSelect, Qt::LeftButton);
    EXPECT_TRUE(window.isVisible());
    QTest::mouseClick(window.btnSelect, Qt::LeftButton);
    EXPECT_EQ(window.result(), QDialog::Accepted);
    EXPECT_EQ(window.Selected().Supplier, QStringLiteral("SUP002"));
    EXPECT_EQ(interaction.messages(),
              QStringList(2, QStringLiteral("Are you sure that the selected supplier is correct?")));
}

// TEST_P tests only run once instantiated, and this macro instantiates the fixture's tests.
RVH_INSTANTIATE_STORE_TEST(SupplierWindows);

}  // namespace
}  // namespace rvh
