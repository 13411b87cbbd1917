/*
 * Maps a customer account to its storage and carries out loading, saving and deleting it. Three
 * column tables drive the reads and writes: the ledger record as CustomerMaster holds it, the same
 * record with the package's own account fields for a linked accounting package, and the
 * CustomerDetails row. The five-line address, delivery and user-defined fields are reached by
 * index through member-pointer tables. Loading reads the ledger record through the store and then
 * the details; saving hands the store a callback that checks the record and writes the details and
 * companions; deleting refuses while other tables still refer to the code.
 */
#include "customers/Customer.h"

#include "Context.h"
#include "DataAccess.h"
#include "TextSizes.h"

namespace rvh {

QString customerCaption(const Context& context)
{
    // Without captions on the context, a default clsCaptions supplies the name.
    return context.gCaptions ? context.gCaptions->CustomerCaption() : clsCaptions().CustomerCaption();
}

// The store is the one clsCustomerStore::For picks for the context.
clsCustomer::clsCustomer(Context& context) : clsCustomer(context, clsCustomerStore::For(context)) {}

clsCustomer::clsCustomer(Context& context, std::shared_ptr<clsCustomerStore> store)
    : m_context(&context), m_store(std::move(store))
{
}

// Each entry binds a CustomerMaster column to a member; some column names differ from the members,
// such as DAddress1 for the first delivery line and ExemptRef for TaxExempt.
std::span<const ColumnMap<clsCustomer>> clsCustomer::masterColumns()
{
    using C = clsCustomer;
    // The code is the key: inserted, never updated.
    static const ColumnMap<C> map[] = {
        {"Number", &C::Number, Loaded | Inserted},
        {"Description", &C::Description},
        {"Address1", &C::m_Address1},
        {"Address2", &C::m_Address2},
        {"Address3", &C::m_Address3},
        {"Address4", &C::m_Address4},
        {"Address5", &C::m_Address5},
        {"Category", &C::Category},
        {"CellPhone", &C::CellPhone},
        {"DAddress1", &C::m_DelivAddress1},
        {"DAddress2", &C::m_DelivAddress2},
        {"DAddress3", &C::m_DelivAddress3},
        {"DAddress4", &C::m_DelivAddress4},
        {"DAddress5", &C::m_DelivAddress5},
        {"Email", &C::m_Email},
        {"ExemptRef", &C::TaxExempt},
        {"Fax", &C::Fax},
        {"Telephone", &C::Telephone},
        {"UserDefined1", &C::m_UserDefined1},
        {"UserDefined2", &C::m_UserDefined2},
        {"UserDefined3", &C::m_UserDefined3},
        {"UserDefined4", &C::m_UserDefined4},
        {"UserDefined5", &C::m_UserDefined5},
    };
    return map;
}

// The keys are those of CustomerLedger's account maps; no entry carries flags, and the delivery
// lines are named DelivAddress rather than DAddress.
std::span<const ColumnMap<clsCustomer>> clsCustomer::packageFields()
{
    using C = clsCustomer;
    static const ColumnMap<C> map[] = {
        {"Number", &C::Number},
        {"Description", &C::Description},
        {"Category", &C::Category},
        {"Address1", &C::m_Address1},
        {"Address2", &C::m_Address2},
        {"Address3", &C::m_Address3},
        {"Address4", &C::m_Address4},
        {"Address5", &C::m_Address5},
        {"DelivAddress1", &C::m_DelivAddress1},
        {"DelivAddress2", &C::m_DelivAddress2},
        {"DelivAddress3", &C::m_DelivAddress3},
        {"DelivAddress4", &C::m_DelivAddress4},
        {"DelivAddress5", &C::m_DelivAddress5},
        {"Telephone", &C::Telephone},
        {"Fax", &C::Fax},
        {"CellPhone", &C::CellPhone},
        {"Email", &C::m_Email},
        {"TaxExempt", &C::TaxExempt},
        {"UserDefined1", &C::m_UserDefined1},
        {"UserDefined2", &C::m_UserDefined2},
        {"UserDefined3", &C::m_UserDefined3},
        {"UserDefined4", &C::m_UserDefined4},
        {"UserDefined5", &C::m_UserDefined5},
        {"Contact", &C::Contact},
        {"SettlementTerms", &C::SettlementTerms},
        {"Blocked", &C::Blocked},
        {"Exclusive", &C::Exclusive},
        {"Statements", &C::Statements},
        {"OpenItem", &C::OpenItem},
        {"CurrencyCode", &C::CurrencyCode},
        {"PaymentTerms", &C::PaymentTerms},
        {"CredLimit", &C::CredLimit},
        {"MonthOrDay", &C::MonthOrDay},
        {"StatPrintOrEmail", &C::StatPrintOrEmail},
        {"DocPrintOrEmail", &C::DocPrintOrEmail},
        {"Freight", &C::Freight},
        {"Ship", &C::Ship},
        {"DefaultContraAcc", &C::DefaultContraAcc},
    };
    return map;
}

// CustCode is written only on insert, so an existing details row keeps its key.
std::span<const ColumnMap<clsCustomer>> clsCustomer::detailsColumns()
{
    using C = clsCustomer;
    // A null start day is the default, day 1.
    const auto nullIsOne = [](C& c, const ColumnMap<C>&) {
        // A stored 0 becomes 1 as well, since this check cannot tell it from a null.
        if (c.ContractMonthStartDay == 0)
            c.ContractMonthStartDay = 1;
    };
    static const ColumnMap<C> map[] = {
        {"CustCode", &C::Number, Inserted},
        {"IsInActive", &C::IsInActive},
        {"AccessSuspended", &C::AccessSuspended},
        {"PaymentReferenceNumber", &C::PaymentReferenceNumber},
        {"ContractMonthStartDay", &C::ContractMonthStartDay, AllUses, nullIsOne},
    };
    return map;
}

// Each table lists its five members in order, so index 0 reaches the first line and 4 the fifth.
const FiveLines<clsCustomer> clsCustomer::kAddressLines{&clsCustomer::m_Address1, &clsCustomer::m_Address2,
                                                        &clsCustomer::m_Address3, &clsCustomer::m_Address4,
                                                        &clsCustomer::m_Address5};
const FiveLines<clsCustomer> clsCustomer::kDelivAddressLines{
    &clsCustomer::m_DelivAddress1, &clsCustomer::m_DelivAddress2, &clsCustomer::m_DelivAddress3,
    &clsCustomer::m_DelivAddress4, &clsCustomer::m_DelivAddress5};
const FiveLines<clsCustomer> clsCustomer::kUserDefinedLines{&clsCustomer::m_UserDefined1, &clsCustomer::m_UserDefined2,
                                                            &clsCustomer::m_UserDefined3, &clsCustomer::m_UserDefined4,
                                                            &clsCustomer::m_UserDefined5};

QString clsCustomer::Address(int index) const
{
    return this->*numberedLine(kAddressLines, index);
}

void clsCustomer::setAddress(int index, const QString& text)
{
    this->*numberedLine(kAddressLines, index) = text;
}

QString clsCustomer::DelivAddress(int index) const
{
    return this->*numberedLine(kDelivAddressLines, index);
}

void clsCustomer::setDelivAddress(int index, const QString& text)
{
    this->*numberedLine(kDelivAddressLines, index) = text;
}

QString clsCustomer::UserDefined(int index) const
{
    return this->*numberedLine(kUserDefinedLines, index);
}

void clsCustomer::setUserDefined(int index, const QString& text)
{
    this->*numberedLine(kUserDefinedLines, index) = text;
}

void clsCustomer::setEmail(const QString& email)
{
    m_Email = email;
    // Without a linked package the document and statement addresses keep their own values.
    if (m_store->LinksPackage()) {
        DocPrintOrEmail = email;
        StatPrintOrEmail = email;
    }
}

bool clsCustomer::IsPaymentRefNoUnique(const QString& code, const QString& reference) const
{
    // A blank or whitespace-only reference counts as unique without a query, so any number of
    // customers may leave it empty.
    if (reference.trimmed().isEmpty())
        return true;
    // The customer's own row is left out by its code, so a customer keeping its reference is not
    // refused; the reference is compared as given, untrimmed.
    Recordset rs = m_store->connection().OpenRecordset(
        QStringLiteral("SELECT COUNT(*) FROM CustomerDetails WHERE CustCode <> ? AND PaymentReferenceNumber = ?"),
        {code, reference});
    return rs.field(0).toLong() == 0;
}

// Assigning a fresh object keeps the context and store while clearing every field, the stored code
// included.
void clsCustomer::NewCustomer()
{
    *this = clsCustomer(*m_context, m_store);
}

bool clsCustomer::LoadFromId(const QString& code)
{
    // Clearing first means a code the store does not find leaves an empty customer rather than the
    // previous one's fields.
    NewCustomer();
    if (!m_store->LoadFromId(code, *this))
        return false;
    // Details are read only once the ledger record is found, keyed by its Number.
    LoadDetails();
    return true;
}

void clsCustomer::LoadDetails()
{
    Recordset rs = m_store->connection().OpenRecordset(
        QStringLiteral("SELECT * FROM CustomerDetails WHERE CustCode LIKE ?"), {Number});
    // With no details row the values NewCustomer set remain, such as a ContractMonthStartDay of 1.
    if (!rs.eof())
        loadColumns(*this, rs, detailsColumns());
}

void clsCustomer::SaveDetails() const
{
    saveRow(m_store->connection(), QStringLiteral("CustomerDetails"), *this, detailsColumns());
}

QString clsCustomer::Save(const QString& code)
{
    // Read once, so the refusal text and the callback name the customer the same way.
    const QString caption = customerCaption(*m_context);
    // The store outlives the assignment that ends a successful save.
    const std::shared_ptr<clsCustomerStore> store = m_store;
    // The callback receives the customer being saved and runs its steps in order: text lengths,
    // then the payment reference, and only then the writes, so either refusal comes before any
    // details or companion row is written.
    return store->SaveUnderCode(*this, code, caption, [&](clsCustomer& saved) {
        refuseOverlongText(QStringLiteral("CustomerMaster"), saved, masterColumns());
        if (!IsPaymentRefNoUnique(saved.Number, saved.PaymentReferenceNumber))
            throw Error(QStringLiteral("The payment reference number ") + saved.PaymentReferenceNumber +
                        QStringLiteral(" is already used by another ") + caption.toLower() + QStringLiteral("."));
        saved.SaveDetails();
        store->SaveCompanions(saved);
    });
}

void DeleteCustomer(Context& context, const QString& code)
{
    const QString caption = customerCaption(context);
    // A linked package is refused before any table is queried.
    if (clsCustomerStore::For(context)->LinksPackage())
        throw Refusal(QStringLiteral("This ") + caption.toLower() +
                      QStringLiteral(" is kept in the accounting package and can only be removed there."));
    // What refers to a customer, as it is named to the user.
    static const struct {
        const char* table;
        const char* column;
        const char* what;
    } references[] = {
        {"Bookings", "ClientCode", "reservations"},
        {"Groups", "ClientCode", "group reservations"},
        {"TransactionHeader", "CustCode", "transactions"},
        {"Contracts", "CustomerCode", "contracts"},
        {"DailyTrips", "Client", "daily trips"},
        {"CommissionHistory", "BussCustCode", "commissions"},
        {"SupplierDetails", "LinkedCust", "suppliers linked to it"},
        {"Parameter", "DefaultWSClient", "the company settings"},
    };
    // CustomerMaster comes last, so the ledger row goes only after every companion row.
    static const struct {
        const char* table;
        const char* column;
    } companions[] = {
        {"CustomerDetails", "CustCode"},      {"CorporateCustomer", "ClientCode"},
        {"CustomerNotes", "ClientCode"},      {"CustomerMonthlyBillingDetails", "Number"},
        {"CustomerTaxRef", "Number"},         {"CustomerRatePrices", "CustomerCode"},
        {"CustomerVehCatPrices", "CustCode"}, {"CustomerMaster", "Number"},
    };
    Connection& connection = context.connection();
    // Every reference count runs before the first delete, so a customer still referred to is
    // refused with all its rows in place.
    runInTransaction(connection, [&] {
        for (const auto& r : references) {
            // Table and column names come only from the fixed lists above; the code alone is bound
            // as a parameter, matched with LIKE.
            const QString sql = QStringLiteral("SELECT COUNT(*) FROM %1 WHERE [%2] LIKE ?")
                                    .arg(QLatin1String(r.table), QLatin1String(r.column));
            // The refusal names what refers to the customer and carries "Delete" with the caption
            // as its second argument.
            if (connection.OpenRecordset(sql, {code}).field(0).toLong() > 0)
                throw Refusal(QStringLiteral("This ") + caption.toLower() +
                                  QStringLiteral(" cannot be deleted: it is used by ") + QLatin1String(r.what) +
                                  QLatin1Char('.'),
                              QStringLiteral("Delete ") + caption);
        }
        for (const auto& c : companions)
            connection.ExecuteSql(
                QStringLiteral("DELETE FROM %1 WHERE [%2] LIKE ?").arg(QLatin1String(c.table), QLatin1String(c.column)),
                {code});
    });
}

}  // namespace rvh
