/*
 * Checks the transaction model and its store. The covered behaviour is the type code to name and
 * financial-flag mapping, the defaults of a new transaction and how setters move its state, and a
 * round trip of every loaded header column. It also covers state-driven saving of lines with
 * modifier lines and preparations, take-away and delivery numbering, and the delete log.
 * TransactionTypeTable and TransactionInMemory need only a bare Context with a FixedClock.
 * TransactionStore extends CashieringTest and goes through SaveTransaction and dlTransactions on
 * the test connection.
 */
#include "CashieringTestSupport.h"
#include "cashiering/TransactionData.h"
#include "cashiering/Transactions.h"

namespace rvh {
namespace {

// The expected TypeDescription and IsFinancial result for one transaction type code.
struct TypeCase {
    int code;
    const char* name;
    bool financial;
};

void PrintTo(const TypeCase& c, std::ostream* os)
{
    *os << "type " << c.code << " \"" << c.name << '"';
}

class TransactionTypeTable : public ::testing::TestWithParam<TypeCase> {};

TEST_P(TransactionTypeTable, NameAndWhetherMoneyChangedHands)
{
    // A FixedClock is used so that constructing the transaction reads a known time.
    Context context(std::make_unique<FixedClock>(QDateTime(QDate(2024, 1, 2), QTime(3, 4, 5))));
    clsTransaction t(context);
    t.setTransactionType(GetParam().code);
    EXPECT_EQ(t.TypeDescription(), QString::fromLatin1(GetParam().name));
    EXPECT_EQ(t.IsFinancial(), GetParam().financial);
}

// Codes 4, 5, 6 and 9 are named but not financial. Codes 10, 11 and 14 give an empty name and are
// not financial.
INSTANTIATE_TEST_SUITE_P(Types, TransactionTypeTable,
                         ::testing::Values(TypeCase{0, "Sales", true}, TypeCase{1, "Acc Payments", true},
                                           TypeCase{2, "Accounts", true}, TypeCase{3, "Deposits Paid", true},
                                           TypeCase{4, "Deposits Raised", false},
                                           TypeCase{5, "Deposits Applied", false},
                                           TypeCase{6, "Deposits Refunded", false}, TypeCase{7, "Payouts", true},
                                           TypeCase{8, "Unallocated Funds", true},
                                           TypeCase{9, "Payment Reversals", false}, TypeCase{10, "", false},
                                           TypeCase{11, "", false}, TypeCase{14, "", false}));

TEST(TransactionInMemory, NewDefaultsAndTheSetterRule)
{
    const QDateTime now(QDate(2024, 1, 2), QTime(3, 4, 5, 678));
    Context context(std::make_unique<FixedClock>(now));
    clsTransaction t(context);
    EXPECT_EQ(t.State(), kStateNew);
    // The clock carries 678 ms, and PaymentDate drops them, keeping whole seconds.
    EXPECT_EQ(t.PaymentDate(), QDateTime(QDate(2024, 1, 2), QTime(3, 4, 5)));
    EXPECT_EQ(t.CreationTimeStamp(), t.PaymentDate());
    EXPECT_EQ(t.TransactionType(), 0);
    EXPECT_TRUE(t.Price1().isZero());
    EXPECT_TRUE(t.DocumentNum().isEmpty());

    // A setter on a kStateNew record leaves it new. Once the record is marked loaded, any setter
    // moves it to kStateChanged, and lines follow the same rule.
    t.setPrice1(Money::fromUnits(10000));
    EXPECT_EQ(t.State(), kStateNew) << "a new record stays new";
    t.setState(kStateLoaded);
    t.setCustCode(QStringLiteral("C1"));
    EXPECT_EQ(t.State(), kStateChanged);

    clsTransactionLine line;
    line.setState(kStateLoaded);
    line.setQty(Money::fromUnits(20000));
    EXPECT_EQ(line.State(), kStateChanged);

    t.setCreditCardNumber(QStringLiteral("4000 0012 3456 7899"));
    // In both cases in this file, the stored card number keeps only its last four characters
    // behind twelve asterisks.
    EXPECT_EQ(t.CreditCardNumber(), QStringLiteral("************7899"));
}

class TransactionStore : public CashieringTest {
protected:
    // Gives every setter a distinct, non-default value, so a swapped or dropped column mapping
    // shows up as a mismatch. Examples are a negative four-decimal Price1 and a leap-day
    // PaymentDate.
    clsTransaction everyColumnSet()
    {
        clsTransaction t(*context);
        t.setShiftNumber(QStringLiteral("SFT00007"));
        t.setPrice1(money("-123.4567"));
        t.setPrice2(money("88.5"));
        t.setTableNum(12);
        t.setStatus(true);
        t.setPrintBill(true);
        t.setBookingNum(1001);
        t.setPaymentType(2);
        t.setTransactionType(3);
        t.setDocumentNum(QStringLiteral("GIN00042"));
        t.setGroupNum(77);
        t.setCustCode(QStringLiteral("CUST01"));
        t.setSupervisorEdit(true);
        t.setSupervisorDelete(true);
        t.setSupervisorEditAmount(true);
        t.setSupervisorCashupStatus(true);
        t.setInvoiceNum(QStringLiteral("INV0009"));
        t.setContractNum(5);
        t.setSuppCode(QStringLiteral("SUPP2"));
        t.setOrderType(4);
        t.setAgentCode(QStringLiteral("AG1"));
        t.setHeaderCostCode(QStringLiteral("CC9"));
        t.setPaymentDate(QDateTime(QDate(2024, 2, 29), QTime(23, 59, 58)));
        t.setDeliveryNumber(31);
        t.setTakeAwayNum(32);
        t.setCashAmount(money("1.1"));
        t.setCreditCardAmount(money("2.2"));
        t.setChequeAmount(money("3.3"));
        t.setVoucherAmount(money("4.4"));
        t.setBankTransferAmount(money("5.5"));
        t.setChangeAmount(money("0.6"));
        t.setCreditCardType(QStringLiteral("Visa"));
        t.setCreditCardNumber(QStringLiteral("4111111111111234"));
        t.setChequeNumber(QStringLiteral("CHQ-1"));
        t.setBankAccountNumber(QStringLiteral("ACC-2"));
        t.setBankType(QStringLiteral("First Bank"));
        t.setThirdPartyRecordMethod(3);
        return t;
    }

    // Appends a line with quantity 1 and the given inclusive amount. It works for the top-level
    // Lines or a line's own modifier Lines.
    clsTransactionLine& addLine(collTransactionLines& lines, const QString& rate, const char* amount)
    {
        clsTransactionLine& line = lines.Add();
        line.setRate(rate);
        line.setQty(money("1"));
        line.setInclAmount(money(amount));
        return line;
    }
};

TEST_P(TransactionStore, EveryColumnComesBackAsSavedWithItsNewId)
{
    clsTransaction t = everyColumnSet();
    // Advancing 60 seconds separates the insert's CreationTimeStamp from the construction time.
    clock().advanceSeconds(60);
    SaveTransaction(*context, t);
    EXPECT_GT(t.Id(), 0);
    EXPECT_EQ(t.State(), kStateLoaded);
    EXPECT_EQ(t.CreationTimeStamp(), startTime().addSecs(60)) << "stamped by the insert";

    const clsTransaction back = dlTransactions(*context).FindTransaction(t.Id());
    EXPECT_EQ(back.State(), kStateLoaded);
    // Columns are compared one at a time, so a failure names the column. Columns not flagged
    // Loaded are skipped, because they are never read back.
    for (const ColumnMap<clsTransaction>& column : clsTransaction::columns()) {
        if (!(column.use & Loaded))
            continue;
        const QVariantList saved = columnValues(t, std::span(&column, 1), Loaded);
        const QVariantList loaded = columnValues(back, std::span(&column, 1), Loaded);
        EXPECT_EQ(saved, loaded) << column.column;
    }
    EXPECT_EQ(back.CreditCardNumber(), QStringLiteral("************1234"));
    // ThirdPartyRecordMethod is stored as 3 but not loaded, so the reloaded value stays 0.
    EXPECT_EQ(back.ThirdPartyRecordMethod(), 0) << "written, never read back";
    Recordset rs = connection().OpenRecordset(QStringLiteral("SELECT ThirdPartyRecordMethod FROM TransactionHeader"));
    EXPECT_EQ(rs.field(0).toLong(), 3);

    // An id with no row yields a transaction whose Id is still 0.
    EXPECT_EQ(dlTransactions(*context).FindTransaction(t.Id() + 1).Id(), 0) << "a missing row leaves a new transaction";
}

TEST_P(TransactionStore, SavesByStateWithLinesModifiersAndPreparations)
{
    clsTransaction t(*context);
    t.setShiftNumber(QStringLiteral("SFT00001"));
    clsTransactionLine& burger = addLine(t.Lines, QStringLiteral("BURGER"), "80");
    addLine(burger.Lines, QStringLiteral("CHEESE"), "10");
    burger.Preparations.push_back({QStringLiteral("NOONION"), 0, money("1"), 2, kStateNew});
    addLine(t.Lines, QStringLiteral("COLA"), "20");
    SaveTransaction(*context, t);
    // The total is 80 + 10 + 20 = 110, so the cheese modifier under the burger is counted as well.
    EXPECT_EQ(t.GetInclTotal(), money("110"));

    dlTransactions dl(*context);
    clsTransaction back = dl.FindTransaction(t.Id());
    ASSERT_EQ(back.Lines.Count(), 2);
    clsTransactionLine& line = back.Lines.Item(0);
    EXPECT_EQ(line.Rate(), QStringLiteral("BURGER"));
    EXPECT_EQ(line.TransId(), t.Id());
    ASSERT_EQ(line.Lines.Count(), 1);
    EXPECT_EQ(line.Lines.Item(0).ParentItem(), line.Id());
    ASSERT_EQ(line.Preparations.size(), 1u);
    EXPECT_EQ(line.Preparations[0].RateCode, QStringLiteral("NOONION"));
    EXPECT_EQ(line.Preparations[0].Operator, 2);

    // Loaded and unchanged: the header is not written, even over a change made elsewhere.
    connection().ExecuteSql(QStringLiteral("UPDATE TransactionHeader SET CustCode = 'ELSEWHERE'"));
    line.setInclAmount(money("85"));
    line.Preparations[0].Qty = money("2");
    line.Preparations[0].State = kStateChanged;
    back.RemoveLine(1);
    dl.SaveTransaction(back);
    EXPECT_EQ(back.State(), kStateLoaded);
    EXPECT_EQ(back.RemovedLines.Count(), 0);
    clsTransaction again = dl.FindTransaction(t.Id());
    EXPECT_EQ(again.CustCode(), QStringLiteral("ELSEWHERE"));
    ASSERT_EQ(again.Lines.Count(), 1);
    EXPECT_EQ(again.Lines.Item(0).InclAmount(), money("85"));
    EXPECT_EQ(again.Lines.Item(0).Preparations[0].Qty, money("2"));

    // Changed: updated; removing the main line takes its modifier and preparation with it.
    again.setCustCode(QStringLiteral("CUST02"));
    again.RemoveLine(0);
    dl.SaveTransaction(again);
    EXPECT_EQ(dl.FindTransaction(t.Id()).CustCode(), QStringLiteral("CUST02"));
    EXPECT_EQ(count(QStringLiteral("TransactionLines")), 0);
    EXPECT_EQ(count(QStringLiteral("TransactionLinePreparations")), 0);
}

TEST_P(TransactionStore, TakeAwayAndDeliveryOrdersAreNumberedFromOne)
{
    dlTransactions dl(*context);
    EXPECT_EQ(dl.NextTakeAwayNumber(), 1);
    // Saves an open order of the given type. Type -1 draws a take-away number and type 1 draws a
    // delivery number.
    const auto order = [&](qint64 type, qint64 table = 0) {
        clsTransaction t(*context);
        t.setShiftNumber(QStringLiteral("SFT00001"));
        t.setOrderType(type);
        t.setTableNum(table);
        t.setStatus(true);
        dl.SaveTransaction(t);
        return t;
    };
    const clsTransaction first = order(-1);
    EXPECT_EQ(first.TakeAwayNum(), 1);
    EXPECT_EQ(first.DeliveryNumber(), 0);
    EXPECT_EQ(order(-1).TakeAwayNum(), 2);
    // Delivery numbering is a separate counter, so it starts at 1 after two take-aways.
    EXPECT_EQ(order(1).DeliveryNumber(), 1);

    // Open orders of the shift, in take-away order; closed ones are left out.
    clsTransaction closed = order(-1);
    // This third take-away, numbered 3, is saved again as closed, so it drops out of the active
    // list.
    closed.setStatus(false);
    dl.SaveTransaction(closed);
    // Returns only open orders of that shift and type, sorted by take-away number. Another shift
    // gets none.
    const collTransactions open = dl.FindShiftActiveTransactions(QStringLiteral("SFT00001"), -1);
    ASSERT_EQ(open.Count(), 2);
    EXPECT_EQ(open.Item(0).TakeAwayNum(), 1);
    EXPECT_EQ(open.Item(1).TakeAwayNum(), 2);
    EXPECT_EQ(dl.FindShiftActiveTransactions(QStringLiteral("SFT00002"), -1).Count(), 0);
}

TEST_P(TransactionStore, LogsDeletedItemsAndDeletesModifiersOfALine)
{
    dlTransactions dl(*context);
    dl.LogDeletedItem(QStringLiteral("SFT00003"), 9, 4, QStringLiteral("Sent back"), QStringLiteral("SOUP"),
                      money("45.5"), QStringLiteral("HOT"));
    Recordset rs = connection().OpenRecordset(QStringLiteral("SELECT * FROM TransactionDeleteLog"));
    ASSERT_FALSE(rs.eof());
    EXPECT_EQ(rs[QStringLiteral("ShiftNum")].toString(), QStringLiteral("SFT00003"));
    EXPECT_EQ(rs[QStringLiteral("Reason")].toString(), QStringLiteral("Sent back"));
    // The clock was not advanced, so the log is stamped with the fixture's start time.
    EXPECT_EQ(rs[QStringLiteral("TimeStamp")].toDateTime(), startTime());
    EXPECT_EQ(rs[QStringLiteral("InclAmount")].toMoney(), money("45.5"));
    rs.close();

    clsTransaction t(*context);
    clsTransactionLine& main = addLine(t.Lines, QStringLiteral("PIZZA"), "90");
    addLine(main.Lines, QStringLiteral("OLIVES"), "5");
    addLine(main.Lines, QStringLiteral("HAM"), "7");
    dl.SaveTransaction(t);
    // The two modifiers are rows in TransactionLines as well. Deleting them by parent line and
    // transaction leaves 3 - 2 = 1 row.
    dl.DeleteModifiers(t.Lines.Item(0).Id(), t.Id());
    EXPECT_EQ(count(QStringLiteral("TransactionLines")), 1);
}

RVH_INSTANTIATE_DATABASE_TEST(TransactionStore);

}  // namespace
}  // namespace rvh
