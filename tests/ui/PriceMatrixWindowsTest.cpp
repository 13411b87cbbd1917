/*
 * Exercises the price matrix windows through their named child widgets: which customers and
 * categories the rate matrix offers, entering a customer rate price with tax worked out both ways,
 * and editing a customer's category discounts. Saves and removals are checked both by the messages
 * the scripted interaction logs and by counting rows in the price tables. Confirmation questions
 * are answered by queuing yes before the click that asks them.
 */
#include "PricingWindowTest.h"
#include "accounting/FilePackageConnector.h"
#include "customers/Customer.h"
#include "frmSetupCategoryPiceMatrix.h"
#include "frmSetupRatePriceMatrices.h"

#include <QComboBox>
#include <QLineEdit>
#include <QTemporaryDir>

namespace rvh {
namespace {

class PriceMatrixWindows : public PricingWindowTest {};

// With a package linked, the customers and their categories are the package ledger's.
TEST_P(PriceMatrixWindows, TheCustomersOfferedAreTheLedgersCustomers)
{
    QTemporaryDir packageFolder;
    ASSERT_TRUE(packageFolder.isValid());
    // Registers a file-based package connector as the customer ledger, so the customer saved next
    // goes to the package folder and the window's key lists are read from it.
    context->setService<CustomerLedger>(std::make_shared<FilePackageConnector>(packageFolder.path()));
    clsCustomer customer(*context);
    customer.Description = QStringLiteral("Package customer");
    customer.Category = 3;
    // An empty string from Save means it succeeded.
    ASSERT_EQ(customer.Save(QStringLiteral("PKG1")), QString());

    frmSetupRatePriceMatrices form(*context);
    auto* key = child<QComboBox>(form, "cboKey");
    // Switching the matrix type refills the key combo: customer codes for customer prices and
    // category numbers for category prices, here PKG1 and 3.
    child<QComboBox>(form, "cboMatrix")->setCurrentIndex(frmSetupRatePriceMatrices::CustomerPrices);
    ASSERT_EQ(key->count(), 1);
    EXPECT_EQ(key->itemText(0), QStringLiteral("PKG1"));
    child<QComboBox>(form, "cboMatrix")->setCurrentIndex(frmSetupRatePriceMatrices::CustomerCategoryPrices);
    ASSERT_EQ(key->count(), 1);
    EXPECT_EQ(key->itemText(0), QStringLiteral("3"));
}

TEST_P(PriceMatrixWindows, CustomerPricesAreEnteredWithTaxWorkedOutAndSaved)
{
    // The expectations below imply 15% tax: the 2.30 rate shows 2.3000 inclusive and 2.0000
    // exclusive (2.30 / 1.15), and typing 1.5 exclusive gives 1.5 × 1.15 = 1.725 inclusive.
    taxOn();
    addRate(QStringLiteral("KM"), "2.30");
    db().ExecuteSql(QStringLiteral("INSERT INTO CustomerMaster (Number, Description) VALUES ('ACME', 'Acme')"));
    frmSetupRatePriceMatrices form(*context);
    child<QComboBox>(form, "cboMatrix")->setCurrentIndex(frmSetupRatePriceMatrices::CustomerPrices);
    auto* key = child<QComboBox>(form, "cboKey");
    ASSERT_EQ(key->count(), 1);
    EXPECT_EQ(key->currentText(), QStringLiteral("ACME"));
    auto* excl = child<QLineEdit>(form, "txtExcl");
    auto* incl = child<QLineEdit>(form, "txtIncl");
    // The rate's price is taken as inclusive and shown with four decimals.
    EXPECT_EQ(incl->text(), QStringLiteral("2.3000"));
    EXPECT_EQ(excl->text(), QStringLiteral("2.0000"));
    excl->clear();
    QTest::keyClicks(excl, QStringLiteral("1.5"));
    EXPECT_EQ(incl->text(), QStringLiteral("1.7250"));
    click(form, "cmdAdd");
    auto* prices = child<QTableWidget>(form, "grdPrices");
    ASSERT_EQ(prices->rowCount(), 1);
    // Column 3 of the grid holds the inclusive price.
    EXPECT_EQ(cell(prices, 0, 3), QStringLiteral("1.7250"));
    // A second add of the same rate for the same customer is refused.
    click(form, "cmdAdd");
    EXPECT_EQ(interaction.log().last().message, QStringLiteral("This rate already has a price here."));

    click(form, "cmdSave");
    EXPECT_EQ(interaction.log().last().message, QStringLiteral("Saved Successfully."));
    // The saved row stores the inclusive 1.725 for this customer.
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM CustomerRatePrices WHERE CustomerCode = 'ACME' AND "
                                   "InclUnitPrice = 1.725")),
              1);

    prices->selectRow(0);
    interaction.answer(true);
    click(form, "cmdRemove");
    EXPECT_EQ(interaction.log().last().message, QStringLiteral("Are you sure you want to remove the selected price ?"));
    EXPECT_EQ(prices->rowCount(), 0);
    // Yes to the save question on close writes the removal, so the table ends empty.
    interaction.answer(true);
    click(form, "cmdClose");
    // The save question is not the last message logged; one more follows it.
    EXPECT_EQ(interaction.log()[interaction.log().size() - 2].message,
              QStringLiteral("Do you wish to save the changes ?"));
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM CustomerRatePrices")), 0);
}

TEST_P(PriceMatrixWindows, CategoryDiscountsAcceptOnlyNumbersAndReplaceTheCustomersRows)
{
    db().ExecuteSql(QStringLiteral("INSERT INTO Categories (CategoryName, Description) VALUES ('LUX', 'Luxury')"));
    db().ExecuteSql(QStringLiteral("INSERT INTO Categories (CategoryName, Description) VALUES ('ECO', 'Economy')"));
    db().ExecuteSql(
        QStringLiteral("INSERT INTO CustomerVehCatPrices (CustCode, RateCode, DiscountPerc) "
                       "VALUES ('ACME', 'ECO', 5)"));
    // Opens one customer's discounts; its stored ECO row is loaded with the category's
    // description.
    frmSetupCategoryPiceMatrix form(*context, QStringLiteral("ACME"));
    EXPECT_EQ(form.windowTitle(), QStringLiteral("Setup Vehicle Category Discount"));
    auto* grid = child<QTableWidget>(form, "grdDiscounts");
    ASSERT_EQ(grid->rowCount(), 1);
    EXPECT_EQ(cell(grid, 0, 1), QStringLiteral("Economy"));

    auto* category = child<QComboBox>(form, "cboCategory");
    category->setCurrentIndex(category->findData(QStringLiteral("LUX")));
    click(form, "cmdAdd");
    ASSERT_EQ(grid->rowCount(), 2);
    // Setting the cell's text is enough to run the check: a non-number is refused with a message
    // and the cell goes back to 0.
    grid->item(1, 2)->setText(QStringLiteral("ten"));
    EXPECT_EQ(interaction.log().last().message, QStringLiteral("Only numeric values can be entered into this field"));
    EXPECT_EQ(interaction.log().last().title, QStringLiteral("Invalid Input"));
    EXPECT_EQ(cell(grid, 1, 2), QStringLiteral("0"));
    grid->item(1, 2)->setText(QStringLiteral("10"));

    // Removing ECO and saving replaces the customer's stored rows with the grid's, leaving only
    // LUX at 10.
    grid->selectRow(0);
    interaction.answer(true);
    click(form, "cmdRemove");
    EXPECT_EQ(interaction.log().last().message,
              QStringLiteral("Are you sure you want to remove the selected Category?"));
    click(form, "cmdSave");
    EXPECT_EQ(interaction.log().last().message, QStringLiteral("Saved Successfully."));
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM CustomerVehCatPrices")), 1);
    // count returns the single value the query selects, here the discount itself.
    EXPECT_EQ(count(QStringLiteral("SELECT DiscountPerc FROM CustomerVehCatPrices WHERE RateCode = 'LUX'")), 10);
}

RVH_INSTANTIATE_DATABASE_TEST(PriceMatrixWindows);

}  // namespace
}  // namespace rvh
