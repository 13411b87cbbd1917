/*
 * Tests the search for reservation charge lines priced otherwise than their rate, the update that
 * reprices the chosen reservations, and the HTML report of what was found. Bookings and their
 * charge lines are written straight into the tables, so each test sets exactly the statuses,
 * quantities and amounts it checks.
 */
#include "PricingTestSupport.h"
#include "pricing/RateCheck.h"

#include <gtest/gtest.h>

namespace rvh {
namespace {

class IncorrectRates : public PricingTest {
protected:
    // The status letter and invoiced flag are what decide whether a reservation is searched.
    void booking(qint64 number, const char* status, bool invoiced = false)
    {
        db().ExecuteSql(QStringLiteral("INSERT INTO Bookings (BookingNumber, Status, Invoiced) VALUES (?, ?, ?)"),
                        {number, QLatin1String(status), invoiced});
    }
    void line(qint64 booking, const QString& rate, double qty, const char* incl, const char* taxPerc = "0")
    {
        // The inclusive amount is stored as the exclusive one too; only TaxPerc says how much tax
        // a line holds.
        db().ExecuteSql(QStringLiteral("INSERT INTO ReservationAdditionalCosts (ReservationNum, RateCode, Qty, "
                                       "InclCharge, ExclCharge, TaxPerc) VALUES (?, ?, ?, ?, ?, ?)"),
                        {booking, rate, qty, moneyValue(incl), moneyValue(incl), moneyValue(taxPerc)});
    }
};

TEST_P(IncorrectRates, AreTheLinesOfOpenReservationsPricedOtherwise)
{
    addRate(QStringLiteral("INS"), "50");
    addRate(QStringLiteral("THIRD"), "33.3333");
    booking(1, "D");
    booking(2, "C");
    booking(3, "D", true);
    booking(4, "P");
    // Only the 45.00 line of reservation 1 and reservation 4's 90.00 for 2 (45.00 each) differ
    // from 50.00; "ins" at 150.00 for 3 matches ignoring case, 3 × 33.3333 matches 99.9999, the
    // quantity-0 line is skipped, and reservations 2 (status C) and 3 (invoiced) are not searched.
    line(4, QStringLiteral("INS"), 2, "90");
    line(1, QStringLiteral("ins"), 3, "150");
    line(1, QStringLiteral("THIRD"), 3, "99.9999");
    line(1, QStringLiteral("INS"), 0, "10");
    line(1, QStringLiteral("INS"), 1, "45");
    line(2, QStringLiteral("INS"), 1, "40");
    line(3, QStringLiteral("INS"), 1, "40");

    const std::vector<IncorrectRate> rates = FindIncorrectRates(*context);
    // Results come in reservation order, 1 before 4, although 4's line was inserted first.
    ASSERT_EQ(rates.size(), 2u);
    EXPECT_EQ(rates[0].ReservationNum, 1);
    EXPECT_EQ(rates[0].Code, QStringLiteral("INS"));
    EXPECT_EQ(rates[0].Rate, money("50"));
    EXPECT_EQ(rates[0].AddRate, money("45"));
    EXPECT_EQ(rates[1].ReservationNum, 4);
    EXPECT_EQ(rates[1].AddRate, money("45"));
}

TEST_P(IncorrectRates, UpdateRepricesOnlyTheChosenReservationsKeepingTheirTax)
{
    // INS costs 57.50, so 2 of them should be 115.00 inclusive where the lines hold 100.00.
    taxOn();
    addRate(QStringLiteral("INS"), "57.5");
    booking(1, "D");
    booking(2, "D");
    line(1, QStringLiteral("INS"), 2, "100", "15");
    line(1, QStringLiteral("INS"), 1, "57.5", "15");
    line(2, QStringLiteral("INS"), 2, "100", "15");

    // Only reservation 1 is chosen, and it holds one wrongly priced line.
    EXPECT_EQ(UpdateIncorrectRates(*context, {1}), 1);
    const auto amounts = [&](qint64 booking) {
        Recordset rs =
            db().OpenRecordset(QStringLiteral("SELECT InclCharge, ExclCharge FROM ReservationAdditionalCosts "
                                              "WHERE ReservationNum = ? AND Qty = 2"),
                               {booking});
        return std::pair{rs.field(0).toMoney(), rs.field(1).toMoney()};
    };
    // Repriced to 2 × 57.50 = 115.00 with its 15 % kept, giving 100.00 exclusive; reservation 2
    // keeps its old amounts and is still found afterwards.
    EXPECT_EQ(amounts(1), std::pair(money("115"), money("100")));
    EXPECT_EQ(amounts(2), std::pair(money("100"), money("100")));
    ASSERT_EQ(FindIncorrectRates(*context).size(), 1u);
    EXPECT_EQ(FindIncorrectRates(*context)[0].ReservationNum, 2);
}

TEST_P(IncorrectRates, TheReportEscapesEveryValue)
{
    // Each value carries characters HTML treats specially, so any value left unescaped shows in
    // the text.
    context->gParameters->CompanyName = QStringLiteral("Bob & <Sons>");
    const QString html = IncorrectRatesReport(*context, {{7, QStringLiteral("<b>KM</b>"), money("2.5"), money("2")}});
    EXPECT_TRUE(html.contains(QStringLiteral("<title>INCORRECT RATES REPORT</title>")));
    EXPECT_TRUE(html.contains(QStringLiteral("Bob &amp; &lt;Sons&gt;")));
    EXPECT_TRUE(html.contains(QStringLiteral("&lt;b&gt;KM&lt;/b&gt;")));
    EXPECT_FALSE(html.contains(QStringLiteral("<b>KM")));
    // Money is written with two decimals, 2.5 as 2.50, and the reservation number appears alone in
    // its cell.
    EXPECT_TRUE(html.contains(QStringLiteral(">2.50<")));
    EXPECT_TRUE(html.contains(QStringLiteral(">7<")));
}

RVH_INSTANTIATE_DATABASE_TEST(IncorrectRates);

}  // namespace
}  // namespace rvh
