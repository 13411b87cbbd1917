/*
 * Tests for contracts: saving one priced reservation per period for each item, reloading them,
 * escalating prices and costs, clashes with other bookings, the limits that invoiced reservations
 * set, extending, cancelling with its prompts and deposit refunds, proposing a deposit, removing
 * costs and reservations, sub-hired items, and required checklist groups. The fixture adds items
 * V1 and V2 and the rate INS. sample() builds a March to mid-August contract on them. billed()
 * renders each period's dates and price for comparison. markInvoiced() and payDeposit() write
 * straight to the tables to fake invoicing and a cash-desk deposit payment, and loaded() reads a
 * contract back by id.
 */
#include "ReservationTestSupport.h"
#include "contracts/Contract.h"
#include "contracts/ContractDeposit.h"

#include <gtest/gtest.h>

namespace rvh {
namespace {

// Parses a literal amount. The result is dereferenced without a check, so callers pass only text
// that parses.
Money m(const char* text)
{
    return *Money::parse(QString::fromLatin1(text));
}

// Builds on ReservationTest, whose items, rates, interaction answers and count helpers all the
// tests use.
class ContractTest : public ReservationTest {
protected:
    void SetUp() override
    {
        ReservationTest::SetUp();
        // Skips the item and rate setup when the base setup was skipped or failed.
        if (IsSkipped() || HasFailure())
            return;
        addItem(QStringLiteral("V1"));
        addItem(QStringLiteral("V2"));
        addRate(QStringLiteral("INS"), QStringLiteral("50"), false, 0);
    }

    // 1 March to 15 August 2024 for CUST: V1 at 1000.00 rising 7 % in June, V2 at 500.00,
    // and an insurance cost of 50.00 a period rising 10 % in July.
    clsContract sample()
    {
        // V1 rises 7 % from June (1000.00 to 1070.00), and the INS escalation lifts the 50.00 cost
        // by 10 % from July.
        clsContract c(*context);
        c.CustomerCode = QStringLiteral("CUST");
        c.setDateStart(QDate(2024, 3, 1));
        c.setDateEnd(QDate(2024, 8, 15));
        clsContractItem& v1 = c.AddContractItem(QStringLiteral("V1"));
        v1.InitialAmount = m("1000.00");
        v1.EscPerc = m("7");
        v1.EscMonth = 6;
        c.AddContractItem(QStringLiteral("V2")).InitialAmount = m("500.00");
        clsContractAddCost cost;
        cost.Rate = QStringLiteral("INS");
        cost.Qty = m("1");
        cost.Amount = m("50.00");
        c.ContractFixedAddCosts().Add(cost);
        c.ContractAdditionalCostEscalations().Escalations().Add({QStringLiteral("INS"), m("10"), 7, m("50.00")});
        return c;
    }

    // "start-end price" of each period reservation of the item.
    static QStringList billed(clsContract c, const QString& item)
    {
        QStringList rows;
        for (const clsPeriod& p : c.ContractItems().Find(item)->Periods()) {
            QString row = p.StartDate.toString(QStringLiteral("d/M-")) + p.EndDate.toString(QStringLiteral("d/M"));
            if (p.Reservation)
                row += QLatin1Char(' ') + p.Reservation->ItemPrice.format();
            rows << row;
        }
        return rows;
    }

    void markInvoiced(qint64 bookingNumber)
    {
        // Marks the booking as invoiced with number INV1, which is what locks its dates and price
        // in the tests below.
        db().ExecuteSql(QStringLiteral("UPDATE Bookings SET Invoiced = ?, InvoiceNum = ? WHERE BookingNumber = ?"),
                        {true, QStringLiteral("INV1"), bookingNumber});
    }

    // A deposit payment taken at the cash desk.
    void payDeposit(qint64 contract, const char* amount)
    {
        // Posts a type 3 transaction for the customer at 09:00 today, standing for a deposit paid
        // at the cash desk.
        db().ExecuteSql(QStringLiteral("INSERT INTO TransactionHeader (ContractNum, TransactionType, Price1, "
                                       "PaymentDate, CustCode) VALUES (?, 3, ?, ?, 'CUST')"),
                        {contract, QVariant::fromValue(m(amount)), QDateTime(today(), QTime(9, 0))});
    }

    clsContract loaded(qint64 id)
    {
        clsContract c(*context);
        // Fails the test but still returns the object if the id does not load.
        EXPECT_TRUE(c.LoadFromId(id));
        return c;
    }
};

TEST_P(ContractTest, SavingMakesOnePricedReservationPerPeriodAndReloadsThemIntoTheirPeriods)
{
    clsContract c = sample();
    c.Save();
    // Two items over six periods give 12 bookings with status 'D'. August runs 15 of 31 days:
    // 1070.00 × 15 / 31 = 517.74.
    EXPECT_EQ(c.Id, 1);
    EXPECT_TRUE(c.IsReservationsMade());
    // August is half a month: 15 of 31 days of 1070.00.
    const QStringList v1{"1/3-31/3 1000.00", "1/4-30/4 1000.00", "1/5-31/5 1000.00",
                         "1/6-30/6 1070.00", "1/7-31/7 1070.00", "1/8-15/8 517.74"};
    EXPECT_EQ(billed(c, QStringLiteral("V1")), v1);
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM Bookings WHERE ContractID = 1 AND Status = 'D'")), 12);
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM ContractItems WHERE ContractID = 1")), 2);

    clsContract again = loaded(1);
    // Reloading puts the same reservations back into the same periods.
    EXPECT_EQ(billed(again, QStringLiteral("V1")), v1);
    EXPECT_EQ(again.DateEnd(), QDate(2024, 8, 15));
    EXPECT_EQ(again.ContractFixedAddCosts().Count(), 1);
    ASSERT_EQ(again.ContractAdditionalCostEscalations().Escalations().Count(), 1);
    EXPECT_EQ(again.ContractAdditionalCostEscalations().Escalations().Item(0).EscalationMonth, 7);
    // The cost is on every reservation, escalated from July.
    collPeriods& periods = again.ContractItems().Find(QStringLiteral("V2"))->Periods();
    ASSERT_EQ(periods.Count(), 6);
    for (clsPeriod& p : periods) {
        ASSERT_TRUE(p.Reservation);
        EXPECT_NE(p.Reservation->BookingNumber, 0);
        EXPECT_EQ(p.Reservation->ClientCode, QStringLiteral("CUST"));
        clsAddCost* line = p.Reservation->AddCosts().FindAddCostWithCode(QStringLiteral("INS"));
        ASSERT_TRUE(line);
        // 50.00 escalated by 10 % from July gives 55.00; earlier periods keep 50.00.
        EXPECT_EQ(line->Amount(), p.StartDate.month() >= 7 ? m("55.00") : m("50.00"));
    }

    // Saving again changes nothing and adds no reservation.
    const qint64 first = periods.Item(0).Reservation->BookingNumber;
    // A second save keeps the existing booking numbers and adds no bookings.
    again.Save();
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM Bookings")), 12);
    EXPECT_EQ(loaded(1).ContractItems().Find(QStringLiteral("V2"))->Periods().Item(0).Reservation->BookingNumber,
              first);

    // Different dates avoid a clash with the first contract on the same items; the new contract
    // gets id 2.
    clsContract second = sample();
    second.setDateStart(QDate(2025, 1, 1));
    second.setDateEnd(QDate(2025, 1, 31));
    second.Save();
    EXPECT_EQ(second.Id, 2);
}

TEST_P(ContractTest, AContractIsNotSavedWhenAnItemIsTakenForItsDates)
{
    // V2 is already booked from 10 to 12 April, which falls inside the contract's April period.
    const qint64 other = saved(QStringLiteral("V2"), QDate(2024, 4, 10), QDate(2024, 4, 12));
    clsContract c = sample();
    try {
        c.Save();
        FAIL() << "saved over another reservation";
    } catch (const Refusal& e) {
        EXPECT_TRUE(
            e.message().startsWith(QStringLiteral("Contract cannot be saved. Some Vehicles are no longer "
                                                  "available.")))
            << e.message().toStdString();
        EXPECT_EQ(e.title(), QStringLiteral("Vehicles No Longer Available"));
    }
    // The refusal leaves the contract new and writes no contract row. Only the other booking
    // remains, so no reservation made before the clash is left behind.
    EXPECT_TRUE(c.IsNew());
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM Contracts")), 0);
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM Bookings")), 1);
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM Bookings WHERE BookingNumber = ?"), {other}), 1);
}

TEST_P(ContractTest, InvoicedReservationsFreezeTheStartKeepTheirPriceAndHoldTheEnd)
{
    clsContract c = sample();
    c.Save();
    const qint64 april = c.ContractItems().Find(QStringLiteral("V1"))->Periods().Item(1).Reservation->BookingNumber;
    markInvoiced(c.ContractItems().Find(QStringLiteral("V1"))->Periods().Item(0).Reservation->BookingNumber);
    markInvoiced(april);

    clsContract again = loaded(1);
    EXPECT_TRUE(again.HasInvoicedReservations());
    // The invoiced range ends at the end of the last invoiced period, 30 April.
    EXPECT_EQ(again.InvoicedUpTo(), QDate(2024, 4, 30));
    // Setting the start to its current value is allowed; only a change is refused.
    EXPECT_NO_THROW(again.setDateStart(QDate(2024, 3, 1)));
    try {
        again.setDateStart(QDate(2024, 3, 2));
        FAIL();
    } catch (const Refusal& e) {
        EXPECT_EQ(e.message(), QStringLiteral("The contract start date cannot be altered due to \n"
                                              " reservations already being invoiced on this contract."));
    }
    try {
        again.setDateEnd(QDate(2024, 4, 29));
        FAIL();
    } catch (const Refusal& e) {
        EXPECT_EQ(e.message(), QStringLiteral("The contract end date cannot be set to before 30/04/2024\n"
                                              "due to reservations already being invoiced up to that date."));
    }
    // The refused end date leaves the end unchanged.
    EXPECT_EQ(again.DateEnd(), QDate(2024, 8, 15));

    // A higher amount reaches the open periods only.
    again.ContractItems().Find(QStringLiteral("V1"))->InitialAmount = m("2000.00");
    // Invoiced March and April keep 1000.00. May takes the new 2000.00, and June escalates it by 7
    // % to 2140.00.
    again.setDateEnd(QDate(2024, 6, 30));
    again.Save();
    const QStringList v1{"1/3-31/3 1000.00", "1/4-30/4 1000.00", "1/5-31/5 2000.00", "1/6-30/6 2140.00"};
    EXPECT_EQ(billed(again, QStringLiteral("V1")), v1);
    EXPECT_EQ(billed(loaded(1), QStringLiteral("V1")), v1);
    // The periods dropped from the end no longer hold their items.
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM Bookings WHERE ContractID = 1 AND Status = 'C'")), 4);
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM Bookings WHERE ContractID = 1 AND Status = 'D'")), 8);

    // An invoiced item stays on the contract.
    EXPECT_THROW(again.RemoveContractItem(QStringLiteral("V1")), Refusal);
    // Adding "v2", which differs from the existing V2 only in case, is refused too.
    EXPECT_THROW(again.AddContractItem(QStringLiteral("v2")), Refusal);
}

TEST_P(ContractTest, ALongerContractStretchesItsLastReservation)
{
    clsContract c = sample();
    c.Save();
    // The August booking is kept and its number is checked after the contract is extended.
    const qint64 august = c.ContractItems().Find(QStringLiteral("V1"))->Periods().Item(5).Reservation->BookingNumber;
    clsContract again = loaded(1);
    // Extending to 30 September stretches the August booking to 31 August at the full 1070.00 and
    // adds a September period, without cancelling any booking.
    again.setDateEnd(QDate(2024, 9, 30));
    again.Save();
    EXPECT_EQ(billed(loaded(1), QStringLiteral("V1")).mid(5), (QStringList{"1/8-31/8 1070.00", "1/9-30/9 1070.00"}));
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM Bookings WHERE BookingNumber = ? AND DepartureDate = ?"),
                    {august, QDate(2024, 8, 31)}),
              1);
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM Bookings WHERE Status = 'C'")), 0);
}

TEST_P(ContractTest, CancellingAsksThenCancelsTheOpenReservations)
{
    clsContract c = sample();
    c.Save();
    // Declining the confirmation returns false and leaves the contract as it was.
    interaction.answer(false);
    EXPECT_FALSE(c.Cancel());
    EXPECT_FALSE(c.IsCancelled());

    interaction.answer(true);
    // Agreeing cancels every booking of the contract, since no booking has been invoiced.
    EXPECT_TRUE(c.Cancel());
    EXPECT_EQ(interaction.log().last().title, QStringLiteral("Confirm Cancellation"));
    EXPECT_EQ(interaction.log().last().message, QStringLiteral("Are you sure that you wish to cancel this contract ?"));
    EXPECT_TRUE(loaded(1).IsCancelled());
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM Bookings WHERE Status <> 'C'")), 0);
}

TEST_P(ContractTest, CancellingIsRefusedOverInvoicesAndHeldDepositsAndAsksOverRaisedOnes)
{
    clsContract c = sample();
    c.Save();
    // A raised deposit with nothing paid and not refunded.
    db().ExecuteSql(QStringLiteral("INSERT INTO ContractDeposits (ContractId, Amount, Raised, AmountPaid, Refunded) "
                                   "VALUES (1, ?, ?, ?, ?)"),
                    {QVariant::fromValue(m("2000")), true, QVariant::fromValue(Money()), false});
    // Agreeing to cancel and then declining at the raised-deposit question stops the cancellation:
    // Cancel returns false and throws nothing.
    interaction.answer(true);
    interaction.answer(false);
    EXPECT_FALSE(c.Cancel());
    EXPECT_EQ(interaction.log().last().message,
              QStringLiteral("A Deposit has been raised on this contract. Do you want to continue the cancellation "
                             "of this contract?"));

    // Declining the refund of a paid deposit leaves the contract as it was.
    payDeposit(1, "2000");
    interaction.answer(true);
    interaction.answer(false);
    try {
        c.Cancel();
        FAIL();
    } catch (const Refusal& e) {
        EXPECT_EQ(
            interaction.log().last().message,
            QStringLiteral("A Deposit payment has been made on this contract. Do you want to refund the deposit?"));
        EXPECT_EQ(e.message(), QStringLiteral("This contract cannot be cancelled until the deposit paid on it\n"
                                              "has been refunded or marked as forfeited."));
    }
    EXPECT_FALSE(c.IsCancelled());

    // An invoiced booking blocks cancellation outright, even when the user agrees.
    markInvoiced(c.ContractItems().Find(QStringLiteral("V2"))->Periods().Item(0).Reservation->BookingNumber);
    clsContract again = loaded(1);
    interaction.answer(true);
    try {
        again.Cancel();
        FAIL();
    } catch (const Refusal& e) {
        EXPECT_EQ(e.message(), QStringLiteral("This contract cannot be cancelled. One or more of the Reservations or "
                                              "Subhires that form part of the contract has already been updated."));
    }
    EXPECT_FALSE(loaded(1).IsCancelled());
}

TEST_P(ContractTest, CancellingRefundsAPaidDepositInTheSameTransaction)
{
    clsContract c = sample();
    c.Save();
    // The deposit is paid through a direct transaction, so no ContractDeposits row exists until
    // the cancellation creates one.
    payDeposit(1, "1500");
    const auto refunds = [&] {
        return count(
            QStringLiteral("SELECT COUNT(*) FROM TransactionHeader WHERE ContractNum = 1 AND "
                           "TransactionType = 6"));
    };

    // Without a shift the refund cannot be posted, so the contract stays open too.
    interaction.answer(true);
    interaction.answer(true);
    // The cancellation is all or nothing. No booking is cancelled, no deposit row is written and
    // no refund is posted when the refund cannot be posted without a shift.
    EXPECT_THROW(c.Cancel(), Refusal);
    EXPECT_FALSE(c.IsCancelled());
    EXPECT_FALSE(loaded(1).IsCancelled());
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM Bookings WHERE Status = 'C'")), 0);
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM ContractDeposits")), 0);
    EXPECT_EQ(refunds(), 0);

    cashierWithShift();
    interaction.answer(true);
    interaction.answer(true);
    // With a shift, cancelling posts one type 6 refund of the 1500 paid, marks the deposit
    // refunded as of today, and cancels every booking.
    EXPECT_TRUE(c.Cancel());
    EXPECT_TRUE(loaded(1).IsCancelled());
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM Bookings WHERE Status <> 'C'")), 0);
    clsContractDeposit deposit(*context);
    ASSERT_TRUE(deposit.LoadFromContractID(1));
    EXPECT_TRUE(deposit.Refunded);
    EXPECT_EQ(deposit.AmountPaid, m("1500"));
    EXPECT_EQ(deposit.DateCompleted, today());
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM TransactionHeader WHERE ContractNum = 1 AND "
                                   "TransactionType = 6 AND Price1 = 1500")),
              1);

    // Once refunded the deposit no longer holds up a cancellation.
    db().ExecuteSql(QStringLiteral("UPDATE Contracts SET Cancelled = ?"), {false});
    clsContract again = loaded(1);
    interaction.answer(true);
    EXPECT_TRUE(again.Cancel());
    EXPECT_EQ(refunds(), 1);
}

TEST_P(ContractTest, ADepositIsProposedFromTheItemsAndSavedWithTheContract)
{
    db().ExecuteSql(QStringLiteral("INSERT INTO DepositParameter (DepositDefaultPerc) VALUES (12.5)"));
    clsContract c = sample();
    // 12.5 % of the item amounts, 1000.00 + 500.00 = 1500.00, gives 187.50.
    EXPECT_EQ(c.DefaultDepositAmount(), m("187.50"));  // 12.5 % of 1000.00 + 500.00

    // Nothing raised: no deposit row.
    clsContractDeposit none(*context);
    // Saving with a deposit that was never raised stores the contract but no deposit row.
    c.Save(none);
    EXPECT_EQ(c.Id, 1);
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM ContractDeposits")), 0);

    // The raise is posted in the user's shift; without one the contract is not stored either.
    clsContract second = sample();
    second.setDateStart(QDate(2024, 9, 1));
    second.setDateEnd(QDate(2024, 12, 31));
    clsContractDeposit deposit(*context);
    ASSERT_TRUE(deposit.Raise(m("187.50"), today(), today().addDays(7)));
    try {
        // Without a shift the raise cannot be posted, so neither the contract nor the deposit is
        // stored.
        second.Save(deposit);
        FAIL();
    } catch (const Refusal& e) {
        EXPECT_TRUE(e.message().contains(QStringLiteral("shift"), Qt::CaseInsensitive)) << e.message().toStdString();
    }
    EXPECT_TRUE(second.IsNew());
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM Contracts")), 1);
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM ContractDeposits")), 0);

    cashierWithShift();
    // The save gives the deposit the new contract's id 2 and posts one type 4 transaction for it.
    second.Save(deposit);
    EXPECT_EQ(second.Id, 2);
    EXPECT_EQ(deposit.ContractId, 2);
    clsContractDeposit stored(*context);
    ASSERT_TRUE(stored.LoadFromContractID(2));
    EXPECT_EQ(stored.Amount, m("187.50"));
    EXPECT_EQ(stored.DateDue, today().addDays(7));
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM TransactionHeader WHERE ContractNum = 2 AND "
                                   "TransactionType = 4")),
              1);
}

TEST_P(ContractTest, RemovingACostOrAReservationLeavesTheContractsOtherReservations)
{
    clsContract c = sample();
    c.Save();
    interaction.answer(true);
    // Removing a contract cost asks whether to remove it from the unposted reservations; agreeing
    // leaves no cost rows in either table after the save.
    c.RemoveContractAddCost(0);
    EXPECT_EQ(interaction.log().last().message,
              QStringLiteral("Would you like remove the Removed Additional Costs from all unposted reservations part "
                             "of this contract?"));
    c.Save();
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM ContractAdditionalCosts")), 0);
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM ReservationAdditionalCosts")), 0);

    clsReservation& april = *c.ContractItems().Find(QStringLiteral("V1"))->Periods().Item(1).Reservation;
    const qint64 number = april.BookingNumber;
    // The reservation stays as a booking but leaves the contract: its ContractID is cleared, a
    // remark is appended, and its period loses the reservation.
    c.RemoveReservation(april);
    EXPECT_FALSE(c.ContractItems().Find(QStringLiteral("V1"))->Periods().Item(1).Reservation);
    clsReservation stored(*context);
    ASSERT_TRUE(stored.LoadFromId(number));
    EXPECT_EQ(stored.ContractID, 0);
    EXPECT_TRUE(stored.Remarks.endsWith(QStringLiteral("Removed from Contract 1.")));
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM Bookings WHERE ContractID = 1")), 11);
}

TEST_P(ContractTest, AnItemHiredInGetsASubhirePerPeriodCoveringItsReservation)
{
    // A sub-hire item makes the contract create a sub-hire for each period's reservation.
    addItem(QStringLiteral("SH1"), 0, [](clsItem& item) { item.SubhireItem = true; });
    clsContract c(*context);
    c.CustomerCode = QStringLiteral("CUST");
    c.setDateStart(QDate(2024, 3, 1));
    c.setDateEnd(QDate(2024, 5, 31));
    c.SuppTaxCode = 0;
    clsContractItem& item = c.AddContractItem(QStringLiteral("SH1"));
    item.InitialAmount = m("1000.00");
    item.SubhireInitialAmount = m("800.00");
    item.SubhireEscPerc = m("5");
    item.SubhireEscMonth = 4;
    clsContractAddCost fixed;
    fixed.Rate = QStringLiteral("INS");
    fixed.Qty = m("1");
    fixed.Amount = m("20.00");
    c.ContractFixedSubhireAddCosts().Add(fixed);
    // Three monthly periods each get a sub-hire with the reservation's dates and item, each
    // carrying the fixed sub-hire cost.
    c.Save();

    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM Subhires")), 3);
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM Bookings B INNER JOIN Subhires S ON S.[Number] = "
                                   "B.SubhireNum WHERE B.ContractID = 1 AND S.DateStart = B.ArrivalDate AND "
                                   "S.DateEnd = B.DepartureDate AND S.OwnItem = B.ItemCode")),
              3);
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM SubhireAdditionalCosts")), 3);

    clsContract again = loaded(1);
    collPeriods& periods = again.ContractItems().Find(QStringLiteral("SH1"))->Periods();
    ASSERT_EQ(periods.Count(), 3);
    // 800.00 rises 5 % from April to 840.00, while the selling price stays at the item's 1000.00.
    const Money prices[] = {m("800.00"), m("840.00"), m("840.00")};
    for (int i = 0; i < 3; ++i) {
        clsPeriod& p = periods.Item(i);
        ASSERT_TRUE(p.Subhire) << i;
        EXPECT_EQ(p.Subhire->Price, prices[i]) << i;
        EXPECT_EQ(p.Subhire->SellingPrice, m("1000.00"));
        // The reservation and the sub-hire point at each other.
        EXPECT_EQ(p.Reservation->SubhireNum, p.Subhire->Number);
        EXPECT_EQ(p.Subhire->ReservationNum, QString::number(p.Reservation->BookingNumber));
        EXPECT_EQ(again.SubhireAmountForDate(*p.Subhire), prices[i]);
    }

    // The supplier chosen on a sub-hire carries on to the periods added later.
    periods.Item(2).Subhire->SupplierCode = QStringLiteral("SUPP");
    // Extending to June adds a fourth sub-hire, and it takes the supplier set on May's sub-hire.
    again.setDateEnd(QDate(2024, 6, 30));
    again.Save();
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM Subhires")), 4);
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM Subhires WHERE SupplierCode = 'SUPP' AND DateStart = ?"),
                    {QDate(2024, 6, 1)}),
              1);
}

TEST_P(ContractTest, ARequiredChecklistGroupNeedsOneTickedEntry)
{
    const auto setup = [&](const char* group, const char* description, bool required) {
        db().ExecuteSql(QStringLiteral("INSERT INTO ContractCheckListSetup (CheckListGroup, Description, Required) "
                                       "VALUES (?, ?, ?)"),
                        {QString::fromLatin1(group), QString::fromLatin1(description), required});
    };
    // Documents holds two required entries; the optional Extras entry adds no requirement.
    setup("Documents", "Signed contract", true);
    setup("Documents", "Copy of ID", true);
    setup("Extras", "Fuel card", false);
    clsContract c = sample();
    ASSERT_EQ(c.CheckList().Setup().size(), 3u);
    try {
        // With nothing ticked in a required group, the save is refused, names the group and writes
        // no contract.
        c.Save();
        FAIL();
    } catch (const Refusal& e) {
        EXPECT_EQ(e.message(), QStringLiteral("At least one Documents is required in the Checklist Setup."));
    }
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM Contracts")), 0);
    const qint64 copyOfId = c.CheckList().Setup()[0].ID;
    // Ticking one entry of the required group is enough for the save. Only that entry gets a
    // ContractCheckList row.
    c.CheckList().setTicked(copyOfId, true);
    c.Save();
    clsContract again = loaded(1);
    EXPECT_TRUE(again.CheckList().IsTicked(copyOfId));
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM ContractCheckList WHERE ContractID = 1")), 1);
}

RVH_INSTANTIATE_DATABASE_TEST(ContractTest);

}  // namespace
}  // namespace rvh
