/*
 * Keeps customer ledger records through LedgerStore, set up by CustomerLedgerTraits for either
 * CustomerMaster or the ledger the context supplies, and adds the system's companion tables on
 * top. NextCustomerCode steps a code forward, and AutoCustomerNumber repeats that against the
 * store until a code is free. LoadFromId passes LoadCompanions to the base load, so the corporate,
 * monthly billing and tax values land in the same record. SaveCompanions writes them back inside
 * whatever transaction the caller holds.
 */
#include "customers/CustomerStore.h"

#include "Context.h"
#include "DataAccess.h"
#include "RecordFields.h"
#include "customers/Customer.h"

namespace rvh {

namespace {
constexpr int kCodeLength = 6;
constexpr int kMaxTries = 100;
}  // namespace

QString NextCustomerCode(const QString& code)
{
    QString next = code.toUpper();
    // Walks from the right: a digit 0-8 or a letter A-Y is bumped and ends the walk, while 9 and Z
    // roll over and carry left. A code that carries through every character wraps, so 999 becomes
    // 000 here and then 001 below. An empty code comes back empty.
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
    // Counts the run of digits at the right end. A run left all 0 by the step gets a final 1:
    // SMI999 steps to SMJ000 and is returned as SMJ001.
    qsizetype digits = 0;
    bool allZero = true;
    for (qsizetype i = next.size() - 1; i >= 0 && next.at(i).isDigit(); --i) {
        ++digits;
        allZero = allZero && next.at(i) == u'0';
    }
    if (digits > 0 && allZero)
        next[next.size() - 1] = u'1';
    return next;
}

std::span<const ColumnMap<clsCustomer>> CustomerLedgerTraits::masterColumns()
{
    return clsCustomer::masterColumns();
}

std::span<const ColumnMap<clsCustomer>> CustomerLedgerTraits::packageFields()
{
    return clsCustomer::packageFields();
}

clsCustomerStore::clsCustomerStore(Context& context, std::shared_ptr<CustomerLedger> ledger)
    : LedgerStore(context, std::move(ledger))
{
}

std::shared_ptr<clsCustomerStore> clsCustomerStore::For(Context& context)
{
    return std::make_shared<clsCustomerStore>(context, context.service<CustomerLedger>());
}

QString clsCustomerStore::AutoCustomerNumber(const QString& base)
{
    const QString start = base.trimmed().toUpper();
    if (start.size() > kCodeLength)
        throw Refusal(
            QStringLiteral("The nearest unused code can only be found for a code of at most six characters."));
    // Padding adds 0s on the right, and the padded base itself is never checked. smi becomes
    // SMI000, whose first candidate is SMI001; a blank base starts at 000000 and tries 000001
    // first.
    QString candidate = start.leftJustified(kCodeLength, u'0');
    for (int i = 0; i < kMaxTries; ++i) {
        candidate = NextCustomerCode(candidate);
        if (!CustomerExist(candidate))
            return candidate;
    }
    throw Refusal(QStringLiteral("An unique code could not be created."), kAppTitle, Interaction::Icon::Critical);
}

QList<clsCustomer> clsCustomerStore::ListCustomers()
{
    return List();
}

bool clsCustomerStore::LoadFromId(const QString& code, clsCustomer& customer)
{
    // The lambda reads the companion tables into the record the base load has just filled.
    return Load(code, customer, [this](clsCustomer& loaded) { LoadCompanions(loaded); });
}

QList<clsCustomerCategoryInfo> clsCustomerStore::CustomerCategories()
{
    return LinksPackage() ? linkedLedger()->ListCustomerCategories() : QList<clsCustomerCategoryInfo>();
}

void clsCustomerStore::LoadCompanions(clsCustomer& customer)
{
    // Each companion is keyed by the code. A matching row in CorporateCustomer or
    // CustomerMonthlyBillingDetails sets that flag, and a missing CustomerTaxRef row gives an
    // empty TaxRefNum.
    Connection& db = connection();
    const QString& code = customer.Number;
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

    // The flag is kept by the presence of a row. When set, a row is inserted only if none matches,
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

}  // namespace rvh
