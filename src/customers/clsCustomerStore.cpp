/*
 * Splits the customer store into a shared base and two backends chosen by For: one reads and
 * writes CustomerMaster, the other forwards to the ledger linked in the context. The base holds
 * the steps common to both (code generation, loading with companions, saving) and reaches the
 * backends through ReadRecord and WriteRecord. The companion tables are read and written through
 * the database connection whichever backend holds the record. Stores must be owned by a
 * shared_ptr, as For does, because listed customers receive shared_from_this().
 */
#include "customers/clsCustomerStore.h"

#include "Context.h"
#include "DataAccess.h"
#include "RecordFields.h"
#include "customers/clsCustomer.h"

namespace rvh {

namespace {
constexpr int kCodeLength = 6;
constexpr int kMaxTries = 100;
}  // namespace

QString NextCustomerCode(const QString& code)
{
    QString next = code.toUpper();
    // Digits 0-8 and letters A-Y are bumped and end the walk; 9 and Z roll over and carry left. A
    // code that carries through every character wraps, so 999 becomes 000 and then 001 below. An
    // empty code comes back empty.
    for (qsizetype i = next.size() - 1; i >= 0; --i) {
        const QChar c = next.at(i);
        if (c >= u'0' && c <= u'8') {
            next[i] = QChar(c.unicode() + 1);
            break;
        }
        if (c == u'9') {
            next[i] = u'0';
            continue;
        }
        if (c >= u'A' && c <= u'Y') {
            next[i] = QChar(c.unicode() + 1);
            break;
        }
        if (c == u'Z')
            next[i] = u'A';
        // Any other character is passed over; the carry goes on to the left.
    }
    qsizetype digits = 0;
    bool allZero = true;
    // An all-zero digit tail after the step gets a final 1: SMI999 steps to SMJ000 and is returned
    // as SMJ001.
    for (qsizetype i = next.size() - 1; i >= 0 && next.at(i).isDigit(); --i) {
        ++digits;
        allZero = allZero && next.at(i) == u'0';
    }
    if (digits > 0 && allZero)
        next[next.size() - 1] = u'1';
    return next;
}

std::shared_ptr<clsCustomerStore> clsCustomerStore::For(Context& context)
{
    // The backend is chosen on each call, so a store made before the context gains or loses a
    // ledger keeps its backend.
    if (context.gCustomerLedger)
        return std::make_shared<clsCustomerPastel>(context, context.gCustomerLedger);
    return std::make_shared<clsCustomerRavlon>(context);
}

Connection& clsCustomerStore::connection() const
{
    // Every companion and CustomerMaster access goes through here, so using a store with no open
    // connection throws Error.
    if (!m_context.gConnection)
        throw Error(QStringLiteral("No database is open."));
    return *m_context.gConnection;
}

void clsCustomerStore::setStoredCode(clsCustomer& customer, const QString& code)
{
    customer.m_storedCode = code;
}

QString clsCustomerStore::AutoCustomerNumber(const QString& base)
{
    const QString start = base.trimmed().toUpper();
    // Both failures show a message through the context's interaction and return an empty string. A
    // caller must check for the empty result before using it as a code.
    if (start.size() > kCodeLength) {
        m_context.interaction().inform(
            QStringLiteral("The nearest unused code can only be found for a code of at most six characters."),
            kAppTitle, Interaction::Icon::Exclamation);
        return {};
    }
    // smi is padded to SMI000, so the first candidate is SMI001; the padded base itself is never
    // checked.
    QString candidate = start.leftJustified(kCodeLength, u'0');
    for (int i = 0; i < kMaxTries; ++i) {
        candidate = NextCustomerCode(candidate);
        if (!CustomerExist(candidate))
            return candidate;
    }
    m_context.interaction().inform(QStringLiteral("An unique code could not be created."), kAppTitle,
                                   Interaction::Icon::Critical);
    return {};
}

bool clsCustomerStore::LoadFromId(const QString& code, clsCustomer& customer)
{
    // Works on a copy, so the caller's customer stays untouched when the record is missing or a
    // companion read throws. Only a complete load is assigned back.
    clsCustomer loaded = customer;
    if (!ReadRecord(code, loaded))
        return false;
    LoadCompanions(loaded.Number, loaded);
    // Remembers the code the record was loaded under.
    loaded.m_storedCode = loaded.Number;
    customer = loaded;
    return true;
}

void clsCustomerStore::Save(const clsCustomer& customer, bool isNew)
{
    // If SaveCompanions throws, WriteRecord is never reached.
    SaveCompanions(customer);
    WriteRecord(customer, isNew);
}

void clsCustomerStore::LoadCompanions(const QString& code, clsCustomer& customer)
{
    Connection& db = connection();
    // A matching row in CorporateCustomer or CustomerMonthlyBillingDetails sets that flag; with no
    // CustomerTaxRef row, TaxRefNum becomes empty.
    customer.CorporateCustomer =
        !db.OpenRecordset(QStringLiteral("SELECT ClientCode FROM CorporateCustomer WHERE ClientCode LIKE ?"), {code})
             .eof();
    customer.UseMonthlyBilling =
        !db.OpenRecordset(QStringLiteral("SELECT [Number] FROM CustomerMonthlyBillingDetails WHERE [Number] LIKE ?"),
                          {code})
             .eof();
    Recordset tax = db.OpenRecordset(QStringLiteral("SELECT RefNum FROM CustomerTaxRef WHERE [Number] LIKE ?"), {code});
    customer.TaxRefNum = tax.eof() ? QString() : tax.field(0).toString();
}

void clsCustomerStore::SaveCompanions(const clsCustomer& customer)
{
    Connection& db = connection();
    const QString& code = customer.Number;

    // Flags are kept by the presence of a row. When set, a row is inserted only if none matches,
    // so repeated saves add no second row; when cleared, every matching row is deleted.
    if (customer.CorporateCustomer) {
        if (db.OpenRecordset(QStringLiteral("SELECT ClientCode FROM CorporateCustomer WHERE ClientCode LIKE ?"), {code})
                .eof())
            db.ExecuteSql(QStringLiteral("INSERT INTO CorporateCustomer (ClientCode) VALUES (?)"), {code});
    } else {
        db.ExecuteSql(QStringLiteral("DELETE FROM CorporateCustomer WHERE ClientCode LIKE ?"), {code});
    }

    // The tax row is written even when TaxRefNum is empty: inserted the first time, updated
    // afterwards.
    if (db.OpenRecordset(QStringLiteral("SELECT [Number] FROM CustomerTaxRef WHERE [Number] LIKE ?"), {code}).eof())
        db.ExecuteSql(QStringLiteral("INSERT INTO CustomerTaxRef ([Number], RefNum) VALUES (?, ?)"),
                      {code, customer.TaxRefNum});
    else
        db.ExecuteSql(QStringLiteral("UPDATE CustomerTaxRef SET RefNum = ? WHERE [Number] LIKE ?"),
                      {customer.TaxRefNum, code});

    if (customer.UseMonthlyBilling) {
        if (db.OpenRecordset(QStringLiteral("SELECT [Number] FROM CustomerMonthlyBillingDetails WHERE [Number] LIKE ?"),
                             {code})
                .eof())
            db.ExecuteSql(QStringLiteral("INSERT INTO CustomerMonthlyBillingDetails ([Number]) VALUES (?)"), {code});
    } else {
        db.ExecuteSql(QStringLiteral("DELETE FROM CustomerMonthlyBillingDetails WHERE [Number] LIKE ?"), {code});
    }
}

// ---- CustomerMaster

bool clsCustomerRavlon::CustomerExist(const QString& code)
{
    return !connection()
                .OpenRecordset(QStringLiteral("SELECT [Number] FROM CustomerMaster WHERE [Number] LIKE ?"), {code})
                .eof();
}

bool clsCustomerRavlon::ReadRecord(const QString& code, clsCustomer& customer)
{
    Recordset rs =
        connection().OpenRecordset(QStringLiteral("SELECT * FROM CustomerMaster WHERE [Number] LIKE ?"), {code});
    // With no matching row the customer is not touched.
    if (rs.eof())
        return false;
    loadColumns(customer, rs, clsCustomer::masterColumns());
    return true;
}

void clsCustomerRavlon::WriteRecord(const clsCustomer& customer, bool isNew)
{
    // isNew is passed on to saveRow; the package backend's WriteRecord does not use it.
    saveRow(connection(), QStringLiteral("CustomerMaster"), customer, clsCustomer::masterColumns(), isNew);
}

QList<clsCustomer> clsCustomerRavlon::ListCustomers()
{
    QList<clsCustomer> customers;
    Recordset rs = connection().OpenRecordset(QStringLiteral("SELECT * FROM CustomerMaster ORDER BY [Number]"));
    for (; !rs.eof(); rs.moveNext()) {
        // Each listed customer is tied to this store and marked as loaded under its own code, as
        // LoadFromId does for a single load.
        clsCustomer customer(context(), shared_from_this());
        loadColumns(customer, rs, clsCustomer::masterColumns());
        setStoredCode(customer, customer.Number);
        customers.append(customer);
    }
    return customers;
}

std::optional<QString> clsCustomerRavlon::Description(const QString& code)
{
    Recordset rs =
        connection().OpenRecordset(QStringLiteral("SELECT Description FROM CustomerMaster WHERE [Number] = ?"), {code});
    if (rs.eof())
        return std::nullopt;
    return rs.field(0).toString();
}

QList<std::pair<QString, QString>> clsCustomerRavlon::Descriptions()
{
    QList<std::pair<QString, QString>> list;
    Recordset rs = connection().OpenRecordset(
        QStringLiteral("SELECT [Number], Description FROM CustomerMaster ORDER BY [Number]"));
    for (; !rs.eof(); rs.moveNext())
        list.append({rs.field(0).toString(), rs.field(1).toString()});
    return list;
}

// ---- the accounting package's ledger

clsCustomerPastel::clsCustomerPastel(Context& context, std::shared_ptr<CustomerLedger> ledger)
    : clsCustomerStore(context), m_ledger(std::move(ledger))
{
    // A package store without a ledger is refused at construction, so later calls use m_ledger
    // without a check.
    if (!m_ledger)
        throw Error(QStringLiteral("No accounting package is linked."));
}

bool clsCustomerPastel::CustomerExist(const QString& code)
{
    return m_ledger->CustomerExists(code);
}

bool clsCustomerPastel::ReadRecord(const QString& code, clsCustomer& customer)
{
    const std::optional<QVariantMap> account = m_ledger->ReadCustomer(code);
    if (!account)
        return false;
    loadFields(customer, *account, clsCustomer::packageFields());
    return true;
}

void clsCustomerPastel::WriteRecord(const clsCustomer& customer, bool)
{
    // The same field map is written for a new record and a changed one.
    m_ledger->WriteCustomer(fieldsOf(customer, clsCustomer::packageFields()));
}

QList<clsCustomer> clsCustomerPastel::ListCustomers()
{
    QList<clsCustomer> customers;
    for (const QVariantMap& account : m_ledger->ListCustomers()) {
        clsCustomer customer(context(), shared_from_this());
        loadFields(customer, account, clsCustomer::packageFields());
        setStoredCode(customer, customer.Number);
        customers.append(customer);
    }
    return customers;
}

std::optional<QString> clsCustomerPastel::Description(const QString& code)
{
    const std::optional<QVariantMap> account = m_ledger->ReadCustomer(code);
    if (!account)
        return std::nullopt;
    // An account without a Description entry gives an empty name, not nullopt.
    return account->value(QStringLiteral("Description")).toString();
}

QList<std::pair<QString, QString>> clsCustomerPastel::Descriptions()
{
    QList<std::pair<QString, QString>> list;
    // Pairs come in the ledger's own order, built from each account's Number and Description
    // entries.
    for (const QVariantMap& account : m_ledger->ListCustomers())
        list.append({account.value(QStringLiteral("Number")).toString(),
                     account.value(QStringLiteral("Description")).toString()});
    return list;
}

QList<clsCustomerCategoryInfo> clsCustomerPastel::CustomerCategories()
{
    return m_ledger->ListCustomerCategories();
}

}  // namespace rvh
