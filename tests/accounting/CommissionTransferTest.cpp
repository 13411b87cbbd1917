/*
 * Tests the transfer of a sub-hire's commission. The cases cover how the formula is read, the
 * numbering of in-house commission documents, refusals that leave everything untouched, journals
 * sent to an accounting package through a folder-backed connector, and the withdrawal of package
 * documents when the database transaction does not commit. The fixture adds four items, and each
 * subhire() call books the next one for a new reservation of customer C1 from supplier S1.
 * linkPackage switches the context to the Pastel interface with commission accounts set. history,
 * storedMark and transfersLogged read back the rows a transfer writes.
 */
#include "AuditLog.h"
#include "MoneyTesting.h"
#include "PackageFolderTesting.h"
#include "ReservationTestSupport.h"
#include "accounting/FilePackageConnector.h"
#include "accounting/InvUpdate.h"
#include "accounting/InvUpdateRavlon.h"
#include "accounting/PackageConnector.h"
#include "accounting/PastelDocument.h"
#include "accounting/PastelParameter.h"
#include "reservations/Subhire.h"

#include <gtest/gtest.h>
#include <memory>

namespace rvh {
namespace {

// The documents are expected to be dated with the reservation's end, kEnd, as every history row
// below shows.
const QDate kStart(2024, 4, 1);
const QDate kEnd(2024, 4, 5);

class CommissionTransfer : public ReservationTest {
protected:
    void SetUp() override
    {
        ReservationTest::SetUp();
        // When the base setup was skipped or failed, there is no database to add items to.
        if (IsSkipped() || HasFailure())
            return;
        // Only these four items exist, so a test may call subhire() at most four times.
        for (const char* code : {"SH1", "SH2", "SH3", "SH4"})
            addItem(QString::fromLatin1(code));
    }
    // A stored sub-hire from supplier S1 covering a reservation, of the next of the items
    // SH1..SH4, for customer C1.
    clsSubhire subhire(const char* selling, const char* price, const QString& formula = QString())
    {
        // The pre-increment makes the first call use SH1.
        clsReservation r = reservation(QStringLiteral("SH%1").arg(++m_subhires), kStart, kEnd);
        r.ClientCode = QStringLiteral("C1");
        r.Save();
        clsSubhire s(*context);
        s.DateStart = kStart;
        s.DateEnd = kEnd;
        s.SupplierCode = QStringLiteral("S1");
        s.SellingPrice = money(selling);
        s.Price = money(price);
        s.CommCalcFormula = formula;
        // The tests then read s.Number, so this call is expected to leave the stored number on s.
        SaveSubhireForReservation(*context, s, r.BookingNumber);
        return s;
    }
    // The value is empty while the sub-hire's commission has not been transferred.
    QString storedMark(qint64 number)
    {
        return db()
            .OpenRecordset(QStringLiteral("SELECT CommissionInvNum FROM Subhires WHERE [Number] = ?"), {number})
            .field(0)
            .toString();
    }
    // "number date region supplier customer tax total" of each CommissionHistory row.
    QStringList history()
    {
        QStringList rows;
        Recordset rs = db().OpenRecordset(QStringLiteral(
            "SELECT InvNum, InvDate, Region, TrustSuppCode, BussCustCode, TaxTotal, InvTotal FROM CommissionHistory "
            "ORDER BY InvNum"));
        for (; !rs.eof(); rs.moveNext())
            rows << QStringLiteral("%1 %2 %3 %4 %5 %6 %7")
                        .arg(rs.field(0).toString(), rs.field(1).toDate().toString(Qt::ISODate), rs.field(2).toString(),
                             rs.field(3).toString(), rs.field(4).toString(), rs.field(5).toMoney().format(),
                             rs.field(6).toMoney().format());
        return rows;
    }
    // "action notes" of the covered reservation's audit rows of the transfer.
    QStringList transfersLogged(qint64 booking)
    {
        QStringList rows;
        for (const AuditRow& row : LoadAuditLog(db(), booking))
            if (row.ActionPerformed == kActionCommissionTransferred)
                rows << QStringLiteral("%1 %2 %3").arg(row.ActionPerformed).arg(row.UserId).arg(row.Notes);
        return rows;
    }
    // withAccounts = false leaves both commission accounts empty, which the transfer must refuse.
    // "7" reappears as the fourth column of each journal line.
    void linkPackage(bool withAccounts = true)
    {
        package = std::make_shared<FilePackageConnector>(packageFolder.path());
        context->gAccountingInterface = AccountingInterface::Pastel;
        SelectLedgers(*context, AccountingInterface::Pastel, package);
        SelectAccounting(*context, package);
        clsPastelParameter parameters = PastelParameterFor(*context);
        parameters.Load();
        parameters.CommissionControlAcc = withAccounts ? QStringLiteral("2300/000") : QString();
        parameters.CommissionIncomeAcc = withAccounts ? QStringLiteral("1050/000") : QString();
        parameters.ETCommissionTransfer = QStringLiteral("7");
        parameters.Save();
    }

    PackageFolder packageFolder;
    std::shared_ptr<FilePackageConnector> package;

private:
    int m_subhires = 0;
};

// An empty or blank formula gives the margin, for example 500 - 350 = 150, and a loss such as 300
// - 350 = -50 is still computed here. "n%" takes n percent of the selling price, with a space
// allowed before the sign: 12.5% of 500 is 62.50, and 10% of 333.35 is 33.335, shown rounded to
// 33.34. A bare number is the commission itself, even a negative one.
TEST_P(CommissionTransfer, FormulaGivesTheMarginAPercentageOfTheSellingPriceOrAnAmount)
{
    const struct {
        const char* selling;
        const char* price;
        const char* formula;
        const char* commission;  // nullptr: the formula is refused
    } cases[] = {
        {"500", "350", "", "150.00"},      {"300", "350", "  ", "-50.00"},         {"500", "350", "10%", "50.00"},
        {"500", "350", "12.5 %", "62.50"}, {"333.35", "0", "10%", "33.34"},        {"500", "350", "75", "75.00"},
        {"500", "350", "-20", "-20.00"},   {"500", "350", "ten percent", nullptr}, {"500", "350", "%", nullptr},
        {"500", "350", "10%%", nullptr},
    };
    for (const auto& c : cases) {
        clsSubhire s(*context);
        s.SellingPrice = money(c.selling);
        s.Price = money(c.price);
        s.CommCalcFormula = QString::fromLatin1(c.formula);
        if (c.commission) {
            EXPECT_EQ(SubhireCommission(s).format(), QString::fromLatin1(c.commission)) << c.formula;
        } else {
            EXPECT_THROW(SubhireCommission(s), Refusal) << c.formula;
        }
    }
    // The number is padded to five digits and followed by a slash. Longer numbers are not cut.
    EXPECT_EQ(CommissionReference(42), QStringLiteral("COM00042/"));
    EXPECT_EQ(CommissionReference(1234567), QStringLiteral("COM1234567/"));
}

TEST_P(CommissionTransfer, InHouseNumbersTheCommissionWithHistoryMarkAndAuditRow)
{
    clsSubhire first = subhire("500", "350");
    clsSubhire second = subhire("800", "600", QStringLiteral("10%"));
    // A number taken by hand is stepped over.
    clsSubhire third = subhire("400", "300");
    // Marking the third sub-hire with COM00002 makes the series step over that number, so the
    // second transfer becomes COM00003.
    db().ExecuteSql(QStringLiteral("UPDATE Subhires SET CommissionInvNum = 'COM00002' WHERE [Number] = ?"),
                    {third.Number});

    // A batch number from a package linked before is not one of the series.
    db().ExecuteSql(QStringLiteral("INSERT INTO CommissionHistory (InvNum, InvDate, Region, TrustSuppCode, "
                                   "BussCustCode, TaxTotal, InvTotal, DocType) VALUES (?, ?, ?, ?, ?, ?, ?, ?)"),
                    {QStringLiteral("JN00007"), kStart, QStringLiteral("ItemGrid"), QStringLiteral("S1"),
                     QStringLiteral("C1"), QVariant::fromValue(Money()), QVariant::fromValue(money("10")), 0});

    // The expected totals are the margin 500 - 350 = 150 and 10% of 800 = 80. The JN row sorts
    // last under ORDER BY InvNum and does not affect the COM numbering.
    clsInvUpdate update(*context);
    update.TransferCommission(first);
    EXPECT_EQ(update.DocumentNumber, QStringLiteral("COM00001"));
    update.TransferCommission(second);
    EXPECT_EQ(update.DocumentNumber, QStringLiteral("COM00003"));
    EXPECT_EQ(history(), (QStringList{QStringLiteral("COM00001 2024-04-05 ItemGrid S1 C1 0.00 150.00"),
                                      QStringLiteral("COM00003 2024-04-05 ItemGrid S1 C1 0.00 80.00"),
                                      QStringLiteral("JN00007 2024-04-01 ItemGrid S1 C1 0.00 10.00")}));
    EXPECT_EQ(storedMark(first.Number), QStringLiteral("COM00001"));
    // The transfer updates the object it was given as well as the stored row.
    EXPECT_EQ(first.CommissionInvNum, QStringLiteral("COM00001"));
    EXPECT_EQ(storedMark(second.Number), QStringLiteral("COM00003"));
    // Each audit row prints as action, user and notes, with the document number as the notes.
    EXPECT_EQ(transfersLogged(first.LinkedReservation()), QStringList{QStringLiteral("10 %1 COM00001").arg(kUserId)});
}

// The margins are -50 and 0, the formula "half" cannot be read, and done was already transferred
// as COM00001 before the loop. Reusing update after that success also checks that DocumentNumber
// is cleared on a refusal.
TEST_P(CommissionTransfer, RefusalsWriteNothing)
{
    clsSubhire loss = subhire("300", "350");
    clsSubhire even = subhire("350", "350");
    clsSubhire unreadable = subhire("500", "350", QStringLiteral("half"));
    clsSubhire done = subhire("500", "350");
    clsInvUpdate update(*context);
    update.TransferCommission(done);
    const QStringList before = history();

    const struct {
        clsSubhire* subhire;
        QString message;
    } cases[] = {
        {&loss, QStringLiteral("A commission of 0 or less cannot be transferred.")},
        {&even, QStringLiteral("A commission of 0 or less cannot be transferred.")},
        {&unreadable, QStringLiteral("The commission formula \"half\" cannot be read.")},
        {&done, QStringLiteral("The commission of this subhire has already been transferred (COM00001).")},
    };
    for (const auto& c : cases) {
        const QString mark = storedMark(c.subhire->Number);
        try {
            update.TransferCommission(*c.subhire);
            // Reached only when the transfer did not throw.
            ADD_FAILURE() << "transferred: " << c.message.toStdString();
        } catch (const Refusal& e) {
            EXPECT_TRUE(e.message().startsWith(c.message)) << e.message().toStdString();
            EXPECT_EQ(update.ErrorDescription, e.message());
            EXPECT_TRUE(update.DocumentNumber.isEmpty());
        }
        // Whether or not a mark existed, the refusal must leave it as it was.
        EXPECT_EQ(storedMark(c.subhire->Number), mark);
    }
    EXPECT_EQ(history(), before);
    EXPECT_TRUE(transfersLogged(loss.LinkedReservation()).isEmpty());
}

TEST_P(CommissionTransfer, PackageReceivesABalancedJournalAndItsBatchNumberIsRecorded)
{
    // 20% of 500 gives 100, debited to the control account and credited to the income account, so
    // the batch balances. The document number is the batch number the package assigns.
    linkPackage();
    clsSubhire s = subhire("500", "350", QStringLiteral("20%"));
    clsInvUpdate update(*context);
    update.TransferCommission(s);

    EXPECT_EQ(update.DocumentNumber, QStringLiteral("JN00001"));
    const QString reference = CommissionReference(s.Number);
    EXPECT_EQ(packageFolder.document(QStringLiteral("Journal-JN00001.csv")),
              QStringLiteral("J,JN00001,2024-04-05,7,%1,Commission subhire %2,2300/000,100.00,0.00\r\n"
                             "J,JN00001,2024-04-05,7,%1,Commission subhire %2,1050/000,0.00,100.00\r\n")
                  .arg(reference)
                  .arg(s.Number));
    EXPECT_EQ(history(), QStringList{QStringLiteral("JN00001 2024-04-05 ItemGrid S1 C1 0.00 100.00")});
    EXPECT_EQ(storedMark(s.Number), QStringLiteral("JN00001"));
    EXPECT_EQ(transfersLogged(s.LinkedReservation()), QStringList{QStringLiteral("10 %1 JN00001").arg(kUserId)});

    // A second transfer is refused before anything reaches the package.
    EXPECT_THROW(update.TransferCommission(s), Refusal);
    EXPECT_EQ(packageFolder.documents(), QStringList{QStringLiteral("Journal-JN00001.csv")});
}

TEST_P(CommissionTransfer, PackageWithoutCommissionAccountsIsRefusedAndSentNothing)
{
    // Without commission accounts, the refusal must come before any document, history row or mark
    // is written.
    linkPackage(false);
    clsSubhire s = subhire("500", "350");
    clsInvUpdate update(*context);
    EXPECT_THROW(update.TransferCommission(s), Refusal);
    EXPECT_TRUE(update.ErrorDescription.startsWith(QStringLiteral("The commission control and income accounts")));
    EXPECT_TRUE(packageFolder.documents().isEmpty());
    EXPECT_TRUE(history().isEmpty());
    EXPECT_TRUE(storedMark(s.Number).isEmpty());
}

// What the package kept for a transaction here that did not commit is taken back,
// including the attempt a collision made the operation run again.
TEST_P(CommissionTransfer, DocumentsOfATransactionThatDidNotCommitAreWithdrawnFromThePackage)
{
    linkPackage();
    // Imports a balanced journal of 10 directly and returns the batch number the package assigns.
    // Each call files a new document.
    const auto journal = [this] {
        JournalLine debit{kEnd,
                          QStringLiteral("7"),
                          QStringLiteral("R"),
                          QStringLiteral("D"),
                          QStringLiteral("2300/000"),
                          money("10"),
                          Money()};
        JournalLine credit = debit;
        credit.Account = QStringLiteral("1050/000");
        std::swap(credit.Debit, credit.Credit);
        return package->ImportJournal({debit, credit});
    };
    QString number, error;
    // Failing after the package kept the batch: nothing stays and the number is given again.
    EXPECT_THROW(RunFiledInvoicing(*package, db(), Turns{}, number, error,
                                   [&](PackageFilings& filings) -> QString {
                                       filings.filed(kJournalFilingKind, journal());
                                       throw Error(QStringLiteral("the database went away"));
                                   }),
                 Error);
    EXPECT_EQ(error, QStringLiteral("the database went away"));
    EXPECT_TRUE(packageFolder.documents().isEmpty());

    // A collision on the first attempt: its batch is withdrawn and the second attempt's kept.
    int attempts = 0;
    RunFiledInvoicing(*package, db(), Turns{}, number, error, [&](PackageFilings& filings) {
        QString filed = journal();
        filings.filed(kJournalFilingKind, filed);
        if (++attempts == 1)
            throw DatabaseError(QStringLiteral("could not serialize access"), QString(), QStringLiteral("40001"));
        return filed;
    });
    EXPECT_EQ(attempts, 2);
    EXPECT_EQ(number, QStringLiteral("JN00001"));
    EXPECT_EQ(packageFolder.documents(), QStringList{QStringLiteral("Journal-JN00001.csv")});
    // After the kept JN00001, the package's next batch is JN00002.
    EXPECT_EQ(journal(), QStringLiteral("JN00002"));

    // A number a later document took stays a gap rather than being given twice.
    package->Withdraw(kJournalFilingKind, QStringLiteral("JN00001"));
    EXPECT_EQ(packageFolder.documents(), QStringList{QStringLiteral("Journal-JN00002.csv")});
    EXPECT_EQ(journal(), QStringLiteral("JN00003"));
}

// TEST_P cases run only through an instantiation, and this macro provides it for the
// CommissionTransfer fixture.
RVH_INSTANTIATE_DATABASE_TEST(CommissionTransfer);

}  // namespace
}  // namespace rvh
