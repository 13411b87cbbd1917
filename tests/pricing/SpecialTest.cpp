/*
 * Tests specials and their schedule lines. It checks whether a special is in effect at a fixed
 * clock instant, how ordinal suffixes and line descriptions are worded, and how collSpecials
 * saves, loads, reverts and removes specials in the database. The `line` and `between` builders
 * make schedule items. The parameterized suites feed EffectCase and SuffixCase values through
 * gtest, and PrintTo overloads give each case a readable name. The store tests use the PricingTest
 * fixture's context, `db()` and `count` helpers and are instantiated through
 * RVH_INSTANTIATE_DATABASE_TEST.
 */
#include "PricingTestSupport.h"
#include "pricing/Special.h"

#include <gtest/gtest.h>
#include <QLocale>
#include "Context.h"
#include "Errors.h"

namespace rvh {
namespace {

// Builds a schedule line whose start and end carry only a time of day on a fixed 2000-01-01 date.
// Detail holds the weekday or day of month, and SpecifiedDate is used only by on-date lines. The
// cases below pass on 2023 and 2024 clocks, so only the time part of these start and end values
// counts.
clsScheduleItem line(int type, QTime from, QTime to, int detail = 0, QDate date = {})
{
    clsScheduleItem item;
    item.ScheduleType = type;
    item.Detail = detail;
    item.SpecifiedDate = date;
    item.ScheduledStart = QDateTime(QDate(2000, 1, 1), from);
    item.ScheduledEnd = QDateTime(QDate(2000, 1, 1), to);
    return item;
}

// Between-dates lines keep full date-times, because for them the dates are what decide.
clsScheduleItem between(const QDateTime& from, const QDateTime& to)
{
    clsScheduleItem item;
    item.ScheduleType = ScheduleBetweenDates;
    item.ScheduledStart = from;
    item.ScheduledEnd = to;
    return item;
}

// One case: a schedule line, the clock instant it is judged at, and the InEffect result expected.
struct EffectCase {
    const char* name;
    clsScheduleItem line;
    QDateTime now;
    bool inEffect;
};
// Lets gtest print the case by its name in failure messages instead of dumping the struct's bytes.
void PrintTo(const EffectCase& c, std::ostream* os)
{
    *os << c.name;
}

class SpecialInEffect : public testing::TestWithParam<EffectCase> {};

TEST_P(SpecialInEffect, MatchesItsScheduleAgainstTheClock)
{
    const EffectCase& c = GetParam();
    auto clock = std::make_unique<FixedClock>(c.now);
    Context context(std::move(clock));
    clsSpecial special(context);
    // Every special also carries an on-date line for 1999-01-01, which no clock here matches. The
    // case's own line therefore decides, and a non-matching first line must not hide a matching
    // second one.
    special.ScheduleItems = {line(ScheduleOnDate, QTime(0, 0), QTime(23, 59, 59), 0, QDate(1999, 1, 1)), c.line};
    EXPECT_EQ(special.InEffect(), c.inEffect);
}

const QTime kMidnight(0, 0);
const QTime kNoon(12, 0);
const QTime kLast(23, 59, 59);
const QDate kMonday(2024, 3, 18);
// kMonday, 2024-03-18, is a Monday. A daily window ending at 17:00 still holds at 17:00:00.500 but
// not at 17:00:01. Weekly Detail counts from Sunday, with 1 for Sunday and 2 for Monday. End of
// month is 28 February in 2023 but 29 February in 2024. A between-dates line from the 10th at
// 20:00 to the 18th at 06:00 ignores its times: 01:00 on the 10th and 23:00 on the 18th are in
// effect, the 19th is not. Unknown type 7 is never in effect.
INSTANTIATE_TEST_SUITE_P(
    Specials, SpecialInEffect,
    testing::Values(
        EffectCase{"DailyInTheWindow", line(ScheduleDaily, QTime(8, 0), QTime(17, 0)), QDateTime(kMonday, QTime(10, 0)),
                   true},
        EffectCase{"DailyAtTheWindowsEnd", line(ScheduleDaily, QTime(8, 0), QTime(17, 0)),
                   QDateTime(kMonday, QTime(17, 0, 0, 500)), true},
        EffectCase{"DailyAfterTheWindow", line(ScheduleDaily, QTime(8, 0), QTime(17, 0)),
                   QDateTime(kMonday, QTime(17, 0, 1)), false},
        EffectCase{"MondayMorning", line(ScheduleWeekly, kMidnight, kNoon, 2), QDateTime(kMonday, QTime(9, 0)), true},
        EffectCase{"MondayAfternoon", line(ScheduleWeekly, kMidnight, kNoon, 2), QDateTime(kMonday, QTime(13, 0)),
                   false},
        EffectCase{"TuesdayMorning", line(ScheduleWeekly, kMidnight, kNoon, 2),
                   QDateTime(kMonday.addDays(1), QTime(9, 0)), false},
        EffectCase{"SundayIsDayOne", line(ScheduleWeekly, kMidnight, kLast, 1),
                   QDateTime(kMonday.addDays(-1), QTime(9, 0)), true},
        EffectCase{"MonthlyOnItsDay", line(ScheduleMonthly, kMidnight, kLast, 18), QDateTime(kMonday, kNoon), true},
        EffectCase{"MonthlyOnAnotherDay", line(ScheduleMonthly, kMidnight, kLast, 17), QDateTime(kMonday, kNoon),
                   false},
        EffectCase{"MonthEndOn28FebruaryOfACommonYear", line(ScheduleEndOfMonth, kMidnight, kLast),
                   QDateTime(QDate(2023, 2, 28), kNoon), true},
        EffectCase{"MonthEndNotOn28FebruaryOfALeapYear", line(ScheduleEndOfMonth, kMidnight, kLast),
                   QDateTime(QDate(2024, 2, 28), kNoon), false},
        EffectCase{"MonthEndOn29FebruaryOfALeapYear", line(ScheduleEndOfMonth, kMidnight, kLast),
                   QDateTime(QDate(2024, 2, 29), kNoon), true},
        EffectCase{"OnItsDate", line(ScheduleOnDate, QTime(8, 0), QTime(9, 0), 0, kMonday),
                   QDateTime(kMonday, QTime(8, 30)), true},
        EffectCase{"OnItsDateOutsideTheWindow", line(ScheduleOnDate, QTime(8, 0), QTime(9, 0), 0, kMonday),
                   QDateTime(kMonday, QTime(9, 30)), false},
        EffectCase{"BetweenDatesOnTheLastDayAfterItsTime",
                   between(QDateTime(QDate(2024, 3, 10), QTime(20, 0)), QDateTime(kMonday, QTime(6, 0))),
                   QDateTime(kMonday, QTime(23, 0)), true},
        EffectCase{"BetweenDatesOnTheFirstDayBeforeItsTime",
                   between(QDateTime(QDate(2024, 3, 10), QTime(20, 0)), QDateTime(kMonday, QTime(6, 0))),
                   QDateTime(QDate(2024, 3, 10), QTime(1, 0)), true},
        EffectCase{"BetweenDatesTheDayAfter",
                   between(QDateTime(QDate(2024, 3, 10), QTime(20, 0)), QDateTime(kMonday, QTime(6, 0))),
                   QDateTime(kMonday.addDays(1), QTime(1, 0)), false},
        EffectCase{"UnknownType", line(7, kMidnight, kLast), QDateTime(kMonday, kNoon), false}),
    caseName<EffectCase>);

// A day number paired with the ordinal suffix expected for it.
struct SuffixCase {
    int number;
    const char* suffix;
};
void PrintTo(const SuffixCase& c, std::ostream* os)
{
    *os << c.number;
}

class Ordinal : public testing::TestWithParam<SuffixCase> {};

// The suffix follows the last digit alone, so 11, 12 and 13 give "st", "nd" and "rd", and 31 gives
// "st".
TEST_P(Ordinal, FollowsTheLastDigitOnly)
{
    EXPECT_EQ(OrdinalSuffix(GetParam().number), QLatin1String(GetParam().suffix));
}

// The lambda names each case by its number, which gives gtest a valid alphanumeric name for it.
INSTANTIATE_TEST_SUITE_P(Specials, Ordinal,
                         testing::Values(SuffixCase{1, "st"}, SuffixCase{2, "nd"}, SuffixCase{3, "rd"},
                                         SuffixCase{4, "th"}, SuffixCase{11, "st"}, SuffixCase{12, "nd"},
                                         SuffixCase{13, "rd"}, SuffixCase{20, "th"}, SuffixCase{31, "st"}),
                         [](const testing::TestParamInfo<SuffixCase>& p) { return std::to_string(p.param.number); });

// A weekly Detail of 2 maps to QLocale's dayName(1) and a Detail of 1 to dayName(7), because
// QLocale counts from Monday. A monthly line reuses OrdinalSuffix, hence "11st".
TEST(ScheduleDescription, NamesEachKindOfLine)
{
    // The default locale, so the expected day names and date formats match whatever locale the run
    // uses.
    const QLocale locale;
    EXPECT_EQ(line(ScheduleDaily, kMidnight, kNoon).Description(), QStringLiteral("Daily"));
    EXPECT_EQ(line(ScheduleWeekly, kMidnight, kNoon, 2).Description(), locale.dayName(1) + QStringLiteral(" (Weekly)"));
    EXPECT_EQ(line(ScheduleWeekly, kMidnight, kNoon, 1).Description(), locale.dayName(7) + QStringLiteral(" (Weekly)"));
    EXPECT_EQ(line(ScheduleMonthly, kMidnight, kNoon, 11).Description(), QStringLiteral("11st (Monthly)"));
    EXPECT_EQ(line(ScheduleEndOfMonth, kMidnight, kNoon).Description(), QStringLiteral("End Of Every Month"));
    EXPECT_EQ(line(ScheduleOnDate, kMidnight, kNoon, 0, kMonday).Description(),
              locale.toString(kMonday, QLocale::LongFormat));
    EXPECT_EQ(between(QDateTime(QDate(2024, 3, 10), kNoon), QDateTime(kMonday, kNoon)).Description(),
              locale.toString(QDate(2024, 3, 10), QLocale::ShortFormat) + QStringLiteral(" To ") +
                  locale.toString(kMonday, QLocale::ShortFormat));
}

// Builds unsaved specials bound to the fixture's database context.
class SpecialStore : public PricingTest {
protected:
    clsSpecial special(const char* description, std::vector<clsScheduleItem> lines)
    {
        clsSpecial s(*context);
        s.Description = QLatin1String(description);
        s.ScheduleItems = std::move(lines);
        return s;
    }
};

// Saving again after an edit must update the same row and replace its schedule, not add a second
// special.
TEST_P(SpecialStore, SavesTheSpecialWithItsScheduleAndLoadsThemBack)
{
    clsSpecial weekend = special(
        "Weekend", {line(ScheduleWeekly, QTime(8, 0), kNoon, 7), line(ScheduleOnDate, kMidnight, kLast, 0, kMonday)});
    weekend.Save();
    ASSERT_NE(weekend.ID, 0);
    // Drops the on-date line, so the second save has to delete its stored row.
    weekend.ScheduleItems.pop_back();
    weekend.Description = QStringLiteral("Saturday");
    weekend.Save();
    clsSpecial other = special("Other", {line(ScheduleDaily, kMidnight, kLast)});
    other.Save();
    EXPECT_NE(other.ID, weekend.ID);

    collSpecials specials(*context);
    specials.LoadAll();
    // Item(0) is expected to be the special saved first.
    ASSERT_EQ(specials.Count(), 2);
    const clsSpecial& loaded = specials.Item(0);
    EXPECT_EQ(loaded.ID, weekend.ID);
    EXPECT_EQ(loaded.Description, QStringLiteral("Saturday"));
    ASSERT_EQ(loaded.ScheduleItems.size(), 1u);
    EXPECT_EQ(loaded.ScheduleItems[0].ScheduleType, ScheduleWeekly);
    EXPECT_EQ(loaded.ScheduleItems[0].Detail, 7);
    EXPECT_EQ(loaded.ScheduleItems[0].ScheduledStart.time(), QTime(8, 0));
    EXPECT_EQ(loaded.ScheduleItems[0].ScheduledEnd.time(), kNoon);
    // Two rows remain: Weekend's one surviving line and Other's daily line. This shows the re-save
    // removed the dropped line instead of leaving it behind.
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM SpecialScheduleItems")), 2);
}

// Uniqueness ignores case, a whitespace-only description is refused, and a refused save writes
// nothing, so only the first special is stored.
TEST_P(SpecialStore, RefusesAnEmptyOrTakenDescription)
{
    special("Happy Hour", {}).Save();
    clsSpecial copy = special("happy hour", {});
    EXPECT_FALSE(copy.IsDescriptionUnique());
    EXPECT_THROW(copy.Save(), Refusal);
    clsSpecial blank = special(" ", {});
    EXPECT_THROW(blank.Save(), Refusal);
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM Specials")), 1);

    collSpecials specials(*context);
    specials.LoadAll();
    // A loaded special does not clash with its own stored row.
    EXPECT_TRUE(specials.Item(0).IsDescriptionUnique());
}

// Remove must delete the special's schedule lines and rate prices along with the row.
// RevertSpecial must reload one special's stored values over unsaved edits.
TEST_P(SpecialStore, RemoveTakesTheScheduleAndPricesAlongAndRevertDropsEdits)
{
    clsSpecial first = special("First", {line(ScheduleDaily, kMidnight, kLast)});
    first.Save();
    clsSpecial second = special("Second", {line(ScheduleDaily, kMidnight, kLast)});
    second.Save();
    // A rate price for the first special only, so that Remove can be seen taking it away.
    db().ExecuteSql(QStringLiteral("INSERT INTO SpecialRatePrices (SpecialId, RateCode, ExclUnitPrice, InclUnitPrice) "
                                   "VALUES (?, 'KM', 1, 1)"),
                    {first.ID});

    collSpecials specials(*context);
    specials.LoadAll();
    specials.ItemById(second.ID)->Description = QStringLiteral("Edited");
    specials.ItemById(second.ID)->ScheduleItems.clear();
    // Undoes both the description edit and the cleared schedule of the second special.
    specials.RevertSpecial(second.ID);
    EXPECT_EQ(specials.ItemById(second.ID)->Description, QStringLiteral("Second"));
    EXPECT_EQ(specials.ItemById(second.ID)->ScheduleItems.size(), 1u);

    specials.Remove(first.ID);
    EXPECT_EQ(specials.Count(), 1);
    EXPECT_EQ(specials.ItemById(first.ID), nullptr);
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM Specials")), 1);
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM SpecialScheduleItems WHERE SpecialId = ?"), {first.ID}), 0);
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM SpecialRatePrices")), 0);
}

// Runs every SpecialStore test through the shared database instantiation.
RVH_INSTANTIATE_DATABASE_TEST(SpecialStore);

}  // namespace
}  // namespace rvh
