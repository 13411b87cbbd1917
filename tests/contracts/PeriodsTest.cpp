/*
 * Tests the billing-period, contract-end and escalation helpers against worked calendars and
 * amounts. billingPeriods splits a contract by its type and billing day, contractEndDate runs a
 * term to its last day, escalateOnce and proRated round money to cents, and escalationSteps and
 * clsContractItem::MonthlyAmount count yearly escalations from the contract start. The period
 * cases are compared as formatted strings, so a whole split is checked at once.
 */
#include "contracts/ContractItem.h"
#include "contracts/Escalation.h"
#include "contracts/Periods.h"

#include "QtPrinters.h"

#include <gtest/gtest.h>
#include <vector>

namespace rvh {
namespace {

QDate d(int y, int m, int day)
{
    return QDate(y, m, day);
}

// Formats each period as d/M-d/M joined by spaces, the year left out, to match the expected
// strings.
QString show(const std::vector<PeriodDates>& periods)
{
    QStringList parts;
    for (const PeriodDates& p : periods)
        parts << p.start.toString(QStringLiteral("d/M")) + QLatin1Char('-') + p.end.toString(QStringLiteral("d/M"));
    return parts.join(QLatin1Char(' '));
}

struct PeriodCase {
    const char* name;
    QDate start;
    QDate end;
    int type;
    int billingDay;
    const char* expected;
};

TEST(BillingPeriods, SplitTheContractAsItsTypeAndTheCustomersBillingDaySay)
{
    // With billing day 25 a first period ends on the 25th, while the case starting on the 26th
    // expects periods ending on the 24th. Billing day 30 stops at 28 February and resumes on 30
    // March, weekly ignores the billing day, and an end before the start gives no periods.
    const PeriodCase cases[] = {
        {"calendar months", d(2024, 3, 1), d(2024, 8, 31), kFixedMonthly, 0,
         "1/3-31/3 1/4-30/4 1/5-31/5 1/6-30/6 1/7-31/7 1/8-31/8"},
        {"started before the billing day", d(2024, 3, 10), d(2024, 6, 30), kFixedMonthly, 25,
         "10/3-25/3 26/3-25/4 26/4-25/5 26/5-25/6 26/6-30/6"},
        {"started on the billing day or later", d(2024, 3, 26), d(2024, 6, 30), kMonthToMonth, 25,
         "26/3-24/4 25/4-24/5 25/5-24/6 25/6-30/6"},
        {"billing day 1 ends with the month", d(2024, 3, 5), d(2024, 5, 31), kFixedMonthly, 1,
         "5/3-31/3 1/4-30/4 1/5-31/5"},
        {"billing day past February keeps its day", d(2025, 1, 10), d(2025, 5, 31), kFixedMonthly, 30,
         "10/1-30/1 31/1-28/2 1/3-30/3 31/3-30/4 1/5-30/5 31/5-31/5"},
        {"billing day 31 is each month's last day", d(2024, 1, 15), d(2024, 4, 30), kFixedMonthly, 31,
         "15/1-31/1 1/2-29/2 1/3-31/3 1/4-30/4"},
        {"never past the end", d(2024, 3, 10), d(2024, 3, 20), kFixedMonthly, 0, "10/3-20/3"},
        {"a shorter last month", d(2024, 3, 1), d(2024, 5, 15), kFixedMonthly, 0, "1/3-31/3 1/4-30/4 1/5-15/5"},
        {"weeks, the last one shorter", d(2024, 3, 1), d(2024, 3, 20), kFixedWeekly, 25, "1/3-7/3 8/3-14/3 15/3-20/3"},
        {"an end before the start", d(2024, 3, 10), d(2024, 3, 9), kFixedMonthly, 0, ""},
    };
    for (const PeriodCase& c : cases)
        EXPECT_EQ(show(billingPeriods(c.start, c.end, c.type, c.billingDay)), QLatin1String(c.expected)) << c.name;
}

TEST(BillingPeriods, ShortPeriodsKnowTheRegularPeriodTheyArePartOf)
{
    // regularDays is the length of the full period a short one sits in: 26 February to 25 March
    // 2024 is 4 + 25 = 29 days in a leap year.
    const auto withBillingDay = billingPeriods(d(2024, 3, 10), d(2024, 5, 10), kFixedMonthly, 25);
    ASSERT_EQ(withBillingDay.size(), 3u);
    EXPECT_EQ(withBillingDay[0].regularDays, 29);  // 26 Feb - 25 Mar
    EXPECT_EQ(withBillingDay[1].regularDays, 31);  // 26 Mar - 25 Apr
    EXPECT_EQ(withBillingDay[2].days(), 15);       // 26 Apr - 10 May of 30
    EXPECT_EQ(withBillingDay[2].regularDays, 30);
    // A three-day weekly stub still belongs to a 7-day week.
    EXPECT_EQ(billingPeriods(d(2024, 3, 1), d(2024, 3, 3), kFixedWeekly, 0)[0].regularDays, 7);
}

TEST(ContractEndDate, RunsTheMonthsToTheDayBeforeOrAWholeNumberOfWeeks)
{
    struct Case {
        QDate start;
        int months;
        int type;
        QDate expected;
    };
    // 31 January plus a month ends on 28 February, never spilling into March. A weekly term rounds
    // the month up to whole weeks: 31 days become 35, and 1 March + 34 days is 4 April.
    const Case cases[] = {
        {d(2024, 3, 1), 6, kFixedMonthly, d(2024, 8, 31)},
        {d(2024, 3, 10), 1, kMonthToMonth, d(2024, 4, 9)},
        {d(2025, 1, 31), 1, kFixedMonthly, d(2025, 2, 28)},
        {d(2024, 1, 30), 1, kFixedMonthly, d(2024, 2, 29)},
        {d(2024, 11, 15), 12, kFixedMonthly, d(2025, 11, 14)},
        // 1 - 31 March is 31 days: five weeks, to 4 April.
        {d(2024, 3, 1), 1, kFixedWeekly, d(2024, 4, 4)},
    };
    for (const Case& c : cases)
        EXPECT_EQ(contractEndDate(c.start, c.months, c.type), c.expected)
            << c.start.toString().toStdString() << " " << c.months;
}

Money m(const char* text)
{
    // Dereferences the parse result, so every literal here must be a valid amount.
    return *Money::parse(QString::fromLatin1(text));
}

TEST(Escalation, EachStepIsRoundedToCentsWithHalvesAwayFromZero)
{
    // 1070.00 × 1.07 = 1144.90 shows each step escalates the already rounded amount; 0.505 and
    // -0.505 both round away from zero; 1000 × 16 / 28 = 571.428… gives 571.43.
    EXPECT_EQ(escalateOnce(m("1000.00"), m("7")), m("1070.00"));
    EXPECT_EQ(escalateOnce(m("1070.00"), m("7")), m("1144.90"));
    EXPECT_EQ(escalateOnce(m("0.50"), m("1")), m("0.51"));        // 0.505
    EXPECT_EQ(escalateOnce(m("333.33"), m("2.5")), m("341.66"));  // 341.663 25
    EXPECT_EQ(escalateOnce(m("-0.50"), m("1")), m("-0.51"));
    EXPECT_EQ(proRated(m("1000.00"), 16, 28), m("571.43"));
    EXPECT_EQ(proRated(m("1000.00"), 31, 31), m("1000.00"));
}

TEST(Escalation, FallsDueOnceAYearInTheEscalationMonth)
{
    struct Case {
        int escMonth;
        QDate periodStart;
        int steps;
    };
    const QDate start = d(2024, 3, 10);
    // From a start of 10 March 2024 with escalation month 3, the start's own March already counts
    // one step, a second March period is still one, and March 2025 makes two. Month 1 first
    // escalates in January 2025, and months 0 and 13 never escalate.
    const Case cases[] = {
        {3, d(2024, 3, 10), 1},  // starting in the escalation month
        {3, d(2024, 3, 26), 1},  // a second period starting in March: still once
        {3, d(2025, 2, 26), 1},  {3, d(2025, 3, 1), 2}, {1, d(2024, 12, 26), 0}, {1, d(2025, 1, 1), 1},
        {12, d(2024, 12, 1), 1}, {0, d(2026, 3, 1), 0}, {13, d(2026, 3, 1), 0},
    };
    for (const Case& c : cases)
        EXPECT_EQ(escalationSteps(start, c.escMonth, c.periodStart), c.steps)
            << c.escMonth << " " << c.periodStart.toString().toStdString();
}

TEST(ContractItemAmount, IsTheEscalatedAmountOfThePeriodAcrossYearBoundaries)
{
    clsContractItem item;
    item.InitialAmount = m("1000.00");
    item.EscPerc = m("10");
    item.EscMonth = 3;
    const QDate start = d(2024, 11, 15);
    struct Case {
        QDate periodStart;
        const char* amount;
    };
    // From 15 November 2024 with 10 % each March: 1000 until March 2025, then 1100, 1210 from
    // March 2026 and 1331 by December 2027, each step taken on the last.
    const Case cases[] = {
        {d(2024, 11, 15), "1000.00"}, {d(2025, 1, 1), "1000.00"}, {d(2025, 2, 1), "1000.00"},
        {d(2025, 3, 1), "1100.00"},   {d(2026, 1, 1), "1100.00"}, {d(2026, 3, 1), "1210.00"},
        {d(2027, 12, 1), "1331.00"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(item.MonthlyAmount(start, c.periodStart), m(c.amount)) << c.periodStart.toString().toStdString();
}

TEST(ContractItemAmount, WeeklyPeriodsEscalateOnceInTheMonth)
{
    clsContractItem item;
    item.InitialAmount = m("1000.00");
    item.EscPerc = m("7");
    item.EscMonth = 3;
    const QDate start = d(2024, 2, 5);
    // Several weekly periods start in March 2024, yet each carries the single 7 % step, and the
    // April periods keep it.
    for (const PeriodDates& p : billingPeriods(start, d(2024, 4, 28), kFixedWeekly, 0))
        EXPECT_EQ(item.MonthlyAmount(start, p.start), p.start.month() < 3 ? m("1000.00") : m("1070.00"))
            << p.start.toString().toStdString();
}

}  // namespace
}  // namespace rvh
