/*
 * Tests two ways money goes back out on a reservation: refunding refundable charges that were
 * actually collected, and reversing a receipt. Both are written as negative transactions in the
 * current shift. The fixture inserts charges directly, records receipts through
 * RecordBookingReceipt, and checks results through the refund and payment queries, the transaction
 * loader, the shift's takings total and the paid-costs table. Voiding a refund or a reversal is
 * checked to restore exactly what it removed, and refusals are checked to write nothing.
 */
#include "CashieringTestSupport.h"
#include "cashiering/Payments.h"
#include "cashiering/Refunds.h"
#include "cashiering/ShiftReports.h"
#include "cashiering/TransactionData.h"
#include "cashiering/TransactionLists.h"

namespace rvh {
namespace {

class Refunds : public CashieringTest {
protected:
    // Inserts one refundable charge of quantity 1; it counts as owed back only once a receipt pays
    // money on its rate.
    void addRefundable(qint64 booking, const QString& rate, const char* amount)
    {
        connection().ExecuteSql(QStringLiteral("INSERT INTO ReservationRefundableCharges (ResNum, RateCode, Qty, "
                                               "Amount) VALUES (?, ?, 1, ?)"),
                                {booking, rate, QVariant::fromValue(money(amount))});
    }

    // Records a receipt on the booking for the given amount and tender, with optional per-rate
    // cost payments, and returns the new transaction's id.
    qint64 receipt(qint64 booking, const char* amount, const Tender& tender,
                   std::vector<AdditionalCostPayment> costs = {})
    {
        BookingReceipt r;
        r.BookingNumber = booking;
        r.CustomerCode = QStringLiteral("ACME");
        r.Amount = money(amount);
        r.tender = tender;
        r.AdditionalCosts = std::move(costs);
        return RecordBookingReceipt(*context, r);
    }

    // Reads the takings of SFT00001, the shift the tests' first receipt opens.
    Money takings() { return BuildTakingsSummary(*context, QStringLiteral("SFT00001")).Total; }

    // Keeps only the transaction ids, in the order ReversiblePaymentsOf returns them, so tests can
    // compare the list directly.
    std::vector<qint64> reversible(qint64 booking)
    {
        std::vector<qint64> ids;
        for (const ReversiblePayment& p : ReversiblePaymentsOf(*context, booking))
            ids.push_back(p.TransactionId);
        return ids;
    }

    // Zero when no paid row exists for that rate.
    Money paidOnRate(qint64 booking, const QString& rate)
    {
        Recordset rs = connection().OpenRecordset(
            QStringLiteral("SELECT Amount FROM AdditionalCostsPaymentReceived WHERE ResNum = ? AND Rate = ?"),
            {booking, rate});
        return rs.eof() ? Money() : rs.field(0).toMoney();
    }
};

TEST_P(Refunds, OnlyRefundableChargesCollectedArePaidOutOnceAndTheTakingsDrop)
{
    cashierWithShift();
    addReservation(501, QStringLiteral("ACME"), money("1000"));
    addReservation(502, QStringLiteral("BETA"), money("1000"));
    addRefundable(501, QStringLiteral("FUEL"), "200");
    addRefundable(501, QStringLiteral("KEYS"), "50");
    addRefundable(502, QStringLiteral("FUEL"), "999");
    // Always tenders 250 in cash and returns the Refusal's message, or "refunded" when nothing is
    // thrown, so checks can read the reason.
    const auto refusal = [&](qint64 booking) {
        try {
            RefundRefundableCharges(*context, booking, Tender::Cash(money("250")));
        } catch (const Refusal& e) {
            return e.message();
        }
        return QStringLiteral("refunded");
    };

    // Nothing taken in yet: a receipt on the hire alone does not pay the charges.
    receipt(501, "300", Tender::Cash(money("300")));
    EXPECT_EQ(RefundableChargesOwed(*context, 501), Money());
    EXPECT_TRUE(refusal(501).contains(QStringLiteral("not been collected"))) << refusal(501).toStdString();
    // Invoiced is not paid either.
    connection().ExecuteSql(QStringLiteral("UPDATE Bookings SET RefundableChargesUpdated = ?, "
                                           "RefundableChargesInvNum = 'INV7' WHERE BookingNumber = 501"),
                            {true});
    EXPECT_TRUE(refusal(501).contains(QStringLiteral("invoiced on INV7 but have not been paid")))
        << refusal(501).toStdString();
    EXPECT_EQ(count(QStringLiteral("TransactionHeader"), QStringLiteral("TransactionType = 7")), 0);

    // The charges are payable on the reservation's account; part of the keys is paid.
    const std::optional<ReservationAccount> account = LoadReservationAccount(*context, 501);
    ASSERT_TRUE(account);
    // 1000 for the hire plus 200 and 50 of refundable charges makes 1250 due.
    EXPECT_EQ(account->Due(), money("1250"));
    // 200 paid on FUEL and 30 of the 50 on KEYS makes 230 owed back.
    receipt(501, "230", Tender::Cash(money("230")),
            {{QStringLiteral("FUEL"), money("200")}, {QStringLiteral("KEYS"), money("30")}});
    EXPECT_EQ(RefundableChargesOwed(*context, 501), money("230"));

    // 100 in cash is short of the 230 owed.
    EXPECT_THROW(RefundRefundableCharges(*context, 501, Tender::Cash(money("100"))), Refusal) << "short tender";
    const qint64 id = RefundRefundableCharges(*context, 501, Tender::Cash(money("230")));
    const clsTransaction t = dlTransactions(*context).FindTransaction(id);
    EXPECT_EQ(t.TransactionType(), kTransPayouts);
    EXPECT_EQ(t.DocumentNum(), QStringLiteral("PAO00001"));
    EXPECT_EQ(t.ShiftNumber(), QStringLiteral("SFT00001"));
    EXPECT_EQ(t.BookingNum(), 501);
    EXPECT_EQ(t.CustCode(), QStringLiteral("ACME"));
    // The payout carries the refund as negatives: -230 overall and in cash, with one negative line
    // for each charge's collected amount.
    EXPECT_EQ(t.Price1(), money("-230"));
    EXPECT_EQ(t.CashAmount(), money("-230"));
    ASSERT_EQ(t.Lines.Count(), 2);
    EXPECT_EQ(t.Lines.Item(0).Rate(), QStringLiteral("FUEL"));
    EXPECT_EQ(t.Lines.Item(0).InclAmount(), money("-200"));
    EXPECT_EQ(t.Lines.Item(1).InclAmount(), money("-30"));
    // 300 + 230 taken in cash less the 230 handed back leaves 300.
    EXPECT_EQ(takings(), money("300")) << "the cash handed back leaves the drawer";
    EXPECT_EQ(RefundableChargesOwed(*context, 501), Money());
    // The other reservation's 999 FUEL charge was never paid, so nothing is owed on it.
    EXPECT_EQ(RefundableChargesOwed(*context, 502), Money()) << "another reservation's charge, never paid";

    // Nothing left: refused, nothing written.
    EXPECT_TRUE(refusal(501).contains(QStringLiteral("left to refund"))) << refusal(501).toStdString();
    EXPECT_EQ(count(QStringLiteral("TransactionHeader"), QStringLiteral("TransactionType = 7")), 1);

    // A charge added later and paid is refunded on its own, never beyond what was taken in;
    // a voided refund is owed again.
    addRefundable(501, QStringLiteral("keys"), "30");
    receipt(501, "40", Tender::Cash(money("40")), {{QStringLiteral("KEYS"), money("40")}});
    const std::vector<RefundableCharge> charges = RefundableChargesOf(*context, 501);
    ASSERT_EQ(charges.size(), 2u);
    // The two KEYS charges are merged regardless of case: 30 + 40 collected, less the 30 already
    // refunded, leaves 40 owed.
    EXPECT_EQ(charges[1].Collected, money("70"));
    EXPECT_EQ(charges[1].Owed(), money("40"));
    Tender card;
    card.CreditCardAmount = money("40");
    // The refund may go out by card, and the second payout takes the next PAO number.
    EXPECT_EQ(dlTransactions(*context).FindTransaction(RefundRefundableCharges(*context, 501, card)).DocumentNum(),
              QStringLiteral("PAO00002"));
    // Voiding the first payout makes its 200 on FUEL and 30 on KEYS owed again.
    VoidPayment(*context, id, QStringLiteral("Customer kept the fuel"));
    EXPECT_EQ(RefundableChargesOwed(*context, 501), money("230"));
}

TEST_P(Refunds, AReversalTakesTheReceiptOffTheReservationTheWayItCameIn)
{
    cashierWithShift();
    addReservation(501, QStringLiteral("ACME"), money("1000"));
    addReservation(502, QStringLiteral("BETA"), money("1000"));
    connection().ExecuteSql(
        QStringLiteral("INSERT INTO ReservationAdditionalCosts (ReservationNum, RateCode, Qty, "
                       "InclCharge) VALUES (501, 'GPS', 1, 150)"));
    Tender card;
    card.CreditCardAmount = money("300");
    card.CreditCardType = QStringLiteral("Visa");
    card.CreditCardNumber = QStringLiteral("4929123456789012");
    // A card receipt of 300 paying 100 on GPS; the cash receipt and the receipt on 502 are the
    // controls.
    const qint64 byCard = receipt(501, "300", card, {{QStringLiteral("GPS"), money("100")}});
    const qint64 inCash = receipt(501, "80", Tender::Cash(money("80")));
    const qint64 other = receipt(502, "40", Tender::Cash(money("40")));
    // Only receipts on 501 are listed, in the order they were recorded.
    EXPECT_EQ(reversible(501), (std::vector<qint64>{byCard, inCash}));

    // A blank reason and a receipt from another reservation are both refused.
    EXPECT_THROW(ReversePayment(*context, 501, byCard, QStringLiteral("  ")), Refusal);
    EXPECT_THROW(ReversePayment(*context, 501, other, QStringLiteral("Wrong reservation")), Refusal);
    const qint64 id = ReversePayment(*context, 501, byCard, QStringLiteral("Card charged back"));
    const clsTransaction t = dlTransactions(*context).FindTransaction(id);
    EXPECT_EQ(t.TransactionType(), kTransPaymentReversals);
    EXPECT_EQ(t.DocumentNum(), QStringLiteral("PR00001"));
    // The reversal goes back the way the money came, as -300 on the card and nothing in cash, with
    // the card type copied and the number masked.
    EXPECT_EQ(t.Price1(), money("-300"));
    EXPECT_EQ(t.CreditCardAmount(), money("-300"));
    EXPECT_EQ(t.CashAmount(), Money());
    EXPECT_EQ(t.CreditCardType(), QStringLiteral("Visa"));
    EXPECT_TRUE(t.CreditCardNumber().endsWith(QStringLiteral("9012")));
    EXPECT_FALSE(t.CreditCardNumber().contains(QStringLiteral("4929")));
    // 380 paid less the 300 reversed leaves 80, and the GPS payment it carried is removed.
    EXPECT_EQ(LoadReservationAccount(*context, 501)->Paid(), money("80"));
    EXPECT_EQ(paidOnRate(501, QStringLiteral("GPS")), Money()) << "the cost it paid is owed again";
    // 300 + 80 + 40 taken less the 300 reversed leaves 120.
    EXPECT_EQ(takings(), money("120"));
    EXPECT_EQ(reversible(501), (std::vector<qint64>{inCash}));

    // Once only, and the reversed receipt can no longer be voided.
    EXPECT_THROW(ReversePayment(*context, 501, byCard, QStringLiteral("Again")), Refusal);
    EXPECT_THROW(VoidPayment(*context, byCard, QStringLiteral("Mistake")), Refusal);
    EXPECT_EQ(count(QStringLiteral("TransactionHeader"), QStringLiteral("TransactionType = 9")), 1);

    // Voiding the reversal puts everything back.
    VoidPayment(*context, id, QStringLiteral("Charge-back withdrawn"));
    EXPECT_EQ(LoadReservationAccount(*context, 501)->Paid(), money("380"));
    EXPECT_EQ(paidOnRate(501, QStringLiteral("GPS")), money("100"));
    EXPECT_EQ(reversible(501), (std::vector<qint64>{byCard, inCash}));
}

TEST_P(Refunds, AReceiptSpreadOverReservationsIsReversedOnlyForItsPartOnOne)
{
    cashierWithShift();
    addReservation(501, QStringLiteral("ACME"), money("1000"));
    addReservation(502, QStringLiteral("ACME"), money("1000"));
    const qint64 funds =
        RecordUnallocatedFunds(*context, QStringLiteral("ACME"), money("500"), Tender::Cash(money("500")));
    // Two allocations to 501 of 200 and 50 and one of 100 to 502, all from the same 500 receipt.
    AllocateUnallocatedFunds(*context, funds, 501, money("200"));
    AllocateUnallocatedFunds(*context, funds, 501, money("50"));
    AllocateUnallocatedFunds(*context, funds, 502, money("100"));
    // The receipt appears once for 501, at the sum of its allocations there: 200 + 50 = 250.
    ASSERT_EQ(ReversiblePaymentsOf(*context, 501).size(), 1u);
    EXPECT_EQ(ReversiblePaymentsOf(*context, 501)[0].Amount, money("250"));

    const clsTransaction t =
        dlTransactions(*context).FindTransaction(ReversePayment(*context, 501, funds, QStringLiteral("Bounced")));
    // Only 501's 250 is reversed; 502 keeps its 100, and the receipt stays reversible there.
    EXPECT_EQ(t.Price1(), money("-250"));
    EXPECT_EQ(LoadReservationAccount(*context, 501)->Paid(), Money());
    EXPECT_EQ(LoadReservationAccount(*context, 502)->Paid(), money("100"));
    EXPECT_EQ(reversible(502), (std::vector<qint64>{funds}));
}

// The TEST_P cases above run only once this macro instantiates the fixture.
RVH_INSTANTIATE_DATABASE_TEST(Refunds);

}  // namespace
}  // namespace rvh
