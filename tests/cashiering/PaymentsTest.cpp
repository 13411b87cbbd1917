/*
 * Exercises the payment side of cashiering: a parameterized table checks tender validation on its
 * own, and the Payments fixture records booking receipts, contract receipts, card deposits,
 * unallocated funds, voids and order-line removals against a real database. The tests then read
 * tables back directly with SQL or through the transaction and account loaders to confirm what was
 * written. Refusal is the exception every refused operation is expected to throw. Several tests
 * also check that a refusal leaves no header, match or log rows behind. Most tests first call
 * cashierWithShift and add reservations through the shared fixture helpers.
 */
#include "CashieringTestSupport.h"
#include "DatabaseUpdater.h"
#include "Schema.h"
#include "cashiering/Payments.h"
#include "cashiering/TransactionData.h"
#include "cashiering/TransactionLists.h"
#include "cashiering/Transactions.h"
#include "reservations/Reservation.h"

namespace rvh {
namespace {

// One row of the tender table: the tender offered, the amount due as decimal text, and whether
// CheckTender must accept it.
struct TenderCase {
    const char* name;
    Tender tender;
    const char* amount;
    bool accepted;
};

// GoogleTest uses this overload to print a parameter, so failure messages show the case name
// instead of raw bytes.
void PrintTo(const TenderCase& c, std::ostream* os)
{
    *os << c.name;
}

// Money::parse's result is dereferenced without a check, so every argument must be parsable
// decimal text; card and change default to zero for cash-only cases.
Tender tender(const char* cash, const char* card = "0", const char* change = "0")
{
    Tender t;
    t.CashAmount = *Money::parse(QString::fromLatin1(cash));
    t.CreditCardAmount = *Money::parse(QString::fromLatin1(card));
    t.ChangeAmount = *Money::parse(QString::fromLatin1(change));
    return t;
}

class TenderTable : public ::testing::TestWithParam<TenderCase> {};

// Accepted cases must pass silently, and refused ones must throw Refusal specifically; any other
// exception fails the case either way.
TEST_P(TenderTable, MustMakeUpTheAmount)
{
    const Money amount = *Money::parse(QString::fromLatin1(GetParam().amount));
    if (GetParam().accepted)
        EXPECT_NO_THROW(CheckTender(GetParam().tender, amount));
    else
        EXPECT_THROW(CheckTender(GetParam().tender, amount), Refusal);
}

// Worked cases: 200 cash less 50 change meets 150. Change of 20 with no cash is refused even
// though the card less change is 100. A zero amount is refused even when the tender matches it.
// Cash of -10 plus 110 on the card sums to 100 but is refused for its negative part.
INSTANTIATE_TEST_SUITE_P(Tenders, TenderTable,
                         ::testing::Values(TenderCase{"exact cash", tender("100"), "100", true},
                                           TenderCase{"cash with change", tender("200", "0", "50"), "150", true},
                                           TenderCase{"cash and card", tender("40", "60"), "100", true},
                                           TenderCase{"short", tender("90"), "100", false},
                                           TenderCase{"change off the card", tender("0", "120", "20"), "100", false},
                                           TenderCase{"nothing to pay", tender("0"), "0", false},
                                           TenderCase{"negative part", tender("-10", "110"), "100", false}));

class Payments : public CashieringTest {
protected:
    // The tender is always cash for exactly the amount, so it passes CheckTender; tests then
    // overwrite fields such as the tender, the type or the costs before recording.
    BookingReceipt receiptOn(qint64 booking, const char* amount)
    {
        BookingReceipt r;
        r.BookingNumber = booking;
        r.CustomerCode = QStringLiteral("ACME");
        r.Amount = money(amount);
        r.tender = Tender::Cash(r.Amount);
        return r;
    }

    // Returns a zero Money when the booking has no paid row for that rate, so "never paid" and
    // "paid nothing" compare equal.
    Money paidOnRate(qint64 booking, const QString& rate)
    {
        Recordset rs = connection().OpenRecordset(
            QStringLiteral("SELECT Amount FROM AdditionalCostsPaymentReceived WHERE ResNum = ? AND Rate = ?"),
            {booking, rate});
        return rs.eof() ? Money() : rs.field(0).toMoney();
    }

    // Inserts one cost of quantity 1 at the given inclusive charge, which raises what the
    // reservation's account shows as due.
    void addCost(qint64 booking, const QString& rate, const char* amount)
    {
        connection().ExecuteSql(QStringLiteral("INSERT INTO ReservationAdditionalCosts (ReservationNum, RateCode, Qty, "
                                               "InclCharge) VALUES (?, ?, 1, ?)"),
                                {booking, rate, QVariant::fromValue(money(amount))});
    }
};

// Logged in but with no shift, the receipt must be refused with a message naming the user, before
// any header or match row is written.
TEST_P(Payments, AReceiptNeedsAShiftAndWritesNothingWithout)
{
    logIn(*context, addUser(QStringLiteral("anna")));
    addReservation(501, QStringLiteral("ACME"), money("1000"));
    try {
        RecordBookingReceipt(*context, receiptOn(501, "100"));
        ADD_FAILURE() << "no shift";
    } catch (const Refusal& e) {
        EXPECT_TRUE(e.message().startsWith(QStringLiteral("'anna' , no shift has been opened yet.")));
    }
    EXPECT_EQ(count(QStringLiteral("TransactionHeader")), 0);
    EXPECT_EQ(count(QStringLiteral("BookingReceiptMatch")), 0);
}

TEST_P(Payments, TheFirstReceiptOfAShiftOpensItAloneOrWithTheOperationAroundIt)
{
    // cashierWithShift does not itself leave a shift row: the zero count after the failed
    // operation shows that the first receipt is what writes it.
    cashierWithShift();
    addReservation(501, QStringLiteral("ACME"), money("1000"));
    // Inside a larger operation that fails, neither the shift nor the receipt stays.
    EXPECT_THROW(runInTransaction(*context->gConnection,
                                  [&] {
                                      RecordBookingReceipt(*context, receiptOn(501, "100"));
                                      throw Refusal(QStringLiteral("the rest of the operation failed"));
                                  }),
                 Refusal);
    EXPECT_EQ(count(QStringLiteral("TransactionShift")), 0);
    EXPECT_EQ(count(QStringLiteral("TransactionHeader")), 0);

    // This time the outer transaction commits, so the receipt opens SFT00001; the standalone
    // receipt that follows reuses it, giving one shift row and two match rows.
    const qint64 inside =
        runInTransaction(*context->gConnection, [&] { return RecordBookingReceipt(*context, receiptOn(501, "100")); });
    const qint64 alone = RecordBookingReceipt(*context, receiptOn(501, "50"));
    for (qint64 id : {inside, alone})
        EXPECT_EQ(dlTransactions(*context).FindTransaction(id).ShiftNumber(), QStringLiteral("SFT00001"));
    EXPECT_EQ(count(QStringLiteral("TransactionShift")), 1);
    EXPECT_EQ(count(QStringLiteral("BookingReceiptMatch"), QStringLiteral("ResNum = 501")), 2);
}

TEST_P(Payments, AReceiptIsMatchedToTheReservationAndAddsToThePaidCosts)
{
    cashierWithShift();
    addReservation(501, QStringLiteral("ACME"), money("1000"));
    // Due becomes 1000 for the hire plus 150 and 60 for the costs, which makes 1210.
    addCost(501, QStringLiteral("GPS"), "150");
    addCost(501, QStringLiteral("SEAT"), "60");

    BookingReceipt first = receiptOn(501, "300");
    // 300 received with 100 on GPS leaves 200 for the hire.
    first.AdditionalCosts = {{QStringLiteral("GPS"), money("100")}};
    const qint64 id = RecordBookingReceipt(*context, first);
    BookingReceipt second = receiptOn(501, "80");
    // The lowercase "gps" lands on the GPS row, so cost rates are matched regardless of case; 80
    // less 50 and 30 leaves nothing for the hire.
    second.AdditionalCosts = {{QStringLiteral("gps"), money("50")}, {QStringLiteral("SEAT"), money("30")}};
    RecordBookingReceipt(*context, second);

    const clsTransaction t = dlTransactions(*context).FindTransaction(id);
    EXPECT_EQ(t.DocumentNum(), QStringLiteral("REC00001"));
    EXPECT_EQ(t.ShiftNumber(), QStringLiteral("SFT00001"));
    EXPECT_EQ(t.TransactionType(), kTransAccPayments);
    EXPECT_EQ(t.PaymentType(), kPaymentTendered);
    EXPECT_EQ(t.BookingNum(), 501);
    EXPECT_EQ(t.CustCode(), QStringLiteral("ACME"));
    EXPECT_FALSE(t.Status());
    EXPECT_EQ(t.CashAmount(), money("300"));
    // Only the cost payment becomes a transaction line; the hire's 200 has no line of its own.
    ASSERT_EQ(t.Lines.Count(), 1);
    EXPECT_EQ(t.Lines.Item(0).Rate(), QStringLiteral("GPS"));
    EXPECT_EQ(count(QStringLiteral("BookingReceiptMatch"), QStringLiteral("ResNum = 501")), 2);
    // GPS now holds 100 + 50 = 150, the whole charge, so the second account line owes nothing,
    // while SEAT holds 30 of its 60.
    EXPECT_EQ(paidOnRate(501, QStringLiteral("GPS")), money("150")) << "a further payment adds to the row";
    EXPECT_EQ(paidOnRate(501, QStringLiteral("SEAT")), money("30"));

    const ReservationAccount account = *LoadReservationAccount(*context, 501);
    EXPECT_EQ(account.Due(), money("1210"));
    EXPECT_EQ(account.Paid(), money("380"));
    EXPECT_EQ(account.Lines[0].Paid, money("200")) << "the hire's share";
    EXPECT_EQ(account.Lines[1].Outstanding(), Money());
    EXPECT_EQ(account.Lines[2].Outstanding(), money("30"));
    // Loads the reservation afresh on each call so that the total after the void is read from the
    // database rather than from a cached object.
    const auto receiptTotal = [&] {
        clsReservation reservation(*context);
        EXPECT_TRUE(reservation.LoadFromId(501));
        return reservation.GetReceiptTotal({kTransAccPayments});
    };
    EXPECT_EQ(receiptTotal(), money("380")) << "on the header and matched, each receipt counts once";

    // Voided: the amount leaves the reservation's totals and its paid costs.
    VoidPayment(*context, id, QStringLiteral("Paid twice"));
    EXPECT_EQ(LoadReservationAccount(*context, 501)->Paid(), money("80"));
    EXPECT_EQ(receiptTotal(), money("80"));
    EXPECT_EQ(paidOnRate(501, QStringLiteral("GPS")), money("50"));
    EXPECT_EQ(TransactionsOfReservation(*context, 501).Count(), 2) << "the header stays";
}

// The booking number set by receiptOn is stored as 0 once a contract is given, and no reservation
// exists here, so no match row may be written.
TEST_P(Payments, AContractReceiptCarriesTheContractAndNoMatch)
{
    cashierWithShift();
    BookingReceipt r = receiptOn(501, "250");
    r.ContractId = 12;
    r.TransactionType = kTransDepositsPaid;
    const clsTransaction t = dlTransactions(*context).FindTransaction(RecordBookingReceipt(*context, r));
    EXPECT_EQ(t.ContractNum(), 12);
    EXPECT_EQ(t.BookingNum(), 0);
    EXPECT_EQ(t.DocumentNum(), QStringLiteral("REC00001"));
    EXPECT_EQ(count(QStringLiteral("BookingReceiptMatch")), 0);
}

TEST_P(Payments, NoFullCardNumberOrVerificationNumberIsStoredAfterADepositByCard)
{
    cashierWithShift();
    addReservation(501, QStringLiteral("ACME"), money("1000"));
    // A verification number kept by an older version is cleared by the next deposit card.
    connection().ExecuteSql(QStringLiteral("UPDATE Bookings SET CVVNum = '739' WHERE BookingNumber = 501"));
    // A deposit tendered wholly by card, with RecordDepositCard set so the card details are copied
    // onto the booking.
    BookingReceipt deposit = receiptOn(501, "500");
    deposit.TransactionType = kTransDepositsPaid;
    deposit.RecordDepositCard = true;
    deposit.tender = Tender();
    deposit.tender.CreditCardAmount = money("500");
    deposit.tender.CreditCardType = QStringLiteral("Visa");
    deposit.tender.CreditCardNumber = QStringLiteral("4929 1234 5678 9012");
    deposit.tender.CreditCardExpiry = QStringLiteral("09/27");
    RecordBookingReceipt(*context, deposit);

    Recordset b = connection().OpenRecordset(
        QStringLiteral("SELECT DCCCNumber, DCCType, DCCExpDate, CVVNum FROM Bookings WHERE BookingNumber = 501"));
    // Only the last four digits survive, behind twelve asterisks.
    EXPECT_EQ(b.field(0).toString(), QStringLiteral("************9012"));
    EXPECT_EQ(b.field(1).toString(), QStringLiteral("Visa"));
    // Kept as a date the reservation reads back (the month's last day), not as the typed text.
    EXPECT_EQ(b.field(2).toDate(), QDate(2027, 9, 30));
    EXPECT_EQ(b.field(3).toString(), QString());
    b.close();

    // Every text of every table.
    for (const TableDef& table : allTables()) {
        Recordset rs = connection().OpenRecordset(QStringLiteral("SELECT * FROM ") + QString::fromLatin1(table.name));
        for (; !rs.eof(); rs.moveNext())
            for (int i = 0; i < rs.fieldCount(); ++i) {
                const QString text = rs.field(i).toString().remove(QLatin1Char(' '));
                EXPECT_FALSE(text.contains(QStringLiteral("4929123456789012")) || text.contains(QStringLiteral("739")))
                    << table.name << "." << rs.fieldName(i).toStdString() << " = " << text.toStdString();
            }
    }
}

TEST_P(Payments, ACardExpiryIsReadAsAMonthOrRefusedBeforeAnythingIsWritten)
{
    cashierWithShift();
    addReservation(501, QStringLiteral("ACME"), money("1000"));
    BookingReceipt deposit = receiptOn(501, "500");
    deposit.RecordDepositCard = true;
    deposit.tender = Tender();
    deposit.tender.CreditCardAmount = money("500");
    deposit.tender.CreditCardNumber = QStringLiteral("4929 1234 5678 9012");
    const auto storedExpiry = [&] {
        Recordset b =
            connection().OpenRecordset(QStringLiteral("SELECT DCCExpDate FROM Bookings WHERE BookingNumber = 501"));
        return b.field(0).toDate();
    };

    // A single-digit month with a four-digit year is accepted, and the stored day is the month's
    // last, which is 29 in a leap February.
    deposit.tender.CreditCardExpiry = QStringLiteral("2/2028");
    RecordBookingReceipt(*context, deposit);
    EXPECT_EQ(storedExpiry(), QDate(2028, 2, 29));

    // Month 13 and free text are both refused; the stored expiry and the single header show that
    // the refusal comes before any write.
    for (const char* typed : {"13/27", "next year"}) {
        deposit.tender.CreditCardExpiry = QString::fromLatin1(typed);
        EXPECT_THROW(RecordBookingReceipt(*context, deposit), Refusal) << typed;
    }
    EXPECT_EQ(storedExpiry(), QDate(2028, 2, 29));
    EXPECT_EQ(count(QStringLiteral("TransactionHeader")), 1);
}

TEST_P(Payments, TheUpdateMasksCardNumbersAnOlderVersionKept)
{
    addReservation(501, QStringLiteral("ACME"), money("1000"));
    // No WHERE clause, so every booking gets the full number and the verification value, as an
    // older version might have left them.
    connection().ExecuteSql(QStringLiteral("UPDATE Bookings SET DCCCNumber = '5105 1051 0510 5100', CVVNum = '123'"));
    // Three header rows in insertion order: a full number, one already masked, and an empty value.
    connection().ExecuteSql(
        QStringLiteral("INSERT INTO TransactionHeader (CreditCardNumber) VALUES "
                       "('4111111111111111'), ('****1111'), ('')"));
    // Setting the stored version below the target is what makes updateDatabase run cardDataStep.
    connection().ExecuteSql(QStringLiteral("UPDATE Parameter SET Version = '4.1.0.1'"));
    updateDatabase(connection(), {cardDataStep()}, QStringLiteral("4.1.0.3"));

    Recordset b = connection().OpenRecordset(QStringLiteral("SELECT DCCCNumber, CVVNum FROM Bookings"));
    EXPECT_EQ(b.field(0).toString(), QStringLiteral("************5100"));
    EXPECT_EQ(b.field(1).toString(), QString());
    b.close();
    QStringList numbers;
    Recordset t =
        connection().OpenRecordset(QStringLiteral("SELECT CreditCardNumber FROM TransactionHeader ORDER BY Id"));
    for (; !t.eof(); t.moveNext())
        numbers << t.field(0).toString();
    // The full number is masked to its last four digits, while the already-masked and empty values
    // come through unchanged.
    EXPECT_EQ(numbers, (QStringList{QStringLiteral("************1111"), QStringLiteral("****1111"), QString()}));
}

TEST_P(Payments, AVoidNeedsAReasonAndHappensOnce)
{
    const qint64 anna = cashierWithShift();
    addReservation(501, QStringLiteral("ACME"), money("1000"));
    const qint64 id = RecordBookingReceipt(*context, receiptOn(501, "100"));
    try {
        // A reason of spaces only counts as no reason, and the transaction must stay unvoided.
        VoidPayment(*context, id, QStringLiteral("   "));
        ADD_FAILURE() << "no reason";
    } catch (const Refusal& e) {
        EXPECT_EQ(e.message(), QStringLiteral("Please provide a reason for this void."));
    }
    EXPECT_FALSE(dlTransactions(*context).FindTransaction(id).IsVoid());

    // Moving the test clock lets CreationDate be checked as the void's own time, start plus 30
    // seconds, rather than the receipt's.
    clock().advanceSeconds(30);
    VoidPayment(*context, id, QStringLiteral("Card declined"));
    EXPECT_TRUE(dlTransactions(*context).FindTransaction(id).IsVoid());
    Recordset rs = connection().OpenRecordset(QStringLiteral("SELECT * FROM TransactionDeletedPayments"));
    EXPECT_EQ(rs[QStringLiteral("TransId")].toLong(), id);
    EXPECT_EQ(rs[QStringLiteral("ShiftNum")].toString(), QStringLiteral("SFT00001"));
    EXPECT_EQ(rs[QStringLiteral("UserId")].toLong(), anna);
    EXPECT_EQ(rs[QStringLiteral("Amount")].toMoney(), money("100"));
    EXPECT_EQ(rs[QStringLiteral("CreationDate")].toDateTime(), startTime().addSecs(30));
    EXPECT_EQ(rs[QStringLiteral("Reason")].toString(), QStringLiteral("Card declined"));
    rs.close();

    // A second void of the same transaction is refused, and an unknown id is refused with its own
    // message.
    EXPECT_THROW(VoidPayment(*context, id, QStringLiteral("again")), Refusal);
    try {
        VoidPayment(*context, id + 100, QStringLiteral("missing"));
        ADD_FAILURE() << "no such transaction";
    } catch (const Refusal& e) {
        EXPECT_EQ(e.message(), QStringLiteral("Unable to Delete."));
    }
    // One deletion record in all, and the header is kept: a void marks the transaction rather than
    // deleting it.
    EXPECT_EQ(count(QStringLiteral("TransactionDeletedPayments")), 1);
    EXPECT_EQ(count(QStringLiteral("TransactionHeader")), 1);
}

TEST_P(Payments, UnallocatedFundsAreAllocatedInPartsAndAVoidTakesTheRest)
{
    cashierWithShift();
    addReservation(501, QStringLiteral("ACME"), money("1000"));
    const qint64 id =
        RecordUnallocatedFunds(*context, QStringLiteral("ACME"), money("400"), Tender::Cash(money("400")));
    const clsTransaction t = dlTransactions(*context).FindTransaction(id);
    EXPECT_EQ(t.TransactionType(), kTransUnallocatedFunds);
    EXPECT_EQ(t.DocumentNum(), QStringLiteral("REC00001"));
    // The lowercase customer code still finds the 400, so the lookup ignores case.
    EXPECT_EQ(UnallocatedFundsOf(*context, QStringLiteral("acme")), money("400"));

    // 400 less 150 allocated leaves 250 to allocate.
    AllocateUnallocatedFunds(*context, id, 501, money("150"));
    EXPECT_EQ(UnallocatedFundsOf(*context, QStringLiteral("ACME")), money("250"));
    EXPECT_EQ(LoadReservationAccount(*context, 501)->Paid(), money("150"));
    // 250.01 is one cent over the 250 left, and a zero allocation is refused too.
    EXPECT_THROW(AllocateUnallocatedFunds(*context, id, 501, money("250.01")), Refusal);
    EXPECT_THROW(AllocateUnallocatedFunds(*context, id, 501, Money()), Refusal);

    // The void takes the remaining 250 and also the 150 already allocated, so the reservation
    // shows nothing paid and later allocations are refused.
    VoidPayment(*context, id, QStringLiteral("Cheque bounced"));
    EXPECT_EQ(UnallocatedFundsOf(*context, QStringLiteral("ACME")), Money());
    EXPECT_TRUE(UnallocatedReceiptsOf(*context, QStringLiteral("ACME")).empty());
    EXPECT_EQ(LoadReservationAccount(*context, 501)->Paid(), Money());
    EXPECT_THROW(AllocateUnallocatedFunds(*context, id, 501, money("10")), Refusal);
}

TEST_P(Payments, ItemsRemovedFromAnOrderAreLoggedWithTheReason)
{
    const qint64 anna = cashierWithShift();
    clsTransaction order(*context);
    order.setShiftNumber(QStringLiteral("SFT00001"));
    order.setStatus(true);
    for (const char* rate : {"SOUP", "STEAK", "WINE"}) {
        clsTransactionLine& line = order.Lines.Add();
        line.setRate(QString::fromLatin1(rate));
        line.setQty(money("1"));
        line.setInclAmount(money("40"));
    }
    // Three lines of quantity 1 at 40 each, saved before any removal.
    SaveTransaction(*context, order);

    // An empty reason is refused, and the order in memory keeps all three lines.
    EXPECT_THROW(RemoveOrderLines(*context, order, {0}, QString()), Refusal);
    EXPECT_EQ(order.Lines.Count(), 3);
    // Indices refer to positions before removal, so removing 0 and 2 leaves STEAK, and one log row
    // is written per removed line with the user and the shift.
    RemoveOrderLines(*context, order, {0, 2}, QStringLiteral("Customer left"));
    ASSERT_EQ(order.Lines.Count(), 1);
    EXPECT_EQ(order.Lines.Item(0).Rate(), QStringLiteral("STEAK"));
    EXPECT_EQ(count(QStringLiteral("TransactionLines")), 1);
    EXPECT_EQ(count(QStringLiteral("TransactionDeleteLog"),
                    QStringLiteral("Reason = 'Customer left' AND UserId = ? AND ShiftNum = 'SFT00001'"), {anna}),
              2);
}

// The TEST_P cases above run only once this macro instantiates the fixture.
RVH_INSTANTIATE_DATABASE_TEST(Payments);

}  // namespace
}  // namespace rvh
