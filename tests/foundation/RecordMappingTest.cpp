#include "ColumnMapTesting.h"
#include "DataAccess.h"
#include "Parameters.h"
#include "TestDatabase.h"
#include "Users.h"

#include <gtest/gtest.h>

namespace rvh {
namespace {

// Small records over tables of the schema: a key of the program's choosing, a
// Counter key and a key of two columns.
struct TaxRow {
    qint64 id = 0;
    Money percentage;
    QString description;

    static std::span<const ColumnMap<TaxRow>> columns()
    {
        static const ColumnMap<TaxRow> map[] = {
            {"RavlonTaxRateID", &TaxRow::id, Loaded | Inserted},
            {"TaxPercentage", &TaxRow::percentage},
            {"TaxDescription", &TaxRow::description},
        };
        return map;
    }
};

struct SeasonRow {
    qint64 code = 0;
    QString description;
    QDate start;

    static std::span<const ColumnMap<SeasonRow>> columns()
    {
        static const ColumnMap<SeasonRow> map[] = {
            {"Code", &SeasonRow::code, Loaded},
            {"Description", &SeasonRow::description},
            {"DateStart", &SeasonRow::start},
        };
        return map;
    }
};

struct SeasonalPriceRow {
    QString item;
    qint64 season = 0;
    QString category;

    static std::span<const ColumnMap<SeasonalPriceRow>> columns()
    {
        static const ColumnMap<SeasonalPriceRow> map[] = {
            {"Item", &SeasonalPriceRow::item, Loaded | Inserted},
            {"Season", &SeasonalPriceRow::season, Loaded | Inserted},
            {"Category", &SeasonalPriceRow::category},
        };
        return map;
    }
};

class RecordMapping : public DatabaseTest {
protected:
    qint64 count(const QString& sql, const QVariantList& params = {})
    {
        return connection().OpenRecordset(sql, params).field(0).toLong();
    }
};

TEST_P(RecordMapping, SaveInsertsNewRowsUpdatesByKeyAndInsertsWhenTheRowIsGone)
{
    TaxRow tax{7, Money::fromUnits(150000), QStringLiteral("VAT")};
    EXPECT_TRUE(saveRow(connection(), QStringLiteral("RavlonTaxTypes"), tax, TaxRow::columns(), true));
    TaxRow other{8, Money::fromUnits(0), QStringLiteral("Exempt")};
    EXPECT_TRUE(saveRow(connection(), QStringLiteral("RavlonTaxTypes"), other, TaxRow::columns(), true));

    // The update finds its row by the declared key and leaves the other rows alone.
    tax.percentage = Money::fromUnits(155000);
    tax.description = QStringLiteral("VAT new");
    EXPECT_FALSE(saveRow(connection(), QStringLiteral("RavlonTaxTypes"), tax, TaxRow::columns()));
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM RavlonTaxTypes")), 2);
    Recordset rs = connection().OpenRecordset(
        QStringLiteral("SELECT TaxPercentage, TaxDescription FROM RavlonTaxTypes WHERE RavlonTaxRateID = ?"), {7});
    EXPECT_EQ(rs.field(0).toMoney(), Money::fromUnits(155000));
    EXPECT_EQ(rs.field(1).toString(), QStringLiteral("VAT new"));
    rs.close();
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM RavlonTaxTypes WHERE TaxDescription = 'Exempt'")), 1);

    // A row removed meanwhile is written again; what only a new row takes is set first.
    connection().ExecuteSql(QStringLiteral("DELETE FROM RavlonTaxTypes WHERE RavlonTaxRateID = 7"));
    int prepared = 0;
    EXPECT_TRUE(
        saveRow(connection(), QStringLiteral("RavlonTaxTypes"), tax, TaxRow::columns(), false, [&](TaxRow& row) {
            ++prepared;
            row.description = QStringLiteral("VAT again");
        }));
    EXPECT_EQ(prepared, 1);
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM RavlonTaxTypes WHERE TaxDescription = 'VAT again'")), 1);
    EXPECT_FALSE(saveRow(connection(), QStringLiteral("RavlonTaxTypes"), tax, TaxRow::columns(), false,
                         [&](TaxRow&) { ++prepared; }));
    EXPECT_EQ(prepared, 1);
}

TEST_P(RecordMapping, KeysComeFromTheDeclarationCounterAndCompound)
{
    SeasonRow summer{0, QStringLiteral("Summer"), QDate(2024, 12, 1)};
    SeasonRow winter{0, QStringLiteral("Winter"), QDate(2024, 6, 1)};
    summer.code = insertRow(connection(), QStringLiteral("Seasons"), summer, SeasonRow::columns());
    winter.code = insertRow(connection(), QStringLiteral("Seasons"), winter, SeasonRow::columns());
    EXPECT_GT(summer.code, 0);
    EXPECT_NE(winter.code, summer.code);
    winter.description = QStringLiteral("Winter low");
    EXPECT_EQ(updateRow(connection(), QStringLiteral("Seasons"), winter, SeasonRow::columns()), 1);
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM Seasons WHERE Code = ? AND Description = 'Winter low'"),
                    {winter.code}),
              1);
    EXPECT_EQ(
        count(QStringLiteral("SELECT COUNT(*) FROM Seasons WHERE Code = ? AND Description = 'Summer'"), {summer.code}),
        1);

    // Both columns of a compound key pick the row; a code key matches whatever its case.
    for (const SeasonalPriceRow& row : {SeasonalPriceRow{QStringLiteral("CAR1"), 1, QStringLiteral("A")},
                                        SeasonalPriceRow{QStringLiteral("CAR1"), 2, QStringLiteral("A")},
                                        SeasonalPriceRow{QStringLiteral("CAR2"), 1, QStringLiteral("A")}})
        saveRow(connection(), QStringLiteral("SeasonalPrices"), row, SeasonalPriceRow::columns(), true);
    const SeasonalPriceRow changed{QStringLiteral("car1"), 2, QStringLiteral("B")};
    EXPECT_EQ(updateRow(connection(), QStringLiteral("SeasonalPrices"), changed, SeasonalPriceRow::columns()), 1);
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM SeasonalPrices WHERE Category = 'B'")), 1);
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM SeasonalPrices WHERE Item = 'CAR1' AND Season = 2 "
                                   "AND Category = 'B'")),
              1);
}

TEST_P(RecordMapping, FoundationRecordsFitTheirTables)
{
    expectMapFitsTable(connection(), QStringLiteral("Parameter"), clsParameters::columns());
    expectMapFitsTable(connection(), QStringLiteral("Users"), clsUser::columns());
}

TEST_P(RecordMapping, AKeyColumnWithoutAMemberIsAnErrorNotAnUpdateOfEveryRow)
{
    TaxRow tax{7, Money(), QStringLiteral("VAT")};
    saveRow(connection(), QStringLiteral("RavlonTaxTypes"), tax, TaxRow::columns(), true);
    static const ColumnMap<TaxRow> withoutKey[] = {{"TaxDescription", &TaxRow::description}};
    tax.description = QStringLiteral("changed");
    EXPECT_THROW(
        updateRow(connection(), QStringLiteral("RavlonTaxTypes"), tax, std::span<const ColumnMap<TaxRow>>(withoutKey)),
        Error);
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM RavlonTaxTypes WHERE TaxDescription = 'VAT'")), 1);
}

RVH_INSTANTIATE_DATABASE_TEST(RecordMapping);

// A map that drifted from its table: a column the table lacks, one of another type.
struct DriftedRow {
    qint64 id = 0;
    QString percentage;
    QString rate;
    Money description;
};

TEST(RecordMappingCheck, NamesEveryColumnThatDoesNotFitItsTable)
{
    static const ColumnMap<DriftedRow> map[] = {
        {"RavlonTaxRateID", &DriftedRow::id},
        {"TaxPercentage", &DriftedRow::percentage},
        {"TaxRate", &DriftedRow::rate},
        {"TaxDescription", &DriftedRow::description},
    };
    EXPECT_EQ(
        misfitsOf(QStringLiteral("RavlonTaxTypes"), std::span<const ColumnMap<DriftedRow>>(map)),
        (QStringList{QStringLiteral("RavlonTaxTypes.TaxPercentage is declared of another type than its member"),
                     QStringLiteral("RavlonTaxTypes.TaxRate is not declared"),
                     QStringLiteral("RavlonTaxTypes.TaxDescription is declared of another type than its member")}));
    EXPECT_EQ(misfitsOf(QStringLiteral("NoSuchTable"), TaxRow::columns()),
              QStringList{QStringLiteral("NoSuchTable is not declared")});
    EXPECT_TRUE(misfitsOf(QStringLiteral("RavlonTaxTypes"), TaxRow::columns()).isEmpty());
}

}  // namespace
}  // namespace rvh
