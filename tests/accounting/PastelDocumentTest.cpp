/*
 * Tests that a Pastel document header is checked against its field length limits before any file
 * package connector is used. It also tests that notes are wrapped to the line-description width.
 * Finally, it tests that the file package writes each accepted document as one CSV file, numbered
 * per document kind, and posts journals only as balanced batches. fullDocument builds a header
 * with each checked field at its limit, and each LimitCase pushes one field a single character
 * past it. The PackageDocuments fixture gives each test a fresh temporary folder with a connector
 * on it, and reads back what the connector wrote there.
 */
#include "Errors.h"
#include "MoneyTesting.h"
#include "QtPrinters.h"
#include "TestCases.h"
#include "accounting/FilePackageConnector.h"
#include "accounting/PastelDocument.h"

#include <gtest/gtest.h>
#include <QDir>
#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTemporaryDir>
#include <functional>

namespace rvh {
namespace {

// A document every field of which is at its limit.
PastelDocumentHeader fullDocument()
{
    // Each string is exactly as long as the limit its LimitCase tests. For example, CustCode
    // "SMI001" has 6 characters against the 6-character Customer Code limit, OrderNumber has 25
    // characters and the line Description has 40.
    PastelDocumentHeader d;
    d.Deleted = QStringLiteral("N");
    d.PrintStatus = QStringLiteral("Y");
    d.CustCode = QStringLiteral("SMI001");
    d.InvoiceDate = QDate(2024, 4, 5);
    d.OrderNumber = QString(25, QLatin1Char('O'));
    d.InclExcl = QStringLiteral("I");
    d.Message = {QString(30, QLatin1Char('m'))};
    d.Address = {QString(30, QLatin1Char('a')), QStringLiteral("Cape Town")};
    d.AgentCode = QStringLiteral("AG001");
    d.JobCode = QStringLiteral("CC001");
    d.Telephone = QString(16, QLatin1Char('1'));
    d.Contact = QString(16, QLatin1Char('c'));
    d.Fax = QString(16, QLatin1Char('2'));
    PastelDocumentLine line;
    line.Code = QString(15, QLatin1Char('K'));
    line.Description = QString(40, QLatin1Char('d'));
    line.Qty = 1;
    line.InclPrice = money("115");
    line.ExclPrice = money("100");
    d.AddLines(line);
    return d;
}

// One test parameter. name labels the generated test and its printed form. breakIt pushes a single
// field of a fresh full document one step too far. message is the exact refusal text expected,
// both from the exception and in ErrorDescription.
struct LimitCase {
    const char* name;
    std::function<void(PastelDocumentHeader&)> breakIt;
    const char* message;
};
// Gives gtest a readable name for a failing case instead of a dump of the struct's bytes and its
// std::function.
void PrintTo(const LimitCase& c, std::ostream* os)
{
    *os << c.name;
}

class DocumentLimits : public testing::TestWithParam<LimitCase> {};

// Besides the thrown Refusal, the refusal must leave its text in ErrorDescription, assign no
// DocumentNumber and create no Documents folder in the package. Together these show the document
// never reached the package.
TEST_P(DocumentLimits, OneCharacterOverTheFieldRefusesTheDocumentBeforeThePackageSeesIt)
{
    const LimitCase& c = GetParam();
    QTemporaryDir folder;
    FilePackageConnector package(folder.path());
    PastelDocumentHeader atLimit = fullDocument();
    // Validating the unbroken document first proves that each refusal below comes from the one
    // field breakIt changed, and not from another field already over its limit.
    EXPECT_NO_THROW(atLimit.Validate());

    PastelDocumentHeader d = fullDocument();
    c.breakIt(d);
    try {
        d.ImportDocument(package);
        // Reaching this line means ImportDocument returned instead of refusing the broken
        // document.
        ADD_FAILURE() << "sent";
    } catch (const Refusal& e) {
        EXPECT_EQ(e.message(), QString::fromUtf8(c.message));
    }
    EXPECT_EQ(d.ErrorDescription, QString::fromUtf8(c.message));
    EXPECT_TRUE(d.DocumentNumber.isEmpty());
    EXPECT_FALSE(QDir(folder.path()).exists(QStringLiteral("Documents")));
}

// Each case goes exactly one past its limit. CustCode "SMI0011" has 7 characters against 6.
// MessageLine appends a 31-character line to the existing message. NoteDescription adds a
// 41-character remark, which is checked as a line description and refused rather than wrapped.
INSTANTIATE_TEST_SUITE_P(
    Fields, DocumentLimits,
    testing::Values(LimitCase{"Deleted", [](auto& d) { d.Deleted = QStringLiteral("NO"); },
                              "The Deleted flag value cannot be longer than 1 character."},
                    LimitCase{"PrintStatus", [](auto& d) { d.PrintStatus = QStringLiteral("YN"); },
                              "The Print Status flag value cannot be longer than 1 character."},
                    LimitCase{"CustCode", [](auto& d) { d.CustCode = QStringLiteral("SMI0011"); },
                              "The Customer Code cannot be longer than 6 characters."},
                    LimitCase{"OrderNumber", [](auto& d) { d.OrderNumber += QLatin1Char('9'); },
                              "The Order Number cannot be longer than 25 characters."},
                    LimitCase{"InclExcl", [](auto& d) { d.InclExcl = QStringLiteral("IE"); },
                              "The Inclusive / Exclusive flag value cannot be longer than 1 character."},
                    LimitCase{"MessageLine", [](auto& d) { d.Message << QString(31, QLatin1Char('m')); },
                              "A single Message Line cannot be longer than 30 characters."},
                    LimitCase{"AddressLine", [](auto& d) { d.Address[1] = QString(31, QLatin1Char('a')); },
                              "A single Delivery Address Line cannot be longer than 30 characters."},
                    LimitCase{"AgentCode", [](auto& d) { d.AgentCode = QStringLiteral("AG0001"); },
                              "The Sales Person Code cannot be longer than 5 characters."},
                    LimitCase{"JobCode", [](auto& d) { d.JobCode = QStringLiteral("CC0001"); },
                              "The Cost Code cannot be longer than 5 characters."},
                    LimitCase{"Telephone", [](auto& d) { d.Telephone += QLatin1Char('1'); },
                              "The Customer Telephone Number cannot be longer than 16 characters."},
                    LimitCase{"Contact", [](auto& d) { d.Contact += QLatin1Char('c'); },
                              "The Customer Contact cannot be longer than 16 characters."},
                    LimitCase{"Fax", [](auto& d) { d.Fax += QLatin1Char('2'); },
                              "The Customer Fax Number cannot be longer than 16 characters."},
                    LimitCase{"LineCode", [](auto& d) { d.Lines[0].Code += QLatin1Char('K'); },
                              "The Pastel Inventory Code cannot be longer than 15 characters."},
                    LimitCase{"NoteDescription", [](auto& d) { d.AddRemark(QString(41, QLatin1Char('n'))); },
                              "The Pastel Line Description cannot be longer than 40 characters."}),
    caseName<LimitCase>);

// WrapNote fills each line greedily with whole words and collapses runs of spaces. In the first
// case, "Booking … Vehicle" is 39 characters, and adding " Hire" would make 44, over the
// 40-character width. A word longer than a line is cut at the width: the 44-character licence
// gives 40 characters and then "EFGH", which " end" joins. Empty text gives no lines.
TEST(WrapNote, KeepsWordsTogetherWithinTheWidthAndCutsOnlyWordsLongerThanALine)
{
    const struct {
        const char* text;
        QStringList lines;
    } cases[] = {
        {"Booking was generated by Ravlon Vehicle Hire - NR : 10234",
         {QStringLiteral("Booking was generated by Ravlon Vehicle"), QStringLiteral("Hire - NR : 10234")}},
        {"  short   note ", {QStringLiteral("short note")}},
        {"", {}},
        {"Lic : ABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789ABCDEFGH end",
         {QStringLiteral("Lic :"), QStringLiteral("ABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789ABCD"),
          QStringLiteral("EFGH end")}},
    };
    for (const auto& c : cases) {
        // Labels any failure with the input text, since several cases run in one test.
        SCOPED_TRACE(c.text);
        const QStringList lines = WrapNote(QString::fromLatin1(c.text));
        EXPECT_EQ(lines, c.lines);
        // Checked apart from the expected lists, so a wrong expectation cannot hide a line over
        // the width.
        for (const QString& line : lines)
            EXPECT_LE(line.size(), kPastelLineDescriptionLength);
    }
}

// folder is declared before package, so it is built first and its path exists when the connector
// is constructed. read returns "<missing>" when a file cannot be opened, so a missing file fails
// with a visible value. documents is empty when the Documents folder does not exist.
class PackageDocuments : public testing::Test {
protected:
    QString read(const QString& relative) const
    {
        QFile f(QDir(folder.path()).filePath(relative));
        return f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()) : QStringLiteral("<missing>");
    }
    QStringList documents() const
    {
        return QDir(QDir(folder.path()).filePath(QStringLiteral("Documents"))).entryList(QDir::Files);
    }

    QTemporaryDir folder;
    FilePackageConnector package{folder.path()};
};

// The package, not the header, chooses the number: the first customer invoice is IN00001, and the
// same number is passed to the acceptance callback. The CSV has one H line for the header, then
// one L line per item and per remark, each ending in CRLF.
TEST_F(PackageDocuments, EachDocumentIsOneCsvFileInFieldOrderNumberedByThePackage)
{
    PastelDocumentHeader d;
    d.CustCode = QStringLiteral("SMI001");
    d.InvoiceDate = QDate(2024, 4, 5);
    d.OrderNumber = QStringLiteral("PO 7, \"urgent\"");
    d.Message = {QStringLiteral("Thank you for your support.")};
    d.Address = {QStringLiteral("1 Main Road"), QStringLiteral("Cape Town")};
    d.Contact = QStringLiteral("Ann");
    PastelDocumentLine hire;
    hire.Code = QStringLiteral("HIRE");
    hire.Description = QStringLiteral("Toyota Corolla");
    hire.Qty = 2;
    hire.ExclPrice = money("50");
    hire.InclPrice = money("57.5");
    hire.PasTaxCode = 1;
    hire.CostCode = QStringLiteral("CT");
    d.AddLines(hire);
    d.AddRemark(QStringLiteral("RAVLON NOTE:"));

    QStringList accepted;
    d.ImportDocument(package, [&](const QString& number) { accepted << number; });
    EXPECT_EQ(d.DocumentNumber, QStringLiteral("IN00001"));
    EXPECT_EQ(accepted, QStringList{QStringLiteral("IN00001")});
    // The order number holds a comma and quotes, so it is wrapped in quotes with each inner quote
    // doubled. The remark is written as an L line with zero quantity and prices, and its text in
    // the description field.
    EXPECT_EQ(read(QStringLiteral("Documents/CustomerInvoice-IN00001.csv")),
              QStringLiteral("H,CustomerInvoice,IN00001,,,SMI001,2024-04-05,\"PO 7, \"\"urgent\"\"\",I,0.00,"
                             "Thank you for your support.,,,1 Main Road,Cape Town,,,,,0,,,,Ann,,1,,0,0,0,,0,0,,\r\n"
                             "L,0.0000,2,50.0000,57.5000,,1,0,0.00,HIRE,Toyota Corolla,I,0,CT,0,0\r\n"
                             "L,0.0000,0,0.0000,0.0000,,0,0,0.00,,RAVLON NOTE:,N,0,,0,0\r\n"));

    // The next document of the kind takes the next number; other kinds keep their own series.
    d.ImportDocument(package);
    EXPECT_EQ(d.DocumentNumber, QStringLiteral("IN00002"));
    // The same header, with only its type changed, draws from a separate series that starts at
    // SI00001.
    d.DocumentType = PastelDocumentType::SupplierInvoice;
    d.ImportDocument(package);
    EXPECT_EQ(d.DocumentNumber, QStringLiteral("SI00001"));
    // DocumentNumbers.json keeps the number the next document of each kind will take. After
    // IN00001 and IN00002 it holds IN00003, and after SI00001 it holds SI00002.
    const QJsonObject numbers = QJsonDocument::fromJson(read(QStringLiteral("DocumentNumbers.json")).toUtf8()).object();
    EXPECT_EQ(numbers.value(QStringLiteral("CustomerInvoice")).toString(), QStringLiteral("IN00003"));
    EXPECT_EQ(numbers.value(QStringLiteral("SupplierInvoice")).toString(), QStringLiteral("SI00002"));
}

// An exception thrown from the acceptance callback propagates out of ImportDocument, and its text
// becomes ErrorDescription. The number is not kept: the later successful import below still gets
// IN00001.
TEST_F(PackageDocuments, RefusedAcceptanceOrPackageErrorLeavesNoFileAndNoUsedNumber)
{
    PastelDocumentHeader d;
    d.CustCode = QStringLiteral("SMI001");
    EXPECT_THROW(d.ImportDocument(package, [](const QString&) { throw Refusal(QStringLiteral("not ours")); }), Refusal);
    EXPECT_EQ(d.ErrorDescription, QStringLiteral("not ours"));
    EXPECT_TRUE(d.DocumentNumber.isEmpty());
    EXPECT_TRUE(documents().isEmpty());

    // A package that keeps the ledgers refuses an account it does not hold, in its own words.
    FilePackageConnector ledgers(folder.path(), true);
    // With the ledger flag on, the connector refuses a customer it does not hold, and that text is
    // copied into ErrorDescription.
    EXPECT_THROW(d.ImportDocument(ledgers), Error);
    EXPECT_EQ(d.ErrorDescription, QStringLiteral("Customer account \"SMI001\" does not exist."));
    // Once the account exists, the next refusal is the 3-message-line limit, which is also
    // reported by the package.
    ledgers.WriteCustomer({{QStringLiteral("Number"), QStringLiteral("SMI001")}});
    d.Message = {QStringLiteral("1"), QStringLiteral("2"), QStringLiteral("3"), QStringLiteral("4")};
    EXPECT_THROW(d.ImportDocument(ledgers), Error);
    EXPECT_EQ(d.ErrorDescription, QStringLiteral("A document holds at most 3 message lines."));
    EXPECT_TRUE(documents().isEmpty());

    d.Message.clear();
    // This succeeds with IN00001, proving that none of the refused attempts above used up a
    // number. A success also clears the previous ErrorDescription.
    d.ImportDocument(ledgers);
    EXPECT_EQ(d.DocumentNumber, QStringLiteral("IN00001"));
    EXPECT_TRUE(d.ErrorDescription.isEmpty());

    // A missing company folder is the package's error too.
    FilePackageConnector nowhere(QDir(folder.path()).filePath(QStringLiteral("gone")));
    // The connector points at a folder that was never created.
    EXPECT_THROW(d.ImportDocument(nowhere), Error);
    EXPECT_TRUE(d.ErrorDescription.contains(QStringLiteral("cannot be found")));
}

// ImportJournal returns a number from its own JN series and writes one J line per entry, with
// amounts at two decimals. The positional JournalLine values appear in the same order in each CSV
// row.
TEST_F(PackageDocuments, JournalIsOneBalancedBatch)
{
    std::vector<JournalLine> lines(2);
    lines[0] = {QDate(2024, 4, 30),
                QStringLiteral("INT"),
                QStringLiteral("INT 04240007"),
                QStringLiteral("PROP : V1"),
                QStringLiteral("4000/000"),
                money("12.5"),
                Money()};
    lines[1] = {QDate(2024, 4, 30),
                QStringLiteral("INT"),
                QStringLiteral("INT 04240007"),
                QStringLiteral("PROP : V1"),
                QStringLiteral("9500/000"),
                Money(),
                money("12.5")};
    EXPECT_EQ(package.ImportJournal(lines), QStringLiteral("JN00001"));
    EXPECT_EQ(read(QStringLiteral("Documents/Journal-JN00001.csv")),
              QStringLiteral("J,JN00001,2024-04-30,INT,INT 04240007,PROP : V1,4000/000,12.50,0.00\r\n"
                             "J,JN00001,2024-04-30,INT,INT 04240007,PROP : V1,9500/000,0.00,12.50\r\n"));

    // One cent less on the credit side unbalances the batch at 12.50 against 12.49. The journal is
    // refused with both totals, and the file count stays at the single earlier journal.
    lines[1].Credit = money("12.49");
    try {
        package.ImportJournal(lines);
        ADD_FAILURE() << "an unbalanced journal was posted";
    } catch (const Error& e) {
        EXPECT_EQ(e.message(), QStringLiteral("The journal does not balance: debits 12.50, credits 12.49."));
    }
    EXPECT_EQ(documents().size(), 1);
}

}  // namespace
}  // namespace rvh
