/*
 * Keeps customer and supplier ledgers as JSON files in one folder and gives out numbered document
 * and journal files for the package to import. Each ledger read parses the whole file, and write
 * reads, changes and rewrites a ledger while holding ledgers.lock. ImportDocument and
 * ImportJournal check their input and then share file. Under documents.lock, file takes the next
 * number from DocumentNumbers.json, writes the CSV rows, runs the caller's accept step, commits,
 * and moves the number on. Withdraw undoes this for one number under the same lock, and every
 * failure is reported by throwing Error.
 */
#include "accounting/FilePackageConnector.h"

#include "Codes.h"
#include "Errors.h"
#include "accounting/PastelDocument.h"

#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLockFile>
#include <QSaveFile>
#include <algorithm>
#include <optional>

namespace rvh {

namespace {

constexpr const char* kNumber = "Number";
constexpr int kLockWaitMs = 10000;

// Ledger matching is done on this trimmed Number text, compared without regard to case.
QString codeOf(const QVariantMap& account)
{
    return account.value(QLatin1String(kNumber)).toString().trimmed();
}

constexpr const char* kNumbersFile = "DocumentNumbers.json";
constexpr const char* kDocumentsFolder = "Documents";
// A reference, so the journal kind is whatever text kJournalFilingKind holds; firstNumberOf and
// the numbers file both key on it.
const QString& kJournalKind = kJournalFilingKind;

// The file's text; nothing when the package has not written it yet.
std::optional<QByteArray> readPackageFile(const QString& path)
{
    // A missing file is treated as not yet written, but a file that exists and cannot be opened is
    // an error.
    QFile file(path);
    if (!file.exists())
        return std::nullopt;
    if (!file.open(QIODevice::ReadOnly))
        throw Error(
            QStringLiteral("The accounting package file \"%1\" cannot be read: %2").arg(path, file.errorString()));
    return file.readAll();
}

// A missing file yields an empty object, so every kind starts at its first number; text that does
// not parse to a JSON object throws.
QJsonObject readNumbers(const QString& path)
{
    const std::optional<QByteArray> text = readPackageFile(path);
    if (!text)
        return {};
    const QJsonDocument document = QJsonDocument::fromJson(*text);
    if (!document.isObject())
        throw Error(QStringLiteral("The accounting package file \"%1\" cannot be read: it is damaged.").arg(path));
    return document.object();
}

void writeNumbers(const QString& path, const QJsonObject& numbers)
{
    // Any failing step throws; the temporary file is renamed over the old one only on commit.
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(QJsonDocument(numbers).toJson(QJsonDocument::Indented)) < 0 ||
        !file.commit())
        throw Error(
            QStringLiteral("The accounting package file \"%1\" cannot be written: %2").arg(path, file.errorString()));
}

QString firstNumberOf(const QString& kind)
{
    if (kind == QLatin1String("CustomerCreditNote"))
        return QStringLiteral("CN00001");
    if (kind == QLatin1String("SupplierInvoice"))
        return QStringLiteral("SI00001");
    if (kind == QLatin1String("SupplierDebitNote"))
        return QStringLiteral("DN00001");
    if (kind == kJournalKind)
        return QStringLiteral("JN00001");
    // Every other kind, CustomerInvoice included, starts at IN00001.
    return QStringLiteral("IN00001");
}

// One comma-separated row, each value quoted when it holds a comma, a quote or a line break.
class CsvRow {
public:
    CsvRow& operator<<(const QString& value)
    {
        // A comma goes before a value whenever text has already been written.
        if (!m_text.isEmpty())
            m_text += QLatin1Char(',');
        // Quotes are doubled inside a quoted value: say "hi", ok becomes "say ""hi"", ok" wrapped
        // in quotes.
        if (value.contains(QLatin1Char(',')) || value.contains(QLatin1Char('"')) || value.contains(QLatin1Char('\n')) ||
            value.contains(QLatin1Char('\r')))
            m_text +=
                QLatin1Char('"') + QString(value).replace(QLatin1Char('"'), QStringLiteral("\"\"")) + QLatin1Char('"');
        else
            m_text += value;
        return *this;
    }
    CsvRow& operator<<(const char* value) { return *this << QString::fromLatin1(value); }
    CsvRow& operator<<(qint64 value) { return *this << QString::number(value); }
    CsvRow& operator<<(int value) { return *this << QString::number(value); }
    // Fifteen significant digits, so most doubles print without rounding noise.
    CsvRow& operator<<(double value) { return *this << QString::number(value, 'g', 15); }
    CsvRow& operator<<(const QDate& value) { return *this << value.toString(Qt::ISODate); }
    CsvRow& operator<<(Money value) { return *this << value.format(); }
    // Each row ends in CR LF and is encoded as UTF-8.
    QByteArray line() const { return (m_text + QStringLiteral("\r\n")).toUtf8(); }

private:
    QString m_text;
};

QString fourDecimals(Money value)
{
    // Unit prices go through format(true), unlike the plain money columns, which use format().
    return value.format(true);
}

// The package's fields hold this many message and address lines.
constexpr int kMessageLines = 3;
constexpr int kAddressLines = 5;

// One H row followed by one L row per document line. value(i) gives an empty string past the end
// of a list, so every H row has exactly three message and five address columns; ImportDocument has
// already refused longer lists.
QByteArray documentRows(const PastelDocumentHeader& d, const QString& number)
{
    CsvRow header;
    header << "H" << DocumentTypeName(d.DocumentType) << number << d.Deleted << d.PrintStatus << d.CustCode
           << d.InvoiceDate << d.OrderNumber << d.InclExcl << d.Discount;
    for (int i = 0; i < kMessageLines; ++i)
        header << d.Message.value(i);
    for (int i = 0; i < kAddressLines; ++i)
        header << d.Address.value(i);
    header << d.AgentCode << d.TermsCode << d.JobCode << d.ClosingDate << d.Telephone << d.Contact << d.Fax
           << d.ExchangeRate << d.XeroRavlonSourceOperationType << d.XeroRavlonSourceOperationID
           << d.XeroRavlonSourceLogID << d.XeroRavlonSourceContractID << d.XeroRavlonSourceContactCode
           << (d.XeroCashupInvoice ? "1" : "0") << d.XeroInvoiceHeaderID << d.XeroCallbackGUID << d.XeroExternalDocRef;
    QByteArray rows = header.line();
    for (const PastelDocumentLine& l : d.Lines) {
        CsvRow line;
        line << "L" << fourDecimals(l.CostPrice) << l.Qty << fourDecimals(l.ExclPrice) << fourDecimals(l.InclPrice)
             << l.Unit << l.PasTaxCode << l.DiscountType << l.DiscountPerc << l.Code << l.Description
             << (l.LineType == PastelLineType::Note ? "N" : "I") << l.MultiStore << l.CostCode
             << l.XeroTrackingCategoryID << l.XeroTrackingCategoryOptionID;
        rows += line.line();
    }
    return rows;
}

}  // namespace

FilePackageConnector::FilePackageConnector(QString folder, bool checksAccounts)
    : m_folder(std::move(folder)), m_checksAccounts(checksAccounts)
{
}

QString FilePackageConnector::pathOf(const char* file) const
{
    // Checked on every use, so each ledger and numbering call fails before touching any file when
    // the folder is unset or gone.
    if (m_folder.isEmpty() || !QDir(m_folder).exists())
        throw Error(QStringLiteral("The accounting package folder \"%1\" cannot be found.").arg(m_folder));
    return QDir(m_folder).filePath(QLatin1String(file));
}

QList<QVariantMap> FilePackageConnector::readList(const Ledger& ledger) const
{
    const QString path = pathOf(ledger.file);
    const std::optional<QByteArray> text = readPackageFile(path);
    if (!text)
        return {};
    QJsonParseError parseError;
    const QJsonDocument document = QJsonDocument::fromJson(*text, &parseError);
    // A parse error, a root that is not an object, or a missing or non-array list under the
    // ledger's key all throw, and the message names which one occurred.
    if (parseError.error != QJsonParseError::NoError || !document.isObject() ||
        !document.object().value(QLatin1String(ledger.key)).isArray())
        throw Error(QStringLiteral("The accounting package file \"%1\" cannot be read: it is damaged (%2).")
                        .arg(path, parseError.error != QJsonParseError::NoError
                                       ? parseError.errorString()
                                       : QStringLiteral("no \"%1\" list").arg(QLatin1String(ledger.key))));
    QList<QVariantMap> list;
    // An entry that is not a JSON object becomes an empty map.
    for (const auto& entry : document.object().value(QLatin1String(ledger.key)).toArray())
        list.append(entry.toObject().toVariantMap());
    return list;
}

std::optional<QVariantMap> FilePackageConnector::find(const Ledger& ledger, const QString& code) const
{
    // Linear scan over a fresh read of the file; both codes are trimmed and compared without case,
    // and the first match wins.
    for (const QVariantMap& account : readList(ledger))
        if (codeOf(account).compare(code.trimmed(), Qt::CaseInsensitive) == 0)
            return account;
    return std::nullopt;
}

void FilePackageConnector::write(const Ledger& ledger, const QVariantMap& account)
{
    const QString code = codeOf(account);
    if (code.isEmpty())
        throw Error(QStringLiteral("An account without a code cannot be written to the accounting package."));
    const QString path = pathOf(ledger.file);

    // One lock shared by all ledgers, taken before reading, so an account another workstation
    // writes between this read and this write is not lost. It waits up to kLockWaitMs and is
    // released when lock goes out of scope after the commit.
    QLockFile lock(QDir(m_folder).filePath(QStringLiteral("ledgers.lock")));
    if (!lock.tryLock(kLockWaitMs))
        throw Error(QStringLiteral("The accounting package is in use by another workstation. Please try again."));

    QList<QVariantMap> list = readList(ledger);
    const auto same = [&](const QVariantMap& a) { return codeOf(a).compare(code, Qt::CaseInsensitive) == 0; };
    const auto found = std::find_if(list.begin(), list.end(), same);
    // Replaces the account with the same code regardless of case, otherwise adds it.
    if (found != list.end())
        *found = account;
    else
        list.append(account);
    // Keeps the file ordered by Number; the stable sort leaves codes equal apart from case in
    // their existing order.
    std::stable_sort(list.begin(), list.end(), [](const QVariantMap& a, const QVariantMap& b) {
        return codeOf(a).compare(codeOf(b), Qt::CaseInsensitive) < 0;
    });

    QJsonArray array;
    for (const QVariantMap& a : list)
        array.append(QJsonObject::fromVariantMap(a));
    QJsonObject root;
    // The root holds only this ledger's list, so any other top-level key in the file is dropped.
    root.insert(QLatin1String(ledger.key), array);

    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(QJsonDocument(root).toJson(QJsonDocument::Indented)) < 0 ||
        !file.commit())
        throw Error(
            QStringLiteral("The accounting package file \"%1\" cannot be written: %2").arg(path, file.errorString()));
}

std::optional<QVariantMap> FilePackageConnector::ReadCustomer(const QString& code)
{
    return find(kCustomers, code);
}

void FilePackageConnector::WriteCustomer(const QVariantMap& account)
{
    write(kCustomers, account);
}

bool FilePackageConnector::CustomerExists(const QString& code)
{
    // Reads and parses the whole ledger file on each call.
    return ReadCustomer(code).has_value();
}

QList<QVariantMap> FilePackageConnector::ListCustomers()
{
    return readList(kCustomers);
}

QList<clsCustomerCategoryInfo> FilePackageConnector::ListCustomerCategories()
{
    QList<clsCustomerCategoryInfo> categories;
    for (const QVariantMap& entry : readList(kCategories))
        categories.append(
            {entry.value(QStringLiteral("Code")).toInt(), entry.value(QStringLiteral("Description")).toString()});
    std::stable_sort(
        categories.begin(), categories.end(),
        [](const clsCustomerCategoryInfo& a, const clsCustomerCategoryInfo& b) { return a.Code < b.Code; });
    return categories;
}

std::optional<QVariantMap> FilePackageConnector::ReadSupplier(const QString& code)
{
    return find(kSuppliers, code);
}

void FilePackageConnector::WriteSupplier(const QVariantMap& account)
{
    write(kSuppliers, account);
}

bool FilePackageConnector::SupplierExists(const QString& code)
{
    return ReadSupplier(code).has_value();
}

QList<QVariantMap> FilePackageConnector::ListSuppliers()
{
    return readList(kSuppliers);
}

// Kind "CustomerInvoice" with number "IN00001" gives Documents/CustomerInvoice-IN00001.csv.
QString FilePackageConnector::documentPathOf(const QString& kind, const QString& number) const
{
    return QDir(QDir(m_folder).filePath(QLatin1String(kDocumentsFolder)))
        .filePath(kind + QLatin1Char('-') + number + QStringLiteral(".csv"));
}

QString FilePackageConnector::file(const QString& kind, const std::function<QByteArray(const QString&)>& rows,
                                   const std::function<void(const QString&)>& accept)
{
    // Checked first so that a missing folder is reported before Documents is created inside it.
    const QString numbersPath = pathOf(kNumbersFile);
    QDir folder(m_folder);
    if (!folder.exists(QLatin1String(kDocumentsFolder)) && !folder.mkdir(QLatin1String(kDocumentsFolder)))
        throw Error(QStringLiteral("The accounting package folder \"%1\" cannot be written to.").arg(m_folder));

    QLockFile lock(folder.filePath(QStringLiteral("documents.lock")));
    if (!lock.tryLock(kLockWaitMs))
        throw Error(QStringLiteral("The accounting package is in use by another workstation. Please try again."));

    QJsonObject numbers = readNumbers(numbersPath);
    // A kind with no stored number, or a blank one, falls back to its first number.
    QString number = numbers.value(kind).toString().trimmed();
    if (number.isEmpty())
        number = firstNumberOf(kind);

    const QString documentPath = documentPathOf(kind, number);
    // An existing file means the stored number already belongs to another document, so the file is
    // refused rather than overwritten.
    if (QFile::exists(documentPath))
        throw Error(QStringLiteral("Document %1 already exists in the accounting package.").arg(number));

    QSaveFile documentFile(documentPath);
    // Written to QSaveFile's temporary file only; nothing appears under the document's name until
    // commit.
    if (!documentFile.open(QIODevice::WriteOnly) || documentFile.write(rows(number)) < 0)
        throw Error(QStringLiteral("The accounting package file \"%1\" cannot be written: %2")
                        .arg(documentPath, documentFile.errorString()));
    // Refused here, the file is dropped and the number stays free.
    if (accept)
        accept(number);
    // The document is committed before the number moves on, so a failure here leaves the stored
    // number unchanged.
    if (!documentFile.commit())
        throw Error(QStringLiteral("The accounting package file \"%1\" cannot be written: %2")
                        .arg(documentPath, documentFile.errorString()));

    numbers.insert(kind, IncrementCode(number));
    try {
        // On success the lock is released only after both the document and the next number are on
        // disk.
        writeNumbers(numbersPath, numbers);
    } catch (const Error&) {
        // Without its number moved on the document would be given out again: take it back.
        QFile::remove(documentPath);
        throw;
    }
    return number;
}

void FilePackageConnector::Withdraw(const QString& kind, const QString& number)
{
    const QString numbersPath = pathOf(kNumbersFile);
    QDir folder(m_folder);
    // The same lock as file, so a withdrawal cannot interleave with another workstation drawing a
    // number.
    QLockFile lock(folder.filePath(QStringLiteral("documents.lock")));
    if (!lock.tryLock(kLockWaitMs))
        throw Error(QStringLiteral("The accounting package is in use by another workstation. Please try again."));
    const QString documentPath = documentPathOf(kind, number);
    if (QFile::exists(documentPath) && !QFile::remove(documentPath))
        throw Error(QStringLiteral("The accounting package file \"%1\" cannot be removed.").arg(documentPath));
    // The number is given again only when no later document took the one after it.
    QJsonObject numbers = readNumbers(numbersPath);
    // Withdrawing IN00004 while IN00005 is stored sets IN00004 back; if IN00006 is stored, a later
    // document was given out and nothing changes.
    if (numbers.value(kind).toString().trimmed() == IncrementCode(number)) {
        numbers.insert(kind, number);
        writeNumbers(numbersPath, numbers);
    }
}

QString FilePackageConnector::ImportDocument(const PastelDocumentHeader& document,
                                             const std::function<void(const QString&)>& accept)
{
    if (document.Message.size() > kMessageLines)
        throw Error(QStringLiteral("A document holds at most %1 message lines.").arg(kMessageLines));
    if (document.Address.size() > kAddressLines)
        throw Error(QStringLiteral("A document holds at most %1 delivery address lines.").arg(kAddressLines));
    // Done before any lock or file, so a refused document uses no number. m_ledgers is this
    // connector unless checkAccountsAgainst set another.
    if (m_checksAccounts) {
        const bool supplier = document.DocumentType == PastelDocumentType::SupplierInvoice ||
                              document.DocumentType == PastelDocumentType::SupplierDebitNote;
        // Supplier invoices and debit notes are checked against suppliers; every other type is
        // checked against customers.
        if (supplier ? !m_ledgers->SupplierExists(document.CustCode) : !m_ledgers->CustomerExists(document.CustCode))
            throw Error((supplier ? QStringLiteral("Supplier account \"%1\" does not exist.")
                                  : QStringLiteral("Customer account \"%1\" does not exist."))
                            .arg(document.CustCode));
    }
    return file(
        DocumentTypeName(document.DocumentType),
        [&document](const QString& number) { return documentRows(document, number); }, accept);
}

QString FilePackageConnector::ImportJournal(const std::vector<JournalLine>& lines)
{
    if (lines.empty())
        throw Error(QStringLiteral("A journal without entries cannot be posted."));
    Money debit, credit;
    // Money sums keep the balance check exact; a blank or all-space account is refused before any
    // totals matter.
    for (const JournalLine& line : lines) {
        if (line.Account.trimmed().isEmpty())
            throw Error(QStringLiteral("Every journal entry needs an account."));
        debit += line.Debit;
        credit += line.Credit;
    }
    if (debit != credit)
        throw Error(QStringLiteral("The journal does not balance: debits %1, credits %2.")
                        .arg(debit.format(), credit.format()));
    return file(kJournalKind,
                [&lines](const QString& number) {
                    QByteArray rows;
                    for (const JournalLine& l : lines) {
                        CsvRow row;
                        row << "J" << number << l.Date << l.EntryType << l.Reference << l.Description << l.Account
                            << l.Debit << l.Credit;
                        rows += row.line();
                    }
                    return rows;
                },
                {});
}

}  // namespace rvh
