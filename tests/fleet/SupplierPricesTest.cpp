/*
 * Tests the supplier price list against a ledger store. Price rows are added per category, get
 * their profit worked out as rate minus cost, are saved back to the SupplierPrices table, and can
 * also be imported from a delimited file. The SupplierPriceList fixture saves suppliers
 * SUP001–SUP004 and categories GROUP A and GROUP B with rental prices in SetUp, so every test can
 * refer to them. storePrice writes rows straight into the store, and storedRows reads the table
 * back as text in key order for comparison. SupplierPriceImport adds temporary files that stay
 * alive for the whole test, and both suites are instantiated through RVH_INSTANTIATE_STORE_TEST.
 */
#include "LedgerStoreTestSupport.h"
#include "MoneyTesting.h"
#include "fleet/Supplier.h"
#include "fleet/SupplierPriceImport.h"
#include "fleet/SupplierPrices.h"

#include <QTemporaryFile>

namespace rvh {
namespace {

class SupplierPriceList : public LedgerStoreTest {
protected:
    void SetUp() override
    {
        LedgerStoreTest::SetUp();
        // Stop here when the base fixture skipped or failed, so the inserts below don't pile
        // further failures onto a store that may not be usable.
        if (IsSkipped() || HasFatalFailure())
            return;
        for (const char* code : {"SUP001", "SUP002", "SUP003", "SUP004"}) {
            clsSupplier s(context);
            // Save returns an empty string on success and an error message otherwise, so comparing
            // against QString() shows the message when a save fails.
            ASSERT_EQ(s.Save(QString::fromLatin1(code)), QString());
        }
        // These rental prices, 500 and 800, become the default RatePerDay of a new price row for
        // the category.
        addCategory("GROUP A", "500");
        addCategory("GROUP B", "800");
    }

    void addCategory(const char* name, const char* rentalPrice)
    {
        db().ExecuteSql(QStringLiteral("INSERT INTO Categories (CategoryName, RentalPrice) VALUES (?, ?)"),
                        {QString::fromLatin1(name), QVariant::fromValue(money(rentalPrice))});
    }

    void storePrice(const char* category, const char* supplier, const char* rate, const char* cost)
    {
        // The profit is passed in already worked out, so stored rows match what the list computes;
        // for example, rate 500 and cost 300 store a profit of 200.
        SaveSupplierPrice(db(), {QString::fromLatin1(category), QString::fromLatin1(supplier), money(rate), money(cost),
                                 money(rate) - money(cost)});
    }

    // "category supplier rate cost profit" per stored row, in key order.
    QStringList storedRows()
    {
        QStringList rows;
        // The ORDER BY makes the result independent of insertion order, so expected lists can be
        // written sorted by category and then supplier.
        Recordset rs = db().OpenRecordset(QStringLiteral("SELECT * FROM SupplierPrices ORDER BY Category, Supplier"));
        for (; !rs.eof(); rs.moveNext())
            rows << QStringLiteral("%1 %2 %3 %4 %5")
                        .arg(rs[QStringLiteral("Category")].toString(), rs[QStringLiteral("Supplier")].toString(),
                             rs[QStringLiteral("RatePerDay")].toMoney().format(),
                             rs[QStringLiteral("SuppCost")].toMoney().format(),
                             rs[QStringLiteral("Profit")].toMoney().format());
        return rows;
    }
};

TEST_P(SupplierPriceList, OneRowPerCategoryWithTheProfitWorkedOutAndMarked)
{
    collSupplierPrices prices(context);
    prices.Load(QStringLiteral("SUP001"));
    clsSupplierPrice& added = prices.Add(QStringLiteral("GROUP A"));
    EXPECT_EQ(added.RatePerDay, money("500"));  // the category's rental per day
    try {
        // The lowercase name still clashes with GROUP A, so the duplicate check ignores case.
        prices.Add(QStringLiteral("group a"));
        FAIL() << "a second row for the category";
    } catch (const Error& e) {
        EXPECT_EQ(e.message(),
                  QStringLiteral("The Category for this supplier already set up. Choose a different category."));
    }
    prices.Add(QStringLiteral("GROUP B"));
    // Moving row 1 onto a category another row already holds throws as well, and row 1 keeps GROUP
    // B.
    EXPECT_THROW(prices.SetCategory(1, QStringLiteral("GROUP A")), Error);
    EXPECT_EQ(prices.Item(1).Category, QStringLiteral("GROUP B"));

    // With rate 500, the profit is 500 minus cost, and NoProfit is true when that profit is zero
    // or below: 500 − 499.99 = 0.01 gives false, while 500 − 500 = 0.00 gives true.
    struct {
        const char* cost;
        const char* profit;
        bool noProfit;
    } const cases[] = {
        {"350", "150.00", false}, {"500", "0.00", true}, {"612.5", "-112.50", true}, {"499.99", "0.01", false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.cost);
        EXPECT_TRUE(prices.SetSuppCost(0, money(c.cost)));
        EXPECT_EQ(prices.Item(0).Profit.format(), QString::fromLatin1(c.profit));
        EXPECT_EQ(prices.Item(0).NoProfit(), c.noProfit);
    }
    // The profit is also recomputed when the rate changes: 600 − 499.99 (the last cost set) =
    // 100.01.
    EXPECT_TRUE(prices.SetRatePerDay(0, money("600")));
    EXPECT_EQ(prices.Item(0).Profit, money("100.01"));
    EXPECT_TRUE(interaction.log().isEmpty());  // new rows change without asking
}

TEST_P(SupplierPriceList, SavingUpdatesOrInsertsAndAStoredPriceChangesOnlyWhenConfirmed)
{
    storePrice("GROUP A", "SUP001", "500", "300");
    storePrice("GROUP A", "SUP002", "500", "310");
    collSupplierPrices prices(context);
    prices.Load(QStringLiteral("SUP001"));
    ASSERT_EQ(prices.Count(), 1);
    EXPECT_FALSE(prices.IsDirty());

    // A declined confirmation leaves the stored row's cost at 300 and the list clean, and
    // SetSuppCost returns false.
    interaction.answer(false);
    EXPECT_FALSE(prices.SetSuppCost(0, money("320")));
    EXPECT_EQ(prices.Item(0).SuppCost, money("300"));
    EXPECT_FALSE(prices.IsDirty());
    interaction.answer(true);
    EXPECT_TRUE(prices.SetSuppCost(0, money("320")));
    // Both attempts asked the same question, so it appears twice.
    EXPECT_EQ(interaction.messages(),
              QStringList(2, QStringLiteral("Are you sure you want to change the current price?")));
    prices.Add(QStringLiteral("GROUP B"));
    // The new row takes GROUP B's rate of 800, and since it has never been stored, cost 900 is set
    // without a question and gives a profit of −100.
    prices.SetSuppCost(1, money("900"));
    EXPECT_TRUE(prices.IsDirty());
    // Saving updates SUP001's existing GROUP A row, inserts the new GROUP B row and leaves
    // SUP002's row untouched.
    prices.Save();
    EXPECT_FALSE(prices.IsDirty());
    EXPECT_EQ(interaction.log().last().message, QStringLiteral("Prices saved successfully."));
    EXPECT_EQ(storedRows(), QStringList({QStringLiteral("GROUP A SUP001 500.00 320.00 180.00"),
                                         QStringLiteral("GROUP A SUP002 500.00 310.00 190.00"),
                                         QStringLiteral("GROUP B SUP001 800.00 900.00 -100.00")}));

    // A row moved to another category leaves its old one; a removed row goes.
    prices.Load(QStringLiteral("SUP002"));
    // The moved row keeps its own rate of 500 rather than taking GROUP B's 800, as the expected
    // row below shows.
    prices.SetCategory(0, QStringLiteral("GROUP B"));
    prices.Save();
    prices.Load(QStringLiteral("SUP001"));
    // Index 0 is SUP001's GROUP A row, as the stored result shows.
    prices.Remove(0);
    prices.Save();
    EXPECT_EQ(storedRows(), QStringList({QStringLiteral("GROUP B SUP001 800.00 900.00 -100.00"),
                                         QStringLiteral("GROUP B SUP002 500.00 310.00 190.00")}));
}

TEST_P(SupplierPriceList, TheBestThreeSuppliersAreTheMostProfitable)
{
    // A category with no stored prices gives an empty list.
    EXPECT_TRUE(BestSupplierPrices(db(), QStringLiteral("GROUP A")).isEmpty());
    storePrice("GROUP A", "SUP001", "500", "520");  // a loss
    storePrice("GROUP A", "SUP002", "500", "300");
    QList<clsSupplierPrice> best = BestSupplierPrices(db(), QStringLiteral("GROUP A"));
    // Rows come back by profit, highest first, and a loss-making row is still listed when fewer
    // than three exist.
    ASSERT_EQ(best.size(), 2);  // fewer than three: only those
    EXPECT_EQ(best[0].Supplier, QStringLiteral("SUP002"));
    EXPECT_EQ(best[1].Supplier, QStringLiteral("SUP001"));
    EXPECT_TRUE(best[1].NoProfit());

    storePrice("GROUP A", "SUP003", "500", "500");
    storePrice("GROUP A", "SUP004", "500", "250");
    storePrice("GROUP B", "SUP001", "800", "100");
    // Four GROUP A rows now have profits SUP004 250, SUP002 200, SUP003 0 and SUP001 −20, so the
    // loss drops out. The GROUP B row is never considered.
    best = BestSupplierPrices(db(), QStringLiteral("GROUP A"));
    ASSERT_EQ(best.size(), 3);
    EXPECT_EQ(best[0].Supplier, QStringLiteral("SUP004"));
    EXPECT_EQ(best[1].Supplier, QStringLiteral("SUP002"));
    EXPECT_EQ(best[2].Supplier, QStringLiteral("SUP003"));
    EXPECT_EQ(best[2].Profit.format(), QStringLiteral("0.00"));
}

class SupplierPriceImport : public SupplierPriceList {
protected:
    QString fileWith(const QByteArray& content)
    {
        // Each file is kept in m_files because QTemporaryFile removes its file when destroyed; the
        // name stays valid after close() for the import to open.
        auto file = std::make_unique<QTemporaryFile>();
        EXPECT_TRUE(file->open());
        file->write(content);
        file->close();
        const QString name = file->fileName();
        m_files.push_back(std::move(file));
        return name;
    }

private:
    std::vector<std::unique_ptr<QTemporaryFile>> m_files;
};

TEST_P(SupplierPriceImport, AGoodFileUpdatesCostsAndAddsRows)
{
    storePrice("GROUP A", "SUP001", "550", "300");
    // The heading row lets columns come in any order and ignores extra ones such as Note. A quoted
    // field may hold the delimiter, and blank lines are skipped.
    const QString path = fileWith(
        "Supplier;Note;SuppCost;Category\r\n"
        "SUP001;\"kept; the rate\";320.50;GROUP A\r\n"
        "\r\n"
        "sup002;;410;group b\r\n");
    // The return value is the number of rows imported: one update and one insert.
    EXPECT_EQ(ImportSupplierPrices(context, path), 2);
    EXPECT_EQ(interaction.messages(), QStringList(QStringLiteral("Saved succesfully.")));
    // The existing row keeps its rate of 550 and only its cost changes (profit 229.50). The new
    // row takes GROUP B's 800 (800 − 410 = 390). The category is stored as the table spells it,
    // while the supplier code is stored as typed.
    EXPECT_EQ(storedRows(), QStringList({QStringLiteral("GROUP A SUP001 550.00 320.50 229.50"),
                                         QStringLiteral("GROUP B sup002 800.00 410.00 390.00")}));
    EXPECT_TRUE(SupplierPriceImportExample().startsWith(QStringLiteral("CATEGORY,SUPPLIER,SUPPCOST\n")));
}

struct BadFile {
    const char* name;
    const char* content;
    const char* error;
};

TEST_P(SupplierPriceImport, ABadRowIsNamedByItsLineAndNothingIsStored)
{
    const BadFile cases[] = {
        {"no heading", "GROUP A,SUP001,300\n", "no heading row"},
        {"cost not a number", "CATEGORY,SUPPLIER,SUPPCOST\nGROUP A,SUP001,300\nGROUP B,SUP001,R3O0\n",
         "Line 3: the cost \"R3O0\""},
        {"negative cost", "CATEGORY,SUPPLIER,SUPPCOST\nGROUP A,SUP001,-5\n", "Line 2: the cost \"-5\""},
        {"short row", "CATEGORY,SUPPLIER,SUPPCOST\nGROUP A,SUP001,300\n\nGROUP B,SUP001\n",
         "Line 4: the row has fewer"},
        {"unknown category", "CATEGORY,SUPPLIER,SUPPCOST\nGROUP A,SUP001,300\nGROUP Z,SUP001,1\n",
         "Line 3: the category \"GROUP Z\" does not exist."},
        {"unknown supplier", "CATEGORY,SUPPLIER,SUPPCOST\nGROUP A,SUP009,300\n",
         "Line 2: the supplier \"SUP009\" does not exist."},
        {"empty supplier", "CATEGORY,SUPPLIER,SUPPCOST\nGROUP A,,300\n", "Line 2: the supplier is empty."},
        {"twice", "CATEGORY,SUPPLIER,SUPPCOST\nGROUP A,SUP001,300\n\"GROUP A\",sup001,310\n",
         "Line 3: the category \"GROUP A\" is listed for the supplier \"sup001\" more than once."},
    };
    // Every bad file below starts with a good row, and storedRows must stay as before, so no row
    // of a failing file is stored.
    storePrice("GROUP A", "SUP001", "500", "100");
    const QStringList before = storedRows();
    for (const BadFile& c : cases) {
        SCOPED_TRACE(c.name);
        try {
            ImportSupplierPrices(context, fileWith(c.content));
            ADD_FAILURE() << "imported";
        } catch (const Error& e) {
            EXPECT_TRUE(e.message().contains(QString::fromLatin1(c.error))) << e.message().toStdString();
        }
        EXPECT_EQ(storedRows(), before);
    }
    // A failed import shows no message.
    EXPECT_TRUE(interaction.log().isEmpty());
}

RVH_INSTANTIATE_STORE_TEST(SupplierPriceList);
RVH_INSTANTIATE_STORE_TEST(SupplierPriceImport);

}  // namespace
}  // namespace rvh
