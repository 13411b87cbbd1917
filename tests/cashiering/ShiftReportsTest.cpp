/*
 * Tests the end-of-shift reports built from saved transactions. The takings summary groups money
 * by payment method, and the cash-up compares the counted drawer with those takings and closes the
 * shift. The detailed shift summary sorts transactions by kind, and the tests also cover receipt
 * HTML and amount formatting. SetUp opens a shift for a cashier, and the take helper saves
 * numbered transactions straight into that shift with a chosen tender, so each test controls
 * exactly what every method holds. The HTML outputs are also checked for escaping of stored text,
 * and card numbers are checked to appear only masked.
 */
#include "CashieringTestSupport.h"
#include "Parameters.h"
#include "cashiering/DocumentNumbers.h"
#include "cashiering/Payments.h"
#include "cashiering/ReceiptDocument.h"
#include "cashiering/Reports.h"
#include "cashiering/ShiftReports.h"
#include "cashiering/Shifts.h"
#include "cashiering/TransactionData.h"
#include "cashiering/Transactions.h"

namespace rvh {
namespace {

class ShiftReports : public CashieringTest {
protected:
    // Stops early when the base setup skipped or failed fatally, since the context may then be
    // unusable for opening a shift.
    void SetUp() override
    {
        CashieringTest::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        cashier = cashierWithShift();
        // The shift number is read back from the logged-in user, so later tests can pass it to the
        // report builders.
        shift = context->gUser->ShiftNumber();
    }

    // Price1 defaults to the tender's total; an explicit amount covers transactions that carry no
    // tender, such as on-account sales. The returned id is read after SaveNumberedTransaction has
    // saved the transaction and given it its document number.
    qint64 take(int type, const Tender& tender, int paymentType = kPaymentTendered, const char* amount = nullptr)
    {
        clsTransaction t(*context);
        t.setShiftNumber(shift);
        t.setTransactionType(type);
        t.setPaymentType(paymentType);
        t.setPrice1(amount ? money(amount) : tender.Total());
        t.setCustCode(QStringLiteral("ACME"));
        ApplyTender(t, tender);
        SaveNumberedTransaction(*context, t);
        return t.Id();
    }

    // Set by SetUp; the split-tender test overwrites shift for each clerk it opens.
    qint64 cashier = 0;
    QString shift;
};

TEST_P(ShiftReports, TakingsCountEachMethodAtItsOwnAmountWithoutVoids)
{
    Tender card;
    card.CreditCardAmount = money("200");
    // Markup in the card type is there to test escaping in the HTML below.
    card.CreditCardType = QStringLiteral("<b>Visa & Co</b>");
    card.CreditCardNumber = QStringLiteral("4111 1111 1111 4321");
    Tender split = Tender::Cash(money("30"));
    split.CreditCardAmount = money("70");
    Tender cheque;
    cheque.ChequeAmount = money("55.5");
    cheque.ChequeNumber = QStringLiteral("000123");
    Tender bank;
    bank.BankTransferAmount = money("12");
    bank.BankType = QStringLiteral("First Bank");
    bank.BankAccountNumber = QStringLiteral("62001");
    Tender voucher;
    voucher.VoucherAmount = money("5");

    const qint64 cash = take(kTransAccPayments, Tender::Cash(money("100")));
    const qint64 byCard = take(kTransDepositsPaid, card);
    const qint64 both = take(kTransSales, split);
    take(kTransAccPayments, cheque);
    take(kTransUnallocatedFunds, bank);
    take(kTransAccPayments, voucher);
    // The 999 receipt is voided below and must appear in no section, and the 300 on-account sale
    // carries no tender, so it adds to no method.
    const qint64 voided = take(kTransAccPayments, Tender::Cash(money("999")));
    take(kTransSales, Tender(), kPaymentOnAccount, "300");
    VoidPayment(*context, voided, QStringLiteral("Keyed twice"));

    const TakingsSummary summary = BuildTakingsSummary(*context, shift);
    EXPECT_EQ(summary.Shift.UserName, QStringLiteral("anna"));
    const TakingsSection& cashSection = summary.Section(QStringLiteral("CASH"));
    ASSERT_EQ(cashSection.Lines.size(), 2u);
    // Lines are ordered by transaction type, which puts the sale's 30 ahead of the 100 receipt.
    EXPECT_EQ(cashSection.Lines[0].TransactionId, both) << "ordered by type: the sale first";
    EXPECT_EQ(cashSection.Lines[0].TypeName, QStringLiteral("Sales"));
    EXPECT_EQ(cashSection.Lines[0].Amount, money("30"));
    EXPECT_EQ(cashSection.Lines[1].TransactionId, cash);
    EXPECT_EQ(cashSection.Lines[1].DocumentNum, QStringLiteral("REC00001"));
    // 30 from the split plus 100 in cash makes 130.
    EXPECT_EQ(cashSection.Total, money("130"));
    const TakingsSection& cardSection = summary.Section(QStringLiteral("CREDIT CARD"));
    ASSERT_EQ(cardSection.Lines.size(), 2u);
    EXPECT_EQ(cardSection.Lines[0].TransactionId, both);
    EXPECT_EQ(cardSection.Lines[0].Amount, money("70"));
    EXPECT_EQ(cardSection.Lines[1].TransactionId, byCard);
    EXPECT_EQ(cardSection.Lines[1].Detail, QStringLiteral("<b>Visa & Co</b> ************4321"));
    // 70 from the split plus 200 by card makes 270.
    EXPECT_EQ(cardSection.Total, money("270"));
    EXPECT_EQ(summary.Section(QStringLiteral("CHEQUE")).Lines[0].Detail, QStringLiteral("000123"));
    EXPECT_EQ(summary.Section(QStringLiteral("BANK TRANSFER")).Lines[0].Detail, QStringLiteral("First Bank 62001"));
    EXPECT_EQ(summary.Section(QStringLiteral("VOUCHER")).Total, money("5"));
    // 130 + 270 + 55.5 + 12 + 5 makes 472.5.
    EXPECT_EQ(summary.Total, money("472.5"));

    const QString html = TakingsSummaryHtml(summary, QStringLiteral("Ravlon & Sons"));
    EXPECT_TRUE(html.contains(QStringLiteral("Daily Takings Payment Summary")));
    // The company name and the card type come out escaped, and the voided 999.00 appears nowhere.
    EXPECT_TRUE(html.contains(QStringLiteral("Ravlon &amp; Sons")));
    EXPECT_TRUE(html.contains(QStringLiteral("&lt;b&gt;Visa &amp; Co&lt;/b&gt;")));
    EXPECT_FALSE(html.contains(QStringLiteral("<b>Visa")));
    EXPECT_TRUE(html.contains(QStringLiteral(">472.50<")));
    EXPECT_FALSE(html.contains(QStringLiteral("999.00")));

    // The cash-up counts the drawer against the takings and closes the shift:
    // 150.00 counted against 130.00 of cash taken is 20.00 over.
    const CashUp up = CashUpOf(summary, money("650"), money("500"));
    // The 650 counted less the 500 float is the 150 of cash; the other methods are 472.5 - 130 =
    // 342.5, so the closing total is 150 + 342.5 = 492.5 against a balancing figure of 472.5.
    EXPECT_EQ(up.OtherTakings, money("342.5"));
    EXPECT_EQ(up.ClosingTotal(), money("492.5"));
    EXPECT_EQ(up.Balancing, money("472.5"));
    EXPECT_EQ(up.ShortOver(), money("20"));
    // Closing sets the shift's status false and stores the closing total; closing it again is
    // refused.
    CloseShiftWithCashUp(*context, shift, up);
    clsTransactionShift closed(*context);
    ASSERT_TRUE(closed.LoadFromNumber(shift));
    EXPECT_FALSE(closed.Status);
    EXPECT_EQ(closed.ShiftTotal, money("492.5"));
    EXPECT_THROW(CloseShiftWithCashUp(*context, shift, up), Refusal);
    const QString sheet = CashUpHtml(summary, up, QString());
    EXPECT_TRUE(sheet.contains(QStringLiteral("Short / Over :</td><td>20.00<")));
    EXPECT_TRUE(sheet.contains(QStringLiteral("Supervisor Signature :")));
}

// One receipt of 2,500.00 tendered in parts; the cashier counts exactly the cash part.
struct SplitTender {
    const char* name;
    Tender tender;
    // Expected totals as decimal text, in the same order as the methods list below.
    const char* byMethod[5];  // CASH, CREDIT CARD, CHEQUE, BANK TRANSFER, VOUCHER
};

// Change is stored separately, so the cash counted for a case is cash less change.
Tender tenderOf(const char* cash, const char* card, const char* cheque = "0", const char* bank = "0",
                const char* voucher = "0", const char* change = "0")
{
    Tender t = Tender::Cash(money(cash));
    t.CreditCardAmount = money(card);
    t.ChequeAmount = money(cheque);
    t.BankTransferAmount = money(bank);
    t.VoucherAmount = money(voucher);
    t.ChangeAmount = money(change);
    return t;
}

TEST_P(ShiftReports, ASplitTenderCountsEachMethodAtItsOwnPartUpToTheStoredShiftTotal)
{
    // Every case totals 2500: 1200 cash less 200 change plus 1500 card counts 1000 as cash, and 50
    // cash less 50 change counts none.
    const SplitTender cases[] = {
        {"cash and card", tenderOf("1000", "1500"), {"1000", "1500", "0", "0", "0"}},
        {"cash with change and card", tenderOf("1200", "1500", "0", "0", "0", "200"), {"1000", "1500", "0", "0", "0"}},
        {"all change back, card", tenderOf("50", "2500", "0", "0", "0", "50"), {"0", "2500", "0", "0", "0"}},
        {"no cash", tenderOf("0", "500", "1000", "1000"), {"0", "500", "1000", "1000", "0"}},
        {"every method", tenderOf("100", "200", "300", "400", "1500"), {"100", "200", "300", "400", "1500"}},
        {"cash only", tenderOf("2500", "0"), {"2500", "0", "0", "0", "0"}},
    };
    const QStringList methods{QStringLiteral("CASH"), QStringLiteral("CREDIT CARD"), QStringLiteral("CHEQUE"),
                              QStringLiteral("BANK TRANSFER"), QStringLiteral("VOUCHER")};
    // Each case gets a new clerk and shift, so no totals carry over from an earlier case.
    int clerks = 0;
    for (const SplitTender& c : cases) {
        SCOPED_TRACE(c.name);
        cashierWithShift(QStringLiteral("clerk%1").arg(++clerks));
        shift = context->gUser->ShiftNumber();
        const qint64 id = take(kTransAccPayments, c.tender);

        const TakingsSummary summary = BuildTakingsSummary(*context, shift);
        for (int m = 0; m < methods.size(); ++m) {
            const TakingsSection& s = summary.Section(methods[m]);
            EXPECT_EQ(s.Total, money(c.byMethod[m])) << methods[m].toStdString();
            // A method with a zero total must have no lines at all.
            if (s.Total.isZero()) {
                EXPECT_TRUE(s.Lines.empty()) << methods[m].toStdString();
                continue;
            }
            ASSERT_EQ(s.Lines.size(), 1u) << methods[m].toStdString();
            EXPECT_EQ(s.Lines[0].TransactionId, id);
            EXPECT_EQ(s.Lines[0].Amount, money(c.byMethod[m]));
        }
        EXPECT_EQ(summary.Total, money("2500"));

        // Counting exactly the cash part plus the 500 float must give a short/over of zero and a
        // closing total of the whole 2500.
        const Money counted = money(c.byMethod[0]) + money("500");
        const CashUp up = CashUpOf(summary, counted, money("500"));
        EXPECT_EQ(up.OtherTakings, money("2500") - money(c.byMethod[0]));
        EXPECT_EQ(up.ClosingTotal(), money("2500"));
        EXPECT_EQ(up.ShortOver(), Money());
        EXPECT_TRUE(CashUpHtml(summary, up, QString()).contains(QStringLiteral("Short / Over :</td><td>0.00<")));

        // The detailed summary lists the receipt once, at its whole amount.
        const ShiftSummary detailed = BuildShiftSummary(*context, shift);
        ASSERT_EQ(detailed.Sections.size(), 1u);
        EXPECT_EQ(detailed.Sections[0].Title, QStringLiteral("Account Payments"));
        EXPECT_EQ(detailed.Sections[0].Rows.size(), 1u);
        EXPECT_EQ(detailed.Sections[0].Total, money("2500"));

        CloseShiftWithCashUp(*context, shift, up);
        clsTransactionShift closed(*context);
        ASSERT_TRUE(closed.LoadFromNumber(shift));
        EXPECT_EQ(closed.ShiftTotal, money("2500"));
    }
}

// The shift belongs to the cashier from SetUp: another plain user is refused, and a user holding
// kSupervisorCashup closes it.
TEST_P(ShiftReports, OnlyASupervisorCashesUpAnotherUsersShift)
{
    const qint64 ben = addUser(QStringLiteral("ben"));
    logIn(*context, ben);
    const TakingsSummary summary = BuildTakingsSummary(*context, shift);
    EXPECT_THROW(CloseShiftWithCashUp(*context, shift, CashUpOf(summary, Money(), Money())), Refusal);
    const qint64 boss = addUser(QStringLiteral("boss"), kSupervisorCashup);
    logIn(*context, boss);
    CloseShiftWithCashUp(*context, shift, CashUpOf(summary, Money(), Money()));
    // After the supervisor closes the shift, the logged-in user has no active shift, and one shift
    // row is closed.
    EXPECT_FALSE(context->gUser->ActiveShift());
    EXPECT_EQ(count(QStringLiteral("TransactionShift"), QStringLiteral("Status = FALSE")), 1);
}

TEST_P(ShiftReports, TheShiftSummaryListsEachKindInItsSectionAndTheVoidsApart)
{
    // With nothing saved yet, the summary reports no transactions and its HTML says so.
    EXPECT_TRUE(BuildShiftSummary(*context, shift).NoTransactions());
    EXPECT_TRUE(ShiftSummaryHtml(BuildShiftSummary(*context, shift), QString())
                    .contains(QStringLiteral("No transactions were made during this shift.")));

    addReservation(501, QStringLiteral("ACME"), money("1000"));
    connection().ExecuteSql(QStringLiteral("INSERT INTO Rates (Code, Description) VALUES ('COLA', 'Cola 330ml')"));
    clsTransaction sale(*context);
    sale.setShiftNumber(shift);
    // Two lines on the same rate, each of quantity 2 at 30.
    for (int i = 0; i < 2; ++i) {
        clsTransactionLine& line = sale.Lines.Add();
        line.setRate(QStringLiteral("COLA"));
        line.setQty(money("2"));
        line.setInclAmount(money("30"));
    }
    sale.setPrice1(money("60"));
    ApplyTender(sale, Tender::Cash(money("60")));
    SaveNumberedTransaction(*context, sale);
    take(kTransSales, Tender(), kPaymentOnAccount, "300");
    clsTransaction inHouse(*context);
    inHouse.setShiftNumber(shift);
    inHouse.setPaymentType(kPaymentInHouse);
    inHouse.setBookingNum(501);
    inHouse.setPrice1(money("45"));
    SaveNumberedTransaction(*context, inHouse);
    take(kTransAccPayments, Tender::Cash(money("100")));
    // A deposit raised carries no tender, only its 500 amount.
    take(kTransDepositsRaised, Tender(), kPaymentTendered, "500");
    take(kTransDepositsPaid, Tender::Cash(money("500")));
    take(kTransUnallocatedFunds, Tender::Cash(money("20")));
    take(kTransNegativeReceipt, Tender(), kPaymentTendered, "-15");
    take(kTransPayouts, Tender::Cash(money("25")));
    const qint64 voided = take(kTransAccPayments, Tender::Cash(money("80")));
    VoidPayment(*context, voided, QStringLiteral("Wrong <reservation>"));

    const ShiftSummary summary = BuildShiftSummary(*context, shift);
    ASSERT_FALSE(summary.NoTransactions());
    QStringList titles;
    for (const ShiftSummarySection& s : summary.Sections)
        titles << s.Title;
    // The sections come out in this fixed order, with voids listed last and apart from the rest.
    EXPECT_EQ(titles,
              (QStringList{QStringLiteral("Sales"), QStringLiteral("Account Sales"), QStringLiteral("In-House Sales"),
                           QStringLiteral("Account Payments"), QStringLiteral("Deposits"),
                           QStringLiteral("Unallocated Funds"), QStringLiteral("Negative Receipts"),
                           QStringLiteral("Other Transactions"), QStringLiteral("Voids")}));
    // Throws if the section is missing, which fails the test rather than reading past the end.
    const auto sectionOf = [&](const QString& title) -> const ShiftSummarySection& {
        for (const ShiftSummarySection& s : summary.Sections)
            if (s.Title == title)
                return s;
        throw std::logic_error("no section");
    };
    const ShiftSummarySection& sales = sectionOf(QStringLiteral("Sales"));
    ASSERT_EQ(sales.Rows.size(), 1u);
    // The two COLA lines merge into one row: quantity 2 + 2 = 4.00 and amount 30 + 30 = 60.00,
    // with the description taken from Rates.
    EXPECT_EQ(sales.Rows[0], (QStringList{QStringLiteral("COLA"), QStringLiteral("Cola 330ml"), QStringLiteral("4.00"),
                                          QStringLiteral("60.00")}));
    // The in-house sale on reservation 501 shows CAR1 in its third column.
    EXPECT_EQ(sectionOf(QStringLiteral("In-House Sales")).Rows[0][2], QStringLiteral("CAR1"));
    EXPECT_EQ(sectionOf(QStringLiteral("Account Payments")).Total, money("100")) << "the void is not counted";
    const ShiftSummarySection& deposits = sectionOf(QStringLiteral("Deposits"));
    ASSERT_EQ(deposits.Rows.size(), 2u);
    EXPECT_EQ(deposits.Rows[0][1], QStringLiteral("Deposits Paid"));
    EXPECT_EQ(deposits.Rows[1][1], QStringLiteral("Deposits Raised"));
    EXPECT_EQ(sectionOf(QStringLiteral("Negative Receipts")).Total, money("-15"));
    const ShiftSummarySection& voids = sectionOf(QStringLiteral("Voids"));
    ASSERT_EQ(voids.Rows.size(), 1u);
    EXPECT_EQ(voids.Rows[0][0], QStringLiteral("TRANSACTION VOID"));
    // The voided 80 appears only here, while Account Payments holds just the 100.
    EXPECT_EQ(voids.Total, money("80"));

    const QString html = ShiftSummaryHtml(summary, QString());
    // The void reason is escaped in the HTML.
    EXPECT_TRUE(html.contains(QStringLiteral("Wrong &lt;reservation&gt;")));
    EXPECT_FALSE(html.contains(QStringLiteral("No transactions were made")));
}

TEST_P(ShiftReports, TheReceiptShowsItsClosingItemsAndTheTaxOfTaxableLines)
{
    context->gParameters->CompanyName = QStringLiteral("Ravlon <Hire>");
    // DefaultTaxType 1 selects the 15 percent rate inserted next.
    context->gParameters->DefaultTaxType = 1;
    connection().ExecuteSql(
        QStringLiteral("INSERT INTO RavlonTaxTypes (RavlonTaxRateID, TaxPercentage, TaxDescription) "
                       "VALUES (1, 15, 'VAT')"));
    // Only GPS allows tax, so only its line is taxed.
    connection().ExecuteSql(
        QStringLiteral("INSERT INTO Rates (Code, Description, AllowTax) VALUES "
                       "('GPS', 'GPS unit', TRUE), ('FUEL', 'Fuel levy', FALSE)"));
    clsTransaction t(*context);
    t.setShiftNumber(shift);
    t.setTransactionType(kTransAccPayments);
    for (const auto& [rate, amount] : {std::pair{"GPS", "115"}, std::pair{"FUEL", "50"}}) {
        clsTransactionLine& line = t.Lines.Add();
        line.setRate(QString::fromLatin1(rate));
        line.setQty(money("1"));
        line.setInclAmount(money(amount));
    }
    // The lines add to 165, so 1000 of the 1165 total is shown on a line of its own.
    t.setPrice1(money("1165"));
    // 200 cash less 35 change plus 1000 by card meets the 1165 total.
    Tender tender = Tender::Cash(money("200"));
    tender.ChangeAmount = money("35");
    tender.CreditCardAmount = money("1000");
    tender.CreditCardNumber = QStringLiteral("5500 0000 0000 0004");
    ApplyTender(t, tender);
    SaveNumberedTransaction(*context, t);

    const QString html = ReceiptHtml(*context, t);
    // Tax is taken out of the inclusive GPS amount: 115 × 15 / 115 = 15, while FUEL adds nothing.
    for (const char* expected :
         {"Ravlon &lt;Hire&gt;", "GPS unit", "Fuel levy", "Total :", "1,165.00", "Vat Total :", ">15.00<",
          "Change :", "************0004", "User :", ">anna<", "Shift Number :", ">SFT00001<",
          "Receipt Number :", ">REC00001<", "Date :", ">15/03/2024<", "Time :", ">09:30:05<"})
        EXPECT_TRUE(html.contains(QString::fromLatin1(expected))) << expected;
    EXPECT_FALSE(html.contains(QStringLiteral("5500000000000004")));
    // What the amount holds beyond its lines has a line of its own.
    EXPECT_TRUE(html.contains(QStringLiteral(">1,000.00<")));
    EXPECT_EQ(html.count(QStringLiteral("Receipt Number :")), 1) << "said once, at the head";
    // The tender and the tax close the lines' table, each amount in its amount column.
    const qsizetype lines = html.indexOf(QStringLiteral(">Qty<"));
    const QString table = html.mid(lines, html.indexOf(QStringLiteral("</table>"), lines) - lines);
    for (const char* row :
         {"<th align=\"right\">Total :</th><th align=\"right\">1,165.00</th>",
          "<td align=\"right\">Cash :</td><td align=\"right\">200.00</td>",
          "<td align=\"right\">Credit Card (************0004) :</td><td align=\"right\">1,000.00</td>",
          "<td align=\"right\">Change :</td><td align=\"right\">35.00</td>",
          "<td align=\"right\">Vat Total :</td><td align=\"right\">15.00</td>"})
        EXPECT_TRUE(table.contains(QString::fromLatin1(row))) << row;
}

// A receipt on a reservation lists the hire and each additional cost it paid, so its lines
// add up to its total, under the company's letterhead with the customer, the reservation
// and the document number.
TEST_P(ShiftReports, AReservationReceiptListsEverythingItPaidFor)
{
    clsParameters& p = *context->gParameters;
    p.CompanyName = QStringLiteral("Ravlon Hire");
    p.setAddress(1, QStringLiteral("1 Main Road"));
    p.Tel = QStringLiteral("555 0100");
    connection().ExecuteSql(
        QStringLiteral("INSERT INTO Rates (Code, Description) VALUES ('GPS', 'GPS navigator per day')"));
    connection().ExecuteSql(QStringLiteral("INSERT INTO Item (Code, Description) VALUES ('CAR1', 'Polo 1.4')"));
    // Inserted directly so the receipt can read the customer's description, the item, and the
    // arrival and departure dates.
    connection().ExecuteSql(
        QStringLiteral("INSERT INTO Bookings (BookingNumber, ItemCode, ClientCode, ClientDescription, "
                       "ArrivalDate, DepartureDate, Status, CVVNum) "
                       "VALUES (12, 'CAR1', 'ACME', 'Acme Ltd', ?, ?, 'D', '')"),
        {QDate(2024, 5, 1), QDate(2024, 5, 4)});
    BookingReceipt receipt;
    receipt.Amount = money("2500");
    receipt.BookingNumber = 12;
    receipt.CustomerCode = QStringLiteral("ACME");
    receipt.tender = Tender::Cash(money("2500"));
    // 250 of the 2500 goes on GPS, which leaves 2250 for the hire line.
    receipt.AdditionalCosts.push_back({QStringLiteral("GPS"), money("250")});
    const qint64 id = RecordBookingReceipt(*context, receipt);

    const QString html = ReceiptHtml(*context, dlTransactions(*context).FindTransaction(id));
    for (const char* expected : {"Ravlon Hire", "1 Main Road", "555 0100", "Receipt REC00001",
                                 "Receipt Number :", "Customer :", "Acme Ltd (ACME)", "Reservation :", ">12<",
                                 "Reservation 12: CAR1 (Polo 1.4) 01/05/2024 - 04/05/2024", ">2,250.00<",
                                 "GPS navigator per day", ">250.00<", ">2,500.00<"})
        EXPECT_TRUE(html.contains(QString::fromLatin1(expected))) << expected;
    // The receipt shows no transaction-type label.
    EXPECT_FALSE(html.contains(QStringLiteral("Acc Payments")));
    // The hire comes first, then the costs.
    EXPECT_LT(html.indexOf(QStringLiteral(">2,250.00<")), html.indexOf(QStringLiteral("GPS navigator")));
}

TEST(AmountFormats, PlainAndGrouped)
{
    // 12345 units read as 1.23, so one unit is a ten-thousandth; -5 units round to 0.00 with no
    // sign. The grouped form adds commas and keeps the sign.
    EXPECT_EQ(FormatAmount(Money::fromUnits(12345)), QStringLiteral("1.23"));
    EXPECT_EQ(FormatAmount(Money::fromUnits(-5)), QStringLiteral("0.00"));
    EXPECT_EQ(FormatAmountGrouped(Money::fromUnits(12345678900)), QStringLiteral("1,234,567.89"));
    EXPECT_EQ(FormatAmountGrouped(Money::fromUnits(-9990000)), QStringLiteral("-999.00"));
    EXPECT_EQ(FormatAmountGrouped(Money::fromUnits(-10000000)), QStringLiteral("-1,000.00"));
}

RVH_INSTANTIATE_DATABASE_TEST(ShiftReports);

}  // namespace
}  // namespace rvh
