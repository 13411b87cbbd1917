/*
 * Tests how cashier transactions get document numbers. Plain table tests cover IncrementCode,
 * MaskCardNumber and DocumentSeries. Database tests save transactions through
 * SaveNumberedTransaction or RecordBookingReceipt and read the numbers back. A number is drawn as
 * the next after the highest stored number of its series, only inside a save. A rolled-back save
 * consumes none, and workstations saving at once neither repeat nor skip a number.
 */
#include "CashieringTestSupport.h"
#include "Codes.h"
#include "ServerRequests.h"
#include "cashiering/DocumentNumbers.h"
#include "cashiering/Payments.h"
#include "cashiering/TransactionData.h"
#include "cashiering/Transactions.h"

#include <QSet>
#include <algorithm>
#include <thread>

namespace rvh {
namespace {

struct CodeCase {
    const char* before;
    const char* after;
};

// Lets gtest print the case readably in failure output and test names.
void PrintTo(const CodeCase& c, std::ostream* os)
{
    *os << '"' << c.before << "\" -> \"" << c.after << '"';
}

class IncrementCodeTable : public ::testing::TestWithParam<CodeCase> {};

TEST_P(IncrementCodeTable, GivesTheNextNumber)
{
    EXPECT_EQ(IncrementCode(QString::fromLatin1(GetParam().before)), QString::fromLatin1(GetParam().after));
}

// Digits carry into letters and letters carry leftwards. When the carry reaches a letter the
// digits restart at 01 (REC99999 to RED00001, A-99 to B-01), while an all-digit or all-letter code
// simply wraps (999 to 000, ZZ to AA). Lowercase comes back upper-cased and an empty code stays
// empty.
INSTANTIATE_TEST_SUITE_P(Codes, IncrementCodeTable,
                         ::testing::Values(CodeCase{"REC00001", "REC00002"}, CodeCase{"REC00999", "REC01000"},
                                           CodeCase{"REC99999", "RED00001"}, CodeCase{"SFT00000", "SFT00001"},
                                           CodeCase{"rec00009", "REC00010"}, CodeCase{"ABZ", "ACA"},
                                           CodeCase{"ZZ", "AA"}, CodeCase{"A-99", "B-01"}, CodeCase{"129", "130"},
                                           CodeCase{"999", "000"}, CodeCase{"", ""}));

struct MaskCase {
    const char* typed;
    const char* kept;
};

void PrintTo(const MaskCase& c, std::ostream* os)
{
    *os << '"' << c.typed << "\" -> \"" << c.kept << '"';
}

class MaskCardNumberTable : public ::testing::TestWithParam<MaskCase> {};

TEST_P(MaskCardNumberTable, KeepsAtMostTheLastFourDigits)
{
    EXPECT_EQ(MaskCardNumber(QString::fromLatin1(GetParam().typed)), QString::fromLatin1(GetParam().kept));
}

// Spaces and dashes are dropped and all but the last four digits become '*'. A masked number is
// left as it is, and four digits or fewer are kept whole.
INSTANTIATE_TEST_SUITE_P(Cards, MaskCardNumberTable,
                         ::testing::Values(MaskCase{"4111 1111 1111 1234", "************1234"},
                                           MaskCase{"4111-1111-1111-1234", "************1234"},
                                           MaskCase{"************1234", "************1234"}, MaskCase{"1234", "1234"},
                                           MaskCase{"", ""}));

struct SeriesCase {
    int type;
    int paymentType;
    const char* series;
};

// An empty series is printed as "none".
void PrintTo(const SeriesCase& c, std::ostream* os)
{
    *os << "type " << c.type << " payment " << c.paymentType << " -> " << (*c.series ? c.series : "none");
}

class DocumentSeriesTable : public ::testing::TestWithParam<SeriesCase> {};

TEST_P(DocumentSeriesTable, FollowsTheTypeAndPayment)
{
    EXPECT_EQ(DocumentSeries(GetParam().type, GetParam().paymentType), QString::fromLatin1(GetParam().series));
}

// Types 0 to 3 and 11 follow the payment type: payment 0 gives REC, 1 gives NAS and 2 gives GIN.
// Types 4, 5, 6, 10, 12 and 15 always give DEP, 8 gives REC and 9 gives PR. Type 7 splits into PAO
// and REF, and gives no series on payment 1.
INSTANTIATE_TEST_SUITE_P(Series, DocumentSeriesTable,
                         ::testing::Values(SeriesCase{0, 0, "REC"}, SeriesCase{0, 1, "NAS"}, SeriesCase{0, 2, "GIN"},
                                           SeriesCase{1, 0, "REC"}, SeriesCase{1, 1, "NAS"}, SeriesCase{2, 2, "GIN"},
                                           SeriesCase{3, 0, "REC"}, SeriesCase{11, 1, "NAS"}, SeriesCase{4, 0, "DEP"},
                                           SeriesCase{5, 1, "DEP"}, SeriesCase{6, 2, "DEP"}, SeriesCase{7, 0, "PAO"},
                                           SeriesCase{7, 1, ""}, SeriesCase{7, 2, "REF"}, SeriesCase{8, 1, "REC"},
                                           SeriesCase{9, 0, "PR"}, SeriesCase{10, 0, "DEP"}, SeriesCase{12, 0, "DEP"},
                                           SeriesCase{15, 2, "DEP"}));

class DocumentNumbering : public CashieringTest {
protected:
    // Saves through the given workstation's context, or the fixture's when none is given, with
    // shift SFT00001 and a price of 10.
    clsTransaction save(int type, int paymentType, Context* workstation = nullptr)
    {
        Context& c = workstation ? *workstation : *context;
        clsTransaction t(c);
        t.setTransactionType(type);
        t.setPaymentType(paymentType);
        t.setShiftNumber(QStringLiteral("SFT00001"));
        t.setPrice1(money("10"));
        SaveNumberedTransaction(c, t);
        return t;
    }

    // A cashier with an open shift, and a cash receipt of 100.00 on ACME's reservation 501.
    BookingReceipt cashReceiptOnAReservation()
    {
        cashierWithShift();
        addReservation(501, QStringLiteral("ACME"), money("1000"));
        BookingReceipt receipt;
        receipt.BookingNumber = 501;
        receipt.Amount = money("100");
        receipt.tender = Tender::Cash(receipt.Amount);
        return receipt;
    }

    // Writes a header row past the numbering code, so a test can set a series' highest stored
    // number.
    void storeNumber(int type, int paymentType, const QString& number)
    {
        connection().ExecuteSql(
            QStringLiteral(
                "INSERT INTO TransactionHeader (TransactionType, PaymentType, DocumentNum) VALUES (?, ?, ?)"),
            {type, paymentType, number});
    }
};

TEST_P(DocumentNumbering, EachSeriesCountsItsOwnNumbersFromOne)
{
    // The steps run in order on one database, so each expected number depends on those before it.
    const std::vector<std::tuple<int, int, QString>> steps = {
        {1, 0, QStringLiteral("REC00001")},
        {9, 0, QStringLiteral("PR00001")},
        // A sale on account takes a NAS number and leaves the REC series where it was.
        {0, 1, QStringLiteral("NAS00001")},
        {1, 0, QStringLiteral("REC00002")},
        // Account payments on account share the NAS series without drawing a number twice.
        {1, 1, QStringLiteral("NAS00002")},
        {1, 1, QStringLiteral("NAS00003")},
        {0, 1, QStringLiteral("NAS00004")},
        {2, 2, QStringLiteral("GIN00001")},
        {8, 0, QStringLiteral("REC00003")},
        {10, 0, QStringLiteral("DEP00001")},
        {4, 0, QStringLiteral("DEP00002")},
        {13, 0, QStringLiteral("DEP00003")},
        {7, 0, QStringLiteral("PAO00001")},
        {7, 2, QStringLiteral("REF00001")},
        {7, 1, QString()},
        {3, 0, QStringLiteral("REC00004")},
    };
    for (const auto& [type, paymentType, expected] : steps) {
        const clsTransaction t = save(type, paymentType);
        EXPECT_EQ(t.DocumentNum(), expected) << "type " << type << " payment " << paymentType;
    }
}

TEST_P(DocumentNumbering, ContinuesFromTheStoredMaximumAcrossTheWidth)
{
    // Rows without a number (open point-of-sale orders) do not count.
    storeNumber(0, 0, QString());
    storeNumber(1, 0, QStringLiteral("REC00999"));
    storeNumber(0, 0, QStringLiteral("REC00998"));
    // REC00999 is the highest even though REC00998 was stored after it: the maximum decides, not
    // the latest row.
    EXPECT_EQ(save(1, 0).DocumentNum(), QStringLiteral("REC01000"));
    storeNumber(2, 0, QStringLiteral("REC99999"));
    // Type 2 with payment 0 draws from the REC series too, and the carry into the letter gives
    // RED00001.
    EXPECT_EQ(save(2, 0).DocumentNum(), QStringLiteral("RED00001"));
    // RED00001 is now the series' highest, so the next REC-series receipt continues from it.
    EXPECT_EQ(save(0, 0).DocumentNum(), QStringLiteral("RED00002"));
}

TEST_P(DocumentNumbering, ANumberOnceGivenNeverChanges)
{
    clsTransaction t = save(1, 0);
    ASSERT_EQ(t.DocumentNum(), QStringLiteral("REC00001"));
    // Another number is drawn in between, so a second save of t could pick up a new one if
    // numbering were redone.
    save(1, 0);
    t.setPrice1(money("12.50"));
    SaveNumberedTransaction(*context, t);
    EXPECT_EQ(t.DocumentNum(), QStringLiteral("REC00001"));
    const clsTransaction stored = dlTransactions(*context).FindTransaction(t.Id());
    EXPECT_EQ(stored.DocumentNum(), QStringLiteral("REC00001"));
    EXPECT_EQ(stored.Price1(), money("12.50"));
}

TEST_P(DocumentNumbering, IsDrawnOnlyInsideTheSaveAndAFailedSaveLeavesNoGap)
{
    clsTransaction loose(*context);
    loose.setTransactionType(1);
    // Drawing a number outside a numbered save throws and leaves the transaction without one.
    EXPECT_THROW(AssignDocumentNumber(loose), Error);
    EXPECT_TRUE(loose.DocumentNum().isEmpty());

    clsTransaction failed(*context);
    failed.setTransactionType(1);
    // A larger operation that stores the document, then fails.
    EXPECT_THROW(runInTransaction(*context->gConnection,
                                  [&] {
                                      SaveNumberedTransaction(*context, failed);
                                      throw Refusal(QStringLiteral("the rest of the operation failed"));
                                  }),
                 Refusal);
    EXPECT_EQ(count(QStringLiteral("TransactionHeader")), 0);
    // REC00001 again shows that the rolled-back number was not consumed.
    EXPECT_EQ(save(1, 0).DocumentNum(), QStringLiteral("REC00001"));
}

TEST_P(DocumentNumbering, AVoidedReceiptStillHoldsItsNumber)
{
    cashierWithShift();
    BookingReceipt receipt;
    receipt.Amount = money("100");
    receipt.tender = Tender::Cash(receipt.Amount);
    const qint64 first = RecordBookingReceipt(*context, receipt);
    // The voided receipt keeps REC00001, so the next receipt takes REC00002.
    VoidPayment(*context, first, QStringLiteral("wrong customer"));
    const qint64 second = RecordBookingReceipt(*context, receipt);
    EXPECT_EQ(dlTransactions(*context).FindTransaction(first).DocumentNum(), QStringLiteral("REC00001"));
    EXPECT_EQ(dlTransactions(*context).FindTransaction(second).DocumentNum(), QStringLiteral("REC00002"));
}

TEST_P(DocumentNumbering, AReceiptContinuesFromTheStoredHighestNumberWhateverItsEnding)
{
    const BookingReceipt receipt = cashReceiptOnAReservation();
    // Each pair is the highest number stored beforehand and the number the receipt should get; an
    // empty first entry means an empty table, which starts at 00001.
    const std::vector<std::pair<QString, QString>> cases = {
        {QString(), QStringLiteral("REC00001")},
        {QStringLiteral("REC00041"), QStringLiteral("REC00042")},
        {QStringLiteral("REC00049"), QStringLiteral("REC00050")},
        {QStringLiteral("REC00099"), QStringLiteral("REC00100")},
        {QStringLiteral("REC99999"), QStringLiteral("RED00001")},
        {QStringLiteral("rec00009"), QStringLiteral("REC00010")},
        {QStringLiteral("REC0000Z"), QStringLiteral("REC0001A")},
        {QString::fromUtf8("R\xc3\xa9"
                           "C00009"),
         QString::fromUtf8("R\xc3\x89"
                           "C00010")},
    };
    for (const auto& [highest, expected] : cases) {
        SCOPED_TRACE(highest.toStdString());
        // Match rows are cleared before the headers they point to, so each case starts with no
        // receipts.
        connection().ExecuteSql(QStringLiteral("DELETE FROM BookingReceiptMatch"));
        connection().ExecuteSql(QStringLiteral("DELETE FROM TransactionHeader"));
        if (!highest.isEmpty())
            storeNumber(1, 0, highest);
        const clsTransaction t = dlTransactions(*context).FindTransaction(RecordBookingReceipt(*context, receipt));
        EXPECT_EQ(t.DocumentNum(), expected);
        EXPECT_EQ(t.ShiftNumber(), QStringLiteral("SFT00001"));
        // Each receipt gets exactly one match row for its transaction.
        EXPECT_EQ(count(QStringLiteral("BookingReceiptMatch"), QStringLiteral("TransactionId = ?"), {t.Id()}), 1);
    }
}

TEST_P(DocumentNumbering, AReceiptOnTheServerIsOneMessageFromLockToCommit)
{
    if (engine() != Engine::PostgreSQL)
        GTEST_SKIP() << "what a PostgreSQL client sends";
    const BookingReceipt receipt = cashReceiptOnAReservation();
    RecordBookingReceipt(*context, receipt);  // opens the shift
    RecordBookingReceipt(*context, receipt);  // prepares the statement on the server

    const ServerRequests sent =
        TraceServerRequests(*context->gConnection, [&] { RecordBookingReceipt(*context, receipt); });
    // Begin, lock, the number, header, shift and match in one statement, and the commit: the
    // other workstations wait for the server's work only, never for this client's turn.
    ASSERT_EQ(sent.requests.size(), 1) << sent.trace.left(3000).toStdString();
    // Within the one request, BEGIN must come before LOCK TABLE and LOCK TABLE before COMMIT, and
    // COMMIT must be present.
    const qsizetype lock = sent.trace.indexOf(QLatin1String("LOCK TABLE"));
    const qsizetype commit = sent.trace.indexOf(QLatin1String("COMMIT"));
    EXPECT_TRUE(sent.trace.indexOf(QLatin1String("BEGIN")) < lock && lock < commit && commit >= 0)
        << sent.trace.left(3000).toStdString();
    // Three receipts were recorded, so three match rows are expected.
    EXPECT_EQ(count(QStringLiteral("BookingReceiptMatch")), 3);
}

TEST_P(DocumentNumbering, FourWorkstationsDrawEightHundredNumbersWithoutGaps)
{
    // Four workstations drawing 200 numbers each must end with REC00001 to REC00800.
    constexpr int kWorkstations = 4;
    constexpr int kEach = 200;
    std::vector<QStringList> drawn(kWorkstations);
    std::vector<std::string> failures(kWorkstations);
    std::vector<std::thread> threads;
    threads.reserve(kWorkstations);
    for (int w = 0; w < kWorkstations; ++w)
        threads.emplace_back([&, w] {
            try {
                // Each workstation has its own context and connection, opened in its own thread.
                std::unique_ptr<Context> workstation = makeWorkstation();
                for (int i = 0; i < kEach; ++i)
                    drawn[w] << save(i % 2 ? 1 : 8, 0, workstation.get()).DocumentNum();
            } catch (const std::exception& e) {
                // The exception is caught inside the thread, because one escaping a std::thread
                // would end the program.
                failures[w] = e.what();
            }
        });
    for (std::thread& t : threads)
        t.join();
    QStringList all;
    for (int w = 0; w < kWorkstations; ++w) {
        EXPECT_EQ(failures[w], std::string()) << "workstation " << w;
        all << drawn[w];
    }
    // All numbers share the REC prefix and five digits, so sorting as strings gives numeric order,
    // and matching the full run proves there is no gap or repeat.
    std::sort(all.begin(), all.end());
    QStringList expected;
    for (int n = 1; n <= kWorkstations * kEach; ++n)
        expected << QStringLiteral("REC%1").arg(n, 5, 10, QLatin1Char('0'));
    EXPECT_EQ(all, expected);
}

// A TEST_P suite runs only once it is instantiated.
RVH_INSTANTIATE_DATABASE_TEST(DocumentNumbering);

}  // namespace
}  // namespace rvh
