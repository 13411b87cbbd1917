/*
 * Tests for contract deposits: raising, paying, voiding, applying with interest, refunding with a
 * forfeited share, the deposit settings kept per accounting package, and the forfeit cost lines.
 * The fixture seeds contract 7 for customer ACME. pay() records cash deposit receipts against it
 * and keeps the id of the last one so it can be voided. posted() reads back the posted
 * transactions of one type for that contract. Most tests call cashierWithShift() before anything
 * is posted, because a deposit save without a shift is refused.
 */
#include "CashieringTestSupport.h"
#include "cashiering/Payments.h"
#include "cashiering/TransactionTypes.h"
#include "contracts/ContractAddCosts.h"
#include "contracts/ContractDeposit.h"
#include "contracts/DepositParameter.h"
#include "reservations/Deposits.h"

namespace rvh {
namespace {

class ContractDeposits : public CashieringTest {
protected:
    void SetUp() override
    {
        CashieringTest::SetUp();
        // Stops before the insert when the base setup skipped or failed, so no SQL runs against a
        // database that is not there.
        if (IsSkipped() || HasFailure())
            return;
        // The deposits below attach to contract 7 and customer ACME; posted() checks that every
        // row carries that customer code.
        connection().ExecuteSql(QStringLiteral("INSERT INTO Contracts (Id, CustomerCode) VALUES (7, 'ACME')"));
    }
    // Records a cash receipt of the deposits-paid type for contract 7, tendered in full, and keeps
    // its id in lastPayment for VoidPayment.
    void pay(const char* amount)
    {
        BookingReceipt r;
        r.ContractId = 7;
        r.CustomerCode = QStringLiteral("ACME");
        r.TransactionType = kTransDepositsPaid;
        r.Amount = money(amount);
        r.tender = Tender::Cash(r.Amount);
        lastPayment = RecordBookingReceipt(*context, r);
    }
    // The posted transactions of a type: (Price1, Price2) each.
    std::vector<std::pair<Money, Money>> posted(int type)
    {
        std::vector<std::pair<Money, Money>> found;
        // Ordering by Id makes the vector follow posting order, so tests can compare whole
        // sequences.
        Recordset rs = connection().OpenRecordset(
            QStringLiteral("SELECT Price1, Price2, CustCode, DocumentNum FROM TransactionHeader WHERE ContractNum = 7 "
                           "AND TransactionType = ? ORDER BY Id"),
            {type});
        for (; !rs.eof(); rs.moveNext()) {
            EXPECT_EQ(rs.field(2).toString(), QStringLiteral("ACME"));
            // Every posted row must carry a document number as well as the customer.
            EXPECT_FALSE(rs.field(3).toString().isEmpty());
            found.emplace_back(rs.field(0).toMoney(), rs.field(1).toMoney());
        }
        return found;
    }
    qint64 lastPayment = 0;
};

TEST_P(ContractDeposits, EachStepIsPostedOnceAndTheAppliedDepositCarriesItsInterest)
{
    cashierWithShift();
    clsContractDeposit deposit(*context);
    // No deposit exists yet for contract 7, so loading reports false and leaves a new deposit to
    // raise.
    EXPECT_FALSE(deposit.LoadFromContractID(7));
    ASSERT_TRUE(deposit.Raise(money("1000"), QDate(2024, 3, 1), QDate(2024, 3, 10)));
    deposit.Save();
    deposit.Save();
    using Posted = std::vector<std::pair<Money, Money>>;
    EXPECT_EQ(posted(kTransDepositsRaised), (Posted{{money("1000"), Money()}}));

    pay("600");
    pay("400");
    // Reloading counts both payments, 600 + 400 = 1000, but the deposit is not completed until it
    // is applied.
    ASSERT_TRUE(deposit.LoadFromContractID(7));
    EXPECT_EQ(deposit.AmountPaid, money("1000"));
    EXPECT_EQ(deposit.GetReceivedPayments().size(), 2u);
    EXPECT_TRUE(deposit.DateCompleted.isNull());
    // Voiding the second 400 brings AmountPaid back to 600; paying 400 again restores 1000 before
    // the deposit is applied.
    VoidPayment(*context, lastPayment, QStringLiteral("paid twice"));
    ASSERT_TRUE(deposit.LoadFromContractID(7));
    EXPECT_EQ(deposit.AmountPaid, money("600"));
    pay("400");

    // The applied amount is the deposit plus this interest, 1000 + 12.3456 = 1012.3456, with all
    // four decimals kept.
    clsDepositInterestEntry interest;
    interest.ContractDepositId = deposit.Id;
    interest.InterestAccrued = money("12.3456");
    interest.DateFrom = QDate(2024, 3, 1);
    interest.DateTo = QDate(2024, 3, 31);
    interest.Save(*context);
    deposit.Apply(QDate(2024, 4, 2));
    deposit.Save();
    // Saving twice after Apply posts one applied row and still only one raised row.
    deposit.Save();
    EXPECT_EQ(posted(kTransDepositsApplied), (Posted{{money("1012.3456"), Money()}}));
    EXPECT_EQ(posted(kTransDepositsRaised).size(), 1u);

    // A fresh object checks what was stored rather than what the first object holds in memory.
    clsContractDeposit stored(*context);
    ASSERT_TRUE(stored.LoadFromContractID(7));
    EXPECT_TRUE(stored.Applied);
    EXPECT_EQ(stored.DateCompleted, QDate(2024, 4, 2));
    EXPECT_EQ(stored.DateDue, QDate(2024, 3, 10));
}

TEST_P(ContractDeposits, ARefundKeepsTheForfeitedPartOfWhatWasPaid)
{
    cashierWithShift();
    clsContractDeposit deposit(*context);
    deposit.LoadFromContractID(7);
    deposit.Raise(money("500"), QDate(2024, 3, 1));
    deposit.Save();
    pay("400");
    deposit.LoadFromContractID(7);
    // A forfeit share of 120 % is refused. With 10 % of the 400 paid, 40 is forfeited into Price2
    // and 360 is refunded in Price1.
    EXPECT_THROW(deposit.Refund(QDate(2024, 3, 20), 120), Refusal);
    deposit.Refund(QDate(2024, 3, 20), 10);
    deposit.Save();
    EXPECT_EQ(posted(kTransDepositsRefunded), (std::vector<std::pair<Money, Money>>{{money("360"), money("40")}}));
    // A deposit that has been refunded cannot also be saved as applied.
    deposit.Applied = true;
    EXPECT_THROW(deposit.Save(), Refusal);
}

TEST_P(ContractDeposits, RaisingIsRefusedBelowZeroOrWhatWasPaidAndZeroOnlyWhenTheUserAgrees)
{
    clsContractDeposit deposit(*context);
    deposit.LoadFromContractID(7);
    // Without a shift nothing is stored.
    deposit.Raise(money("100"), QDate(2024, 3, 1));
    // Nothing reaches the table and the deposit gets no Id.
    EXPECT_THROW(deposit.Save(), Refusal);
    EXPECT_EQ(count(QStringLiteral("ContractDeposits")), 0);
    EXPECT_EQ(deposit.Id, 0);

    cashierWithShift();
    // This payment comes before any deposit row exists; it is counted only once the deposit is
    // saved.
    pay("250");
    deposit.LoadFromContractID(7);
    EXPECT_EQ(deposit.AmountPaid, Money());  // no row yet: the payment is counted when the deposit is saved
    deposit.Raise(money("300"), QDate(2024, 3, 1));
    deposit.Save();
    EXPECT_EQ(deposit.AmountPaid, money("250"));
    // A negative amount is refused, and so is 200, which is below the 250 already paid.
    for (const char* amount : {"-1", "200"})
        EXPECT_THROW(deposit.Raise(money(amount), QDate(2024, 3, 2)), Refusal) << amount;

    clsContractDeposit nothing(*context);
    nothing.LoadFromContractID(8);
    // A zero deposit needs the user's consent. Declining leaves it unraised; agreeing raises it,
    // but saving posts no transaction for contract 8.
    interaction.answer(false);
    EXPECT_FALSE(nothing.Raise(Money(), QDate(2024, 3, 1)));
    EXPECT_FALSE(nothing.Raised);
    interaction.answer(true);
    EXPECT_TRUE(nothing.Raise(Money(), QDate(2024, 3, 1)));
    nothing.Save();
    EXPECT_EQ(count(QStringLiteral("TransactionHeader"), QStringLiteral("ContractNum = 8")), 0);
}

TEST_P(ContractDeposits, TheDepositSettingsAreKeptPerAccountingPackage)
{
    // With Xero as the accounting interface the settings live in DepositParameterXero, and the
    // DepositParameter table gets no row.
    context->gAccountingInterface = AccountingInterface::Xero;
    clsDepositParameter settings(*context);
    settings.Load();
    EXPECT_EQ(settings.TableName(), QStringLiteral("DepositParameterXero"));
    EXPECT_TRUE(settings.ControlAcc.isEmpty());
    settings.ControlAcc = QStringLiteral("8400/000");
    settings.DepositDefaultPerc = 12.5;
    settings.Save();
    // The second save updates the one row instead of adding another.
    settings.Save();
    EXPECT_EQ(count(QStringLiteral("DepositParameterXero")), 1);
    EXPECT_EQ(count(QStringLiteral("DepositParameter")), 0);
    EXPECT_EQ(DepositDefaultPerc(*context), 12.5);

    clsDepositParameter again(*context);
    again.Load();
    EXPECT_EQ(again.ControlAcc, QStringLiteral("8400/000"));
    again.DepositDefaultPerc = 120;
    // A default percentage of 120 is refused.
    EXPECT_THROW(again.Save(), Refusal);
    // Without the third-party interface permission bit, even unchanged settings cannot be saved.
    context->gUser->Permission = kDefaultUserMask & ~qint64(kThirdPartyInterface);
    EXPECT_THROW(settings.Save(), Refusal);
}

TEST_P(ContractDeposits, ForfeitCostsAreKeptInTheirOwnTableUnderTheContract)
{
    collContractDepForfAC costs;
    for (const char* rate : {"CLEAN", "REPAIR"}) {
        clsContractAddCost line;
        line.Rate = QString::fromLatin1(rate);
        line.Qty = money("1");
        line.Amount = money("150");
        costs.Add(line);
    }
    // Saving gives the new lines their ids and files them under contract 7.
    costs.Save(connection(), 7);
    ASSERT_NE(costs.Item(0).Id, 0);

    collContractDepForfAC stored;
    stored.Load(connection(), 7);
    ASSERT_EQ(stored.Count(), 2);
    EXPECT_EQ(stored.Item(1).Rate, QStringLiteral("REPAIR"));
    stored.Item(1).Amount = money("275.50");
    // Saving writes the edited amount and deletes the removed CLEAN line, leaving only REPAIR.
    stored.Remove(0);
    stored.Save(connection(), 7);

    collContractDepForfAC again;
    again.Load(connection(), 7);
    ASSERT_EQ(again.Count(), 1);
    EXPECT_EQ(again.Item(0).Amount, money("275.50"));
    EXPECT_EQ(again.Item(0).ContractNum, 7);
    // These lines never go into ContractAdditionalCosts.
    EXPECT_EQ(count(QStringLiteral("ContractAdditionalCosts")), 0);
}

TEST_P(ContractDeposits, TheStandardForfeitCostsAreSavedWithTheDepositSettings)
{
    const auto cost = [](const char* rate, const char* amount) {
        clsContractAddCost line;
        line.Rate = QString::fromLatin1(rate);
        line.Qty = money("1");
        line.Amount = money(amount);
        line.Remarks = QStringLiteral("on forfeit");
        return line;
    };
    // Rates must exist before the settings will accept forfeit cost lines that use them.
    for (const char* rate : {"CLEAN", "ADMIN", "FUEL", "REPAIR"})
        addRate(QString::fromLatin1(rate), QStringLiteral("10"));
    clsDepositParameter settings(*context);
    settings.Load();
    EXPECT_EQ(settings.ForfeitCosts.Count(), 0);
    settings.ControlAcc = QStringLiteral("8400/000");
    settings.ForfeitCosts.Add(cost("CLEAN", "150"));
    settings.ForfeitCosts.Add(cost("ADMIN", "75.50"));
    settings.Save();
    EXPECT_NE(settings.ForfeitCosts.Item(0).Id, 0);
    // A contract's own forfeit lines are not the standard ones.
    collContractDepForfAC ofContract;
    ofContract.Add(cost("REPAIR", "900"));
    ofContract.Save(connection(), 7);

    clsDepositParameter loaded(*context);
    loaded.Load();
    ASSERT_EQ(loaded.ForfeitCosts.Count(), 2);
    EXPECT_EQ(loaded.ForfeitCosts.Item(1).Rate, QStringLiteral("ADMIN"));
    EXPECT_EQ(loaded.ForfeitCosts.Item(1).Amount, money("75.50"));
    EXPECT_EQ(loaded.ForfeitCosts.Item(1).Remarks, QStringLiteral("on forfeit"));
    loaded.ForfeitCosts.Remove(0);
    loaded.ForfeitCosts.Item(0).Qty = money("2");
    loaded.Save();
    loaded.Save();  // saving again writes no second copy
    // One standard line plus the contract's REPAIR line.
    EXPECT_EQ(count(QStringLiteral("ContractDepositForfeitAddCosts")), 2);

    // Refused lines write nothing, neither the settings nor the costs.
    for (const auto& [rate, qty, amount] : {std::tuple{"", "1", "10"}, std::tuple{"NOSUCH", "1", "10"},
                                            std::tuple{"FUEL", "-1", "10"}, std::tuple{"FUEL", "1", "-10"}}) {
        // Each case starts from a copy of the saved settings, so one bad line is tested at a time:
        // an empty rate, an unknown rate, a negative quantity, a negative amount.
        clsDepositParameter bad = loaded;
        bad.ControlAcc = QStringLiteral("changed");
        clsContractAddCost line = cost(rate, amount);
        line.Qty = money(qty);
        bad.ForfeitCosts.Add(line);
        EXPECT_THROW(bad.Save(), Refusal) << rate << qty << amount;
    }
    EXPECT_EQ(count(QStringLiteral("ContractDepositForfeitAddCosts")), 2);

    // The costs are the same whichever accounting package's settings are read.
    context->gAccountingInterface = AccountingInterface::Xero;
    clsDepositParameter xero(*context);
    xero.Load();
    // The Xero table has no control account, but the standard cost lines are shared, with the
    // ADMIN quantity of 2 that was saved earlier.
    EXPECT_TRUE(xero.ControlAcc.isEmpty());
    ASSERT_EQ(xero.ForfeitCosts.Count(), 1);
    EXPECT_EQ(xero.ForfeitCosts.Item(0).Rate, QStringLiteral("ADMIN"));
    EXPECT_EQ(xero.ForfeitCosts.Item(0).Qty, money("2"));
    context->gAccountingInterface = AccountingInterface::None;
    clsDepositParameter again(*context);
    again.Load();
    EXPECT_EQ(again.ControlAcc, QStringLiteral("8400/000"));
    // The standard lines are the ones filed under contract number 0.
    EXPECT_EQ(count(QStringLiteral("ContractDepositForfeitAddCosts"), QStringLiteral("ContractNum = 0")), 1);
}

RVH_INSTANTIATE_DATABASE_TEST(ContractDeposits);

}  // namespace
}  // namespace rvh
