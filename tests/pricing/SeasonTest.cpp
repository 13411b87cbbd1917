/*
 * Tests season pricing and season maintenance. The main test prices stays with SeasonIncl and
 * compares each part and every total with referencePrice, which recomputes the price night by
 * night straight from the tables. Other tests cover an item without tax, deleting a season with
 * its placements, seasons following each other from the first one's start, and that only seasons
 * not yet begun may change or be deleted, the following season moving along.
 */
#include "PricingTestSupport.h"
#include "pricing/Season.h"

#include <gtest/gtest.h>
#include "Context.h"
#include "Errors.h"

namespace rvh {
namespace {

class Seasons : public PricingTest {
protected:
    // Saves through SaveSeason and returns the code the save assigned.
    qint64 addSeason(const char* description, QDate from, QDate to)
    {
        clsSeason season(*context);
        season.Description = QLatin1String(description);
        season.dateStart = from;
        season.dateEnd = to;
        season.SaveSeason();
        return season.Code;
    }
    // Places the item in a category for one season; that category's prices apply to the item's
    // nights in that season.
    void place(const QString& item, qint64 season, const QString& category)
    {
        db().ExecuteSql(QStringLiteral("INSERT INTO SeasonalPrices (Item, Season, Category) VALUES (?, ?, ?)"),
                        {item, season, category});
    }
    // BuyingPrice1 is the nightly price with tax, BuyingPrice2 without, SupplierRentalPrice the
    // nightly subhire price.
    void categoryPrices(const QString& name, const char* incl, const char* excl, const char* supplier)
    {
        db().ExecuteSql(QStringLiteral("INSERT INTO Categories (CategoryName, BuyingPrice1, BuyingPrice2, "
                                       "SupplierRentalPrice) VALUES (?, ?, ?, ?)"),
                        {name, moneyValue(incl), moneyValue(excl), moneyValue(supplier)});
    }
};

// The price night by night as the rule reads, one query per night: each night in the
// season of the day on which it ends, consecutive nights of one season making one part.
struct Reference {
    // One detail per part of the stay, in order, with the totals of all parts.
    std::vector<clsSeasonDetail> details;
    Money incl, excl, subhireIncl;
};

Reference referencePrice(Context& context, Connection& db, const QString& item, QDate start, bool includesTax,
                         int nights)
{
    Reference r;
    const TaxTypeList& taxes = TaxTypesOf(context);
    const bool taxOn = context.gParameters->TaxAllow;
    std::vector<std::pair<qint64, int>> parts;  // season, nights
    qint64 previous = -1;                       // the season of the night before, -1 for none
    for (int night = 0; night < nights; ++night) {
        // Night 0 ends the day after the start: from 30 January it ends on 31 January (January),
        // night 1 on 1 February (February).
        const QDate endsOn = start.addDays(night + 1);
        Recordset s = db.OpenRecordset(
            QStringLiteral("SELECT Code FROM Seasons WHERE DateStart <= ? AND DateEnd >= ? ORDER BY Code"),
            {endsOn, endsOn});
        // A night in no season is not priced and breaks the run, so the same season met again
        // after a gap starts a new part.
        const qint64 code = s.eof() ? -1 : s.field(0).toLong();
        if (code != -1 && code == previous)
            ++parts.back().second;
        else if (code != -1)
            parts.emplace_back(code, 1);
        previous = code;
    }
    for (const auto& [code, days] : parts) {
        Recordset s = db.OpenRecordset(QStringLiteral("SELECT * FROM Seasons WHERE Code = ?"), {code});
        const QDate from = s.field(QStringLiteral("DateStart")).toDate();
        const QDate to = s.field(QStringLiteral("DateEnd")).toDate();
        Recordset p = db.OpenRecordset(
            QStringLiteral(
                "SELECT Season, BuyingPrice1, BuyingPrice2, Category, Description, SupplierRentalPrice "
                "FROM SeasonalPrices, Categories WHERE Item LIKE ? AND Season = ? AND Category = CategoryName"),
            {item, code});
        clsSeasonDetail d;
        d.Code = code;
        d.Description = s.field(QStringLiteral("Description")).toString();
        d.StartDate = from;
        d.EndDate = to;
        d.DaysInBooking = days;
        // A season with no placement for the item keeps its part with zero amounts and no
        // category.
        if (!p.eof()) {
            d.Category = p.field(QStringLiteral("Category")).toString();
            if (includesTax) {
                d.InclAmount = p.field(QStringLiteral("BuyingPrice1")).toMoney() * double(days);
                // Conversion uses tax code 1; with tax off both amounts are equal.
                d.ExclAmount = taxOn ? ExclFromIncl(taxes, d.InclAmount, 1) : d.InclAmount;
            } else {
                d.ExclAmount = p.field(QStringLiteral("BuyingPrice2")).toMoney() * double(days);
                d.InclAmount = taxOn ? InclFromExcl(taxes, d.ExclAmount, 1) : d.ExclAmount;
            }
            // Subhire is always the supplier price times the nights, whichever price the stay is
            // quoted in.
            d.SubhireInclAmount = p.field(QStringLiteral("SupplierRentalPrice")).toMoney() * double(days);
        }
        r.incl += d.InclAmount;
        r.excl += d.ExclAmount;
        r.subhireIncl += d.SubhireInclAmount;
        r.details.push_back(d);
    }
    return r;
}

TEST_P(Seasons, PriceEachPartOfAStayInItsSeasonAsTheNightByNightRuleDoes)
{
    taxOn();
    addItem(QStringLiteral("CAR1"), QString());
    categoryPrices(QStringLiteral("ECO"), "115", "90", "50");
    categoryPrices(QStringLiteral("LUX"), "230", "180", "120");
    const qint64 january = addSeason("January", QDate(2024, 1, 1), QDate(2024, 1, 31));
    const qint64 february = addSeason("February", QDate(2024, 2, 1), QDate(2024, 2, 29));
    // Late March has no placement, so its parts are counted with zero amounts.
    addSeason("Late March", QDate(2024, 3, 10), QDate(2024, 3, 31));
    place(QStringLiteral("car1"), january, QStringLiteral("ECO"));
    place(QStringLiteral("CAR1"), february, QStringLiteral("LUX"));

    // January and February follow each other; the days before January, 1 to 9 March and
    // those after March are in no season.
    struct Stay {
        const char* name;
        QDate start;
        int nights;
        std::vector<int> days;  // nights per season part
    };
    // E.g. AcrossTheGap: 28 February for 12 nights ends one night on 29 February, nine from 1 to 9
    // March in no season and two on 10 and 11 March, giving {1, 2}.
    const Stay stays[] = {
        {"OneSeason", QDate(2024, 1, 10), 3, {3}},
        {"Spanning", QDate(2024, 1, 30), 3, {1, 2}},
        {"LastNightEndsOnTheNextSeasonsFirstDay", QDate(2024, 1, 30), 2, {1, 1}},
        {"OnlyNightEndsOnTheNextSeasonsFirstDay", QDate(2024, 1, 31), 1, {1}},
        {"ArrivingOnTheLastDay", QDate(2024, 1, 31), 2, {2}},
        {"StartingOnADayInNoSeason", QDate(2023, 12, 31), 2, {2}},
        {"StartingBeforeAnySeason", QDate(2023, 12, 29), 4, {2}},
        {"NoSeason", QDate(2024, 3, 1), 3, {}},
        {"FirstSeasonMetLate", QDate(2024, 3, 8), 4, {3}},
        {"LastNightEndsOnTheSeasonsFirstDay", QDate(2024, 3, 8), 2, {1}},
        {"LeavingIntoNoSeason", QDate(2024, 2, 28), 3, {1}},
        {"AcrossTheGap", QDate(2024, 2, 28), 12, {1, 2}},
        {"LeavingAfterTheLastSeason", QDate(2024, 3, 30), 3, {1}},
        {"NoNights", QDate(2024, 1, 10), 0, {}},
        {"WholeYear", QDate(2023, 12, 20), 120, {31, 29, 22}},
    };
    for (const bool includesTax : {true, false}) {
        for (const Stay& stay : stays) {
            SCOPED_TRACE(std::string(stay.name) + (includesTax ? " with tax" : " without tax"));
            clsSeason season(*context);
            const Money total = season.SeasonIncl(QStringLiteral("CAR1"), stay.start, includesTax, 1, 1, stay.nights);
            const Reference expected =
                referencePrice(*context, db(), QStringLiteral("CAR1"), stay.start, includesTax, stay.nights);
            // Checks the table of stays against the reference before the season code is compared
            // with either.
            ASSERT_EQ(expected.details.size(), stay.days.size());
            EXPECT_EQ(season.SeasonCount(), int(stay.days.size()));
            // Details are compared only when the part counts agree, so Details(i) is never read
            // past the end.
            if (season.SeasonCount() != int(stay.days.size()))
                continue;
            for (int i = 0; i < season.SeasonCount(); ++i) {
                const clsSeasonDetail& d = season.Details(i);
                const clsSeasonDetail& e = expected.details[size_t(i)];
                EXPECT_EQ(d.DaysInBooking, stay.days[size_t(i)]);
                EXPECT_EQ(d.Code, e.Code);
                EXPECT_EQ(d.Description, e.Description);
                EXPECT_EQ(d.Category, e.Category);
                EXPECT_EQ(d.StartDate, e.StartDate);
                EXPECT_EQ(d.EndDate, e.EndDate);
                EXPECT_EQ(d.InclAmount, e.InclAmount);
                EXPECT_EQ(d.ExclAmount, e.ExclAmount);
                EXPECT_EQ(d.TaxAmount, e.InclAmount - e.ExclAmount);
                EXPECT_EQ(d.SubhireInclAmount, e.SubhireInclAmount);
                // Subhire without tax is taken from the inclusive subhire at tax code 1.
                EXPECT_EQ(d.SubhireExclAmount, ExclFromIncl(TaxTypesOf(*context), e.SubhireInclAmount, 1));
            }
            EXPECT_EQ(total, expected.incl);
            EXPECT_EQ(season.OverAllIncl, expected.incl);
            EXPECT_EQ(season.OverAllExcl, expected.excl);
            EXPECT_EQ(season.OverAllTax, expected.incl - expected.excl);
            EXPECT_EQ(season.OverAllSubhireIncl, expected.subhireIncl);
        }
    }
    // The three nights inside January at 115.00 a night with tax.
    clsSeason season(*context);
    EXPECT_EQ(season.SeasonIncl(QStringLiteral("CAR1"), QDate(2024, 1, 10), true, 1, 1, 3), money("345"));
    EXPECT_EQ(season.OverAllExcl, money("300"));
    EXPECT_EQ(season.Details(0).Category, QStringLiteral("ECO"));
    // Two nights from 30 January: one at January's 115.00, the one ending on 1 February at
    // February's 230.00.
    EXPECT_EQ(season.SeasonIncl(QStringLiteral("CAR1"), QDate(2024, 1, 30), true, 1, 1, 2), money("345"));
}

TEST_P(Seasons, WithoutTaxOrATaxableItemExclusiveEqualsInclusive)
{
    // The item does not allow tax; tax is turned on only after the season and placement exist.
    addItem(QStringLiteral("FREE"), QString(), {}, {}, false);
    categoryPrices(QStringLiteral("ECO"), "115", "90", "50");
    place(QStringLiteral("FREE"), addSeason("All", QDate(2024, 1, 1), QDate(2024, 12, 31)), QStringLiteral("ECO"));
    taxOn();
    clsSeason season(*context);
    // Priced without tax: 2 nights × 90.00 = 180.00, and exclusive equals inclusive because the
    // item is not taxed.
    EXPECT_EQ(season.SeasonIncl(QStringLiteral("FREE"), QDate(2024, 6, 1), false, 1, 1, 2), money("180"));
    EXPECT_EQ(season.OverAllExcl, money("180"));
    // Subhire is 2 × 50.00 = 100.00, with no tax on it.
    EXPECT_EQ(season.OverAllSubhireExcl, money("100"));
    EXPECT_EQ(season.OverAllSubhireTax, Money());
}

TEST_P(Seasons, DeletingASeasonDeletesItsPlacements)
{
    const qint64 keep = addSeason("Keep", QDate(2024, 1, 1), QDate(2024, 1, 31));
    const qint64 gone = addSeason("Gone", QDate(2024, 2, 1), QDate(2024, 2, 28));
    place(QStringLiteral("CAR1"), keep, QStringLiteral("ECO"));
    place(QStringLiteral("CAR1"), gone, QStringLiteral("LUX"));
    place(QStringLiteral("CAR2"), gone, QStringLiteral("LUX"));
    clsSeason season(*context);
    season.LoadFromId(gone);
    EXPECT_EQ(season.Description, QStringLiteral("Gone"));
    // Removes the season with its placements for every item, leaving the other season's placement.
    season.DeleteSeason();
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM Seasons")), 1);
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM SeasonalPrices")), 1);
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM SeasonalPrices WHERE Season = ?"), {keep}), 1);
}

TEST_P(Seasons, FollowEachOtherFromTheFirstOnesStart)
{
    collSeasons seasons(*context);
    // With no season yet the next one starts on today's date, 15 March by the fixed clock.
    EXPECT_EQ(seasons.NextSeasonStart(), QDate(2024, 3, 15));
    clsSeason first(*context);
    first.Description = QStringLiteral("Spring");
    first.dateStart = QDate(2024, 4, 1);
    first.dateEnd = QDate(2024, 4, 30);
    seasons.AddSeason(first);
    // The next start is the day after the last season's end.
    EXPECT_EQ(seasons.NextSeasonStart(), QDate(2024, 5, 1));

    clsSeason second(*context);
    second.Description = QStringLiteral("Summer");
    second.dateStart = QDate(2024, 6, 1);
    second.dateEnd = QDate(2024, 7, 31);
    seasons.AddSeason(second);
    // The given 1 June start is replaced by 1 May, so no gap opens between seasons; the end stays
    // 31 July.
    EXPECT_EQ(second.dateStart, QDate(2024, 5, 1));
    ASSERT_EQ(seasons.Count(), 2);
    EXPECT_EQ(seasons.Item(1).dateStart, QDate(2024, 5, 1));

    clsSeason bad(*context);
    bad.dateEnd = QDate(2024, 12, 31);
    try {
        seasons.AddSeason(bad);
        ADD_FAILURE() << "a season without description was added";
    } catch (const Refusal& e) {
        EXPECT_EQ(e.message(), QStringLiteral("Enter a Description for Season"));
    }
    // This season would start on 1 August, the day after Summer, and end that same day, which is
    // refused as having no length.
    bad.Description = QStringLiteral("Short");
    bad.dateEnd = QDate(2024, 8, 1);
    try {
        seasons.AddSeason(bad);
        ADD_FAILURE() << "a season of no length was added";
    } catch (const Refusal& e) {
        EXPECT_EQ(e.message(), QStringLiteral("A Season must be at least one day in length"));
        EXPECT_EQ(e.title(), QStringLiteral("Invalid Season Length"));
    }
    // Both refused seasons left the table as it was.
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM Seasons")), 2);
}

TEST_P(Seasons, OnlyProvisionalOnesChangeAndTheFollowingSeasonMovesAlong)
{
    // Today, 15 March, lies in Current, so it has started; April and May are still provisional.
    const qint64 current = addSeason("Current", QDate(2024, 3, 1), QDate(2024, 3, 31));
    const qint64 april = addSeason("April", QDate(2024, 4, 1), QDate(2024, 4, 30));
    const qint64 may = addSeason("May", QDate(2024, 5, 1), QDate(2024, 5, 31));
    collSeasons seasons(*context);

    clsSeason started(*context);
    started.LoadFromId(current);
    started.Description = QStringLiteral("Changed");
    EXPECT_THROW(seasons.EditSeason(started), Refusal);
    try {
        seasons.DeleteSeason(current);
        ADD_FAILURE() << "a season already started was deleted";
    } catch (const Refusal& e) {
        EXPECT_EQ(e.message(), QStringLiteral("Only Provisional Seasons may be Deleted"));
        EXPECT_EQ(e.title(), QStringLiteral("Unable to Delete"));
    }

    clsSeason edited(*context);
    edited.LoadFromId(april);
    // Start changes are ignored: the stored start stays 1 April.
    edited.dateStart = QDate(2024, 1, 1);  // the start stays where the seasons put it
    edited.dateEnd = QDate(2024, 5, 10);
    seasons.EditSeason(edited);
    clsSeason following(*context);
    following.LoadFromId(may);
    // May now starts the day after April's new end and keeps its own end.
    EXPECT_EQ(following.dateStart, QDate(2024, 5, 11));
    EXPECT_EQ(following.dateEnd, QDate(2024, 5, 31));
    clsSeason stored(*context);
    stored.LoadFromId(april);
    EXPECT_EQ(stored.dateStart, QDate(2024, 4, 1));
    EXPECT_EQ(stored.dateEnd, QDate(2024, 5, 10));

    // April's end reaching May's end is refused, and May stays where the last edit put it.
    edited.dateEnd = QDate(2024, 5, 31);
    EXPECT_THROW(seasons.EditSeason(edited), Refusal);
    following.LoadFromId(may);
    EXPECT_EQ(following.dateStart, QDate(2024, 5, 11));

    // A "no" leaves May in place; a "yes" deletes it after the prompt naming it.
    interaction.answer(false);
    EXPECT_FALSE(seasons.DeleteSeason(may));
    interaction.answer(true);
    EXPECT_TRUE(seasons.DeleteSeason(may));
    EXPECT_EQ(interaction.log().last().message, QStringLiteral("Delete Season: May ?"));
    EXPECT_EQ(interaction.log().last().title, QStringLiteral("Delete"));
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM Seasons")), 2);
}

RVH_INSTANTIATE_DATABASE_TEST(Seasons);

}  // namespace
}  // namespace rvh
