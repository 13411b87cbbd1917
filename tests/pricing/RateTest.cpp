/*
 * Tests rates and their collection against the database: saving and reloading every mapped column,
 * looking up codes, descriptions and barcodes, the rules checked before a rate is saved,
 * conversion between prices with and without tax, and deletion. Deletion is refused while any
 * table names the rate or without the edit-rates right, and otherwise asks first. fill sets a
 * rate's columns from a round number, and insertUsing builds the smallest valid row in any schema
 * table that names a rate, so each use can be tried alone.
 */
#include "ColumnMapTesting.h"
#include "PricingTestSupport.h"
#include "Schema.h"
#include "pricing/Rate.h"

#include <gtest/gtest.h>
#include "Context.h"
#include "Errors.h"

namespace rvh {
namespace {

using Column = ColumnMap<clsRate>;

void fill(clsRate& rate, int round)
{
    // Called with round 0 and then 1, so the update check depends on the two rounds giving
    // different values.
    fillColumns(rate, clsRate::columns(), round, writtenBySave<clsRate>);
}

// A row naming the rate in the column, with every other required column filled.
void insertUsing(Connection& db, const char* table, const char* column, const QString& code)
{
    const TableDef* def = findTable(QLatin1String(table));
    // ASSERT in a void helper returns only from insertUsing; the calling test goes on.
    ASSERT_NE(def, nullptr) << table;
    QStringList names{QLatin1String(column)};
    QVariantList values{code};
    for (const ColumnDef& c : def->columns) {
        // Optional and counter columns are left to the database, and the rate column is already
        // first in the lists.
        if (!c.required || c.type == ColumnType::Counter || QLatin1String(c.name) == QLatin1String(column))
            continue;
        names << QLatin1String(c.name);
        switch (c.type) {
        case ColumnType::Text:
        case ColumnType::Memo:
            values << QStringLiteral("x");
            break;
        case ColumnType::Boolean:
            values << false;
            break;
        case ColumnType::Date:
            values << QDate(2024, 1, 1);
            break;
        case ColumnType::Time:
            values << QTime(8, 0);
            break;
        case ColumnType::DateTime:
            values << QDateTime(QDate(2024, 1, 1), QTime(8, 0));
            break;
        // Numbers and any other type get 1.
        default:
            values << 1;
        }
    }
    // One placeholder per column, bound from values in the same order as names.
    QStringList marks;
    for (qsizetype i = 0; i < names.size(); ++i)
        marks << QStringLiteral("?");
    db.ExecuteSql(QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
                      .arg(QLatin1String(table), names.join(QStringLiteral(", ")), marks.join(QStringLiteral(", "))),
                  values);
}

class RateStore : public PricingTest {};

TEST_P(RateStore, SavesEveryColumnAndUpdatesWithoutTouchingItsCreation)
{
    clsRate rate(*context);
    rate.Code = QStringLiteral("EXTRA");
    fill(rate, 0);
    // The first save inserts the row and stamps its GUID and creation time from the fixed clock.
    rate.Save();
    const QString guid = rate.GUID;
    EXPECT_FALSE(guid.isEmpty());
    EXPECT_EQ(rate.DateCreated, kNow);

    clsRate loaded(*context);
    // Loaded by the code in lower case, so lookup by code ignores case.
    loaded.LoadFromId(QStringLiteral("extra"));
    for (const Column& c : clsRate::columns())
        EXPECT_EQ(columnText(loaded, c), columnText(rate, c)) << c.column;

    // An hour later a second save must update the one row, move only DateModified and keep GUID
    // and DateCreated.
    clock().advanceSeconds(3600);
    fill(loaded, 1);
    loaded.Save();
    clsRate again(*context);
    again.LoadFromId(QStringLiteral("EXTRA"));
    for (const Column& c : clsRate::columns()) {
        // Columns Save writes itself are skipped, since they change on every save.
        if (!writtenBySave(c)) {
            EXPECT_EQ(columnText(again, c), columnText(loaded, c)) << c.column;
        }
    }
    EXPECT_EQ(again.GUID, guid);
    EXPECT_EQ(again.DateCreated, rate.DateCreated);
    EXPECT_EQ(again.DateModified, rate.DateCreated.addSecs(3600));
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM Rates")), 1);

    clsRate missing(*context);
    // An unknown code leaves the code set and the defaults in place: tax allowed, price zero.
    missing.LoadFromId(QStringLiteral("NONE"));
    EXPECT_EQ(missing.Code, QStringLiteral("NONE"));
    EXPECT_TRUE(missing.AllowTax);
    EXPECT_EQ(missing.RateIncl, Money());
}

TEST_P(RateStore, FindsCodesDescriptionsAndBarcodesOfOtherRates)
{
    addRate(QStringLiteral("A"), "1");
    db().ExecuteSql(QStringLiteral("UPDATE Rates SET Barcode = '600100' WHERE Code = 'A'"));
    clsRate rate(*context);
    EXPECT_TRUE(rate.RateExist(QStringLiteral("a")));
    // "A%" is not taken as a pattern, so it finds nothing.
    EXPECT_FALSE(rate.RateExist(QStringLiteral("A%")));
    // The second argument is the rate being edited; a match counts only when it belongs to another
    // rate, compared ignoring case in both description and code.
    EXPECT_TRUE(rate.RateDescExist(QStringLiteral("A CHARGE"), QStringLiteral("B")));
    EXPECT_FALSE(rate.RateDescExist(QStringLiteral("A charge"), QStringLiteral("a")));
    EXPECT_TRUE(rate.RateBarcodeExist(QStringLiteral("600100"), QStringLiteral("B")));
    EXPECT_FALSE(rate.RateBarcodeExist(QStringLiteral("600100"), QStringLiteral("A")));

    collRates rates(*context);
    // Empty filter, ordered by Code; Find gives the index and GetRate gives null for an unknown
    // code.
    rates.Load({}, QStringLiteral("Code"));
    ASSERT_EQ(rates.Count(), 1);
    EXPECT_EQ(rates.Find(QStringLiteral("a")), 0);
    ASSERT_NE(rates.GetRate(QStringLiteral("A")), nullptr);
    EXPECT_EQ(rates.GetRate(QStringLiteral("A"))->RateIncl, money("1"));
    EXPECT_EQ(rates.GetRate(QStringLiteral("B")), nullptr);
}

struct RuleCase {
    const char* name;
    const char* code;
    const char* description;
    const char* barcode;
    bool scaleItem;
    bool uniqueDescriptions;
    bool isNew;
    // The expected message, or null when the rate must be accepted.
    const char* refusal;  // null: accepted
};

class RateWindowRules : public PricingTest {};

TEST_P(RateWindowRules, RefuseTakenCodesDescriptionsBarcodesAndLettersInScaleCodes)
{
    addRate(QStringLiteral("OLD"), "1");
    db().ExecuteSql(QStringLiteral("UPDATE Rates SET Barcode = '600100' WHERE Code = 'OLD'"));
    const RuleCase cases[] = {
        {"TakenCode", "old", "", "", false, false, true, "A rate with the specified code already exists."},
        {"OwnCodeWhenEditing", "OLD", "OLD charge", "600100", false, true, false, nullptr},
        {"TakenDescription", "NEW", "old CHARGE", "", false, true, true,
         "The description entered is already used by another rate."},
        {"TakenDescriptionAllowed", "NEW", "OLD charge", "", false, false, true, nullptr},
        {"TakenBarcode", "NEW", "", "600100", false, false, true,
         "The barcode entered is already used by another rate."},
        {"ScaleItemWithLetters", "12A", "", "", true, false, true, "Scale Items can only contain a numeric code."},
        {"ScaleItemWithDigits", "1234", "", "", true, false, true, nullptr},
        {"NoCode", " ", "", "", false, false, true, "Please enter a code for the rate."},
    };
    for (const RuleCase& c : cases) {
        // The unique-description rule is a parameter, so each case sets it before checking.
        context->gParameters->UniqueRateDesc = c.uniqueDescriptions;
        clsRate rate(*context);
        rate.Code = QLatin1String(c.code);
        rate.Description = QLatin1String(c.description);
        rate.Barcode = QLatin1String(c.barcode);
        rate.ScaleItem = c.scaleItem;
        try {
            // An accepted case with a refusal expected fails here; a refused case with none
            // expected fails below, comparing against an empty string.
            rate.CheckRules(c.isNew);
            EXPECT_EQ(c.refusal, nullptr) << c.name;
        } catch (const Refusal& e) {
            EXPECT_EQ(e.message(), QLatin1String(c.refusal ? c.refusal : "")) << c.name;
        }
    }
    // Saving a new rate under a taken code is refused before anything is written, so the table
    // still holds one row.
    clsRate rate(*context);
    rate.Code = QStringLiteral("OLD");
    EXPECT_THROW(rate.SaveChecked(true), Refusal);
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM Rates")), 1);
}

TEST_P(RateWindowRules, PriceWithoutTaxNeedsTaxOnAndATaxableRate)
{
    taxOn();
    clsRate rate(*context);
    // Tax code 1 is 15 %: 115.00 inclusive is 100.00 exclusive, and 200.00 exclusive becomes
    // 230.00.
    rate.TaxCode = 1;
    rate.RateIncl = money("115");
    EXPECT_EQ(rate.RateExcl(), money("100"));
    EXPECT_EQ(rate.RateExclSupp(), money("100"));
    rate.setRateExcl(money("200"));
    EXPECT_EQ(rate.RateIncl, money("230"));

    // A rate without tax keeps exclusive equal to inclusive, so setting 50.00 exclusive stores
    // 50.00.
    rate.AllowTax = false;
    EXPECT_EQ(rate.RateExcl(), money("230"));
    rate.setRateExclSupp(money("50"));
    EXPECT_EQ(rate.RateIncl, money("50"));

    rate.AllowTax = true;
    // Turning tax off for the company does the same even for a rate that allows tax.
    context->gParameters->TaxAllow = false;
    EXPECT_EQ(rate.RateExcl(), money("50"));
}

class RateDeletion : public PricingTest {};

TEST_P(RateDeletion, IsRefusedWhileAnyTableUsesTheRate)
{
    addRate(QStringLiteral("DEL"), "1");
    // Every table and column that can name a rate; each row uses "del" in lower case so the in-use
    // check must ignore case.
    const std::pair<const char*, const char*> uses[] = {
        {"AdditionalCostsPaymentReceived", "Rate"},
        {"ContractAdditionalCosts", "Rate"},
        {"ContractSubhireFixedAddCosts", "Rate"},
        {"Damages", "Rate"},
        {"GroupAdditionalCosts", "Rate"},
        {"ReservationAdditionalCosts", "RateCode"},
        {"SubhireAdditionalCosts", "RateCode"},
        {"SubhireDeductions", "RateCode"},
        {"TransactionDeleteLog", "ItemDeleted"},
        {"TransactionLines", "Rate"},
        {"Users", "GratuityRateCode"},
    };
    collRates rates(*context);
    for (const auto& [table, column] : uses) {
        insertUsing(db(), table, column, QStringLiteral("del"));
        try {
            rates.DeleteRate(QStringLiteral("DEL"));
            ADD_FAILURE() << table << " did not stop the deletion";
        } catch (const Refusal& e) {
            EXPECT_EQ(e.message(), QStringLiteral("This Rate cannot be deleted because it is currently in use."));
            EXPECT_EQ(e.title(), QStringLiteral("Cannot Delete Rate"));
        }
        // The row is removed again so each table is tried on its own.
        db().ExecuteSql(QStringLiteral("DELETE FROM %1").arg(QLatin1String(table)));
    }
    // No confirmation was asked, so the refusal comes before the prompt.
    EXPECT_TRUE(interaction.log().isEmpty());
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM Rates")), 1);
}

TEST_P(RateDeletion, AndSavingNeedTheEditRatesRight)
{
    addRate(QStringLiteral("DEL"), "1");
    // The administrator mask without the edit-rates bit.
    context->gUser->Permission = kAdministratorMask & ~qint64(kEditRates);
    collRates rates(*context);
    try {
        rates.DeleteRate(QStringLiteral("DEL"));
        ADD_FAILURE() << "deleted without the right";
    } catch (const Refusal& e) {
        EXPECT_EQ(e.message(), QStringLiteral("You do not have the rights to edit rates."));
    }
    clsRate rate(*context);
    rate.Code = QStringLiteral("NEW");
    EXPECT_THROW(rate.SaveChecked(true), Refusal);
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM Rates")), 1);
    EXPECT_TRUE(interaction.log().isEmpty());
}

TEST_P(RateDeletion, FindsTheRateInAnOpenSupervisorShift)
{
    // Status False for S1, True for S2; only lines under a shift of S2 count.
    db().ExecuteSql(QStringLiteral("INSERT INTO TransactionSupervisorShift (Number, Status) VALUES ('S1', False)"));
    db().ExecuteSql(QStringLiteral("INSERT INTO TransactionSupervisorShift (Number, Status) VALUES ('S2', True)"));
    // Shift and supervisor-shift numbers are stored in another case than they are looked up in, so
    // matching must ignore case.
    db().ExecuteSql(
        QStringLiteral("INSERT INTO TransactionShift (ShiftNumber, SupervisorShiftNumber) "
                       "VALUES ('SH1', 's1')"));
    db().ExecuteSql(
        QStringLiteral("INSERT INTO TransactionShift (ShiftNumber, SupervisorShiftNumber) "
                       "VALUES ('SH2', 'S2')"));
    const auto addLine = [&](const char* shift) {
        db().ExecuteSql(QStringLiteral("INSERT INTO TransactionHeader (ShiftNumber) VALUES (?)"),
                        {QLatin1String(shift)});
        // The header just inserted has the highest Id, which its line needs.
        const qint64 header = db().GetMaxValue(QStringLiteral("TransactionHeader"), QStringLiteral("Id"));
        db().ExecuteSql(QStringLiteral("INSERT INTO TransactionLines (TransId, Rate) VALUES (?, 'del')"), {header});
    };
    clsRate rate(*context);
    addLine("sh1");
    // The only line so far lies under S1, whose status is False.
    EXPECT_FALSE(rate.RateInCashup(QStringLiteral("DEL")));
    // Any line in a shift of that state counts, whichever the database lists first.
    addLine("SH2");
    EXPECT_TRUE(rate.RateInCashup(QStringLiteral("DEL")));
    EXPECT_FALSE(rate.RateInCashup(QStringLiteral("OTHER")));
}

TEST_P(RateDeletion, AsksBeforeDeletingARateNotInUse)
{
    addRate(QStringLiteral("DEL"), "1");
    addRate(QStringLiteral("KEEP"), "1");
    collRates rates(*context);
    rates.Load();
    // The scripted answer "no" leaves both rates in place.
    interaction.answer(false);
    EXPECT_FALSE(rates.DeleteRate(QStringLiteral("DEL")));
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM Rates")), 2);
    interaction.answer(true);
    // With "yes" the rate is deleted by its code in any case and leaves the loaded collection too.
    EXPECT_TRUE(rates.DeleteRate(QStringLiteral("del")));
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM Rates WHERE Code = 'KEEP'")), 1);
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM Rates")), 1);
    EXPECT_EQ(rates.Count(), 1);
    ASSERT_EQ(interaction.log().size(), 2);
    EXPECT_EQ(interaction.log()[0].message, QStringLiteral("Are you sure you want to delete this entry ?"));
    EXPECT_EQ(interaction.log()[0].title, QStringLiteral("Confirm Deletion"));
}

RVH_INSTANTIATE_DATABASE_TEST(RateStore);
RVH_INSTANTIATE_DATABASE_TEST(RateWindowRules);
RVH_INSTANTIATE_DATABASE_TEST(RateDeletion);

}  // namespace
}  // namespace rvh
