/*
 * Keeps a supplier in two places. The ledger record is read and written by LedgerStore through
 * SupplierLedgerTraits, either in SupplierMaster or in the package's ledger. The details are a
 * SupplierDetails row in the system's own table. clsSupplier holds a shared store, and LoadFromId
 * and Save call the store's Load and SaveUnderCode with callbacks that handle the details on the
 * store's connection, so both records go through one path. The numbered address, delivery and user
 * lines live in private members reached by index through FiveLines tables.
 */
#include "fleet/Supplier.h"

#include "Context.h"
#include "DataAccess.h"
#include "RecordFields.h"
#include "TextSizes.h"

namespace rvh {

QString supplierCaption(const Context& context)
{
    // Without global captions, a default clsCaptions supplies the caption, so a context with no
    // gCaptions still gets one.
    return context.gCaptions ? context.gCaptions->SupplierCaption() : clsCaptions().SupplierCaption();
}

// ---- SupplierDetails

std::span<const ColumnMap<clsSupplierDetails>> clsSupplierDetails::columns()
{
    using D = clsSupplierDetails;
    // The Type column fills TypeOfSupplier; Code is read on load and written only on insert.
    static const ColumnMap<D> map[] = {
        {"Code", &D::Code, Loaded | Inserted},
        {"LinkedCust", &D::LinkedCust},
        {"LinkedSupp", &D::LinkedSupp},
        {"Type", &D::TypeOfSupplier},
    };
    return map;
}

bool clsSupplierDetails::LoadFromId(Connection& connection, const QString& code)
{
    Recordset rs = connection.OpenRecordset(QStringLiteral("SELECT * FROM SupplierDetails WHERE Code LIKE ?"), {code});
    // When there is no row, this returns false before loadColumns, so the fields keep whatever
    // they already held.
    if (rs.eof())
        return false;
    loadColumns(*this, rs, columns());
    return true;
}

void clsSupplierDetails::Save(Connection& connection) const
{
    // Unlike the vehicle details, no new-record flag is passed here.
    saveRow(connection, QStringLiteral("SupplierDetails"), *this, columns());
}

// ---- the store

std::span<const ColumnMap<clsSupplier>> SupplierLedgerTraits::masterColumns()
{
    // The traits hand LedgerStore the same maps that clsSupplier declares, so the store and the
    // class agree on the fields.
    return clsSupplier::masterColumns();
}

std::span<const ColumnMap<clsSupplier>> SupplierLedgerTraits::packageFields()
{
    return clsSupplier::packageFields();
}

std::shared_ptr<clsSupplierStore> clsSupplierStore::For(Context& context)
{
    // Each call builds a separate store around the context's SupplierLedger service, so suppliers
    // share a store only when one is passed to them.
    return std::make_shared<clsSupplierStore>(context, context.service<SupplierLedger>());
}

QList<clsSupplier> clsSupplierStore::ListSuppliers()
{
    return List();
}

// ---- clsSupplier

clsSupplier::clsSupplier(Context& context) : clsSupplier(context, clsSupplierStore::For(context)) {}

clsSupplier::clsSupplier(Context& context, std::shared_ptr<clsSupplierStore> store)
    : m_context(&context), m_store(std::move(store))
{
}

std::span<const ColumnMap<clsSupplier>> clsSupplier::masterColumns()
{
    using S = clsSupplier;
    // The code is the key: inserted, never updated.
    static const ColumnMap<S> map[] = {
        {"Number", &S::Number, Loaded | Inserted},
        {"Description", &S::Description},
        {"Address1", &S::m_Address1},
        {"Address2", &S::m_Address2},
        {"Address3", &S::m_Address3},
        {"Address4", &S::m_Address4},
        {"Address5", &S::m_Address5},
        {"Cellphone", &S::CellPhone},
        {"DeliveryAddress1", &S::m_DeliveryAddress1},
        {"DeliveryAddress2", &S::m_DeliveryAddress2},
        {"DeliveryAddress3", &S::m_DeliveryAddress3},
        {"DeliveryAddress4", &S::m_DeliveryAddress4},
        {"DeliveryAddress5", &S::m_DeliveryAddress5},
        {"Email", &S::Email},
        {"Fax", &S::Fax},
        {"Telephone", &S::Telephone},
        {"UserDefined1", &S::m_UserDefined1},
        {"UserDefined2", &S::m_UserDefined2},
        {"UserDefined3", &S::m_UserDefined3},
        {"UserDefined4", &S::m_UserDefined4},
        {"UserDefined5", &S::m_UserDefined5},
    };
    return map;
}

std::span<const ColumnMap<clsSupplier>> clsSupplier::packageFields()
{
    using S = clsSupplier;
    // Unlike masterColumns, this map adds CurrencyCode and PrintRemittance, spells the phone field
    // CellPhone rather than Cellphone, and carries Number without the Loaded and Inserted flags.
    static const ColumnMap<S> map[] = {
        {"Number", &S::Number},
        {"Description", &S::Description},
        {"Address1", &S::m_Address1},
        {"Address2", &S::m_Address2},
        {"Address3", &S::m_Address3},
        {"Address4", &S::m_Address4},
        {"Address5", &S::m_Address5},
        {"CellPhone", &S::CellPhone},
        {"DeliveryAddress1", &S::m_DeliveryAddress1},
        {"DeliveryAddress2", &S::m_DeliveryAddress2},
        {"DeliveryAddress3", &S::m_DeliveryAddress3},
        {"DeliveryAddress4", &S::m_DeliveryAddress4},
        {"DeliveryAddress5", &S::m_DeliveryAddress5},
        {"Email", &S::Email},
        {"Fax", &S::Fax},
        {"Telephone", &S::Telephone},
        {"UserDefined1", &S::m_UserDefined1},
        {"UserDefined2", &S::m_UserDefined2},
        {"UserDefined3", &S::m_UserDefined3},
        {"UserDefined4", &S::m_UserDefined4},
        {"UserDefined5", &S::m_UserDefined5},
        {"CurrencyCode", &S::CurrencyCode},
        {"PrintRemittance", &S::PrintRemittance},
    };
    return map;
}

const FiveLines<clsSupplier> clsSupplier::kAddressLines{&clsSupplier::m_Address1, &clsSupplier::m_Address2,
                                                        &clsSupplier::m_Address3, &clsSupplier::m_Address4,
                                                        &clsSupplier::m_Address5};
const FiveLines<clsSupplier> clsSupplier::kDeliveryAddressLines{
    &clsSupplier::m_DeliveryAddress1, &clsSupplier::m_DeliveryAddress2, &clsSupplier::m_DeliveryAddress3,
    &clsSupplier::m_DeliveryAddress4, &clsSupplier::m_DeliveryAddress5};
const FiveLines<clsSupplier> clsSupplier::kUserDefinedLines{&clsSupplier::m_UserDefined1, &clsSupplier::m_UserDefined2,
                                                            &clsSupplier::m_UserDefined3, &clsSupplier::m_UserDefined4,
                                                            &clsSupplier::m_UserDefined5};

QString clsSupplier::Address(int index) const
{
    return this->*numberedLine(kAddressLines, index);
}

void clsSupplier::setAddress(int index, const QString& text)
{
    this->*numberedLine(kAddressLines, index) = text;
}

QString clsSupplier::DeliveryAddress(int index) const
{
    return this->*numberedLine(kDeliveryAddressLines, index);
}

void clsSupplier::setDeliveryAddress(int index, const QString& text)
{
    this->*numberedLine(kDeliveryAddressLines, index) = text;
}

QString clsSupplier::UserDefined(int index) const
{
    return this->*numberedLine(kUserDefinedLines, index);
}

void clsSupplier::setUserDefined(int index, const QString& text)
{
    this->*numberedLine(kUserDefinedLines, index) = text;
}

// Assigns a fresh object built with the same context and store, so every field, the details and
// the stored code go back to their defaults while the store stays.
void clsSupplier::NewSupplier()
{
    *this = clsSupplier(*m_context, m_store);
}

bool clsSupplier::LoadFromId(const QString& code)
{
    // Clearing first means a code that is not found leaves the fields empty rather than holding
    // those of an earlier load.
    NewSupplier();
    return m_store->Load(code, *this, [this](clsSupplier& loaded) {
        loaded.Details.LoadFromId(m_store->connection(), loaded.Number);
        // The details code is set even when the supplier has no details row, so a later save
        // writes the details under the supplier's number.
        loaded.Details.Code = loaded.Number;
    });
}

QString clsSupplier::Save(const QString& code)
{
    // The caption is read once and used both by the store's messages and by the details error
    // below.
    const QString caption = supplierCaption(*m_context);
    // The store outlives the assignment that ends a successful save.
    const std::shared_ptr<clsSupplierStore> store = m_store;
    return store->SaveUnderCode(*this, code, caption, [&](clsSupplier& saved) {
        // Inside the store's save, the details take the supplier's number as their code before any
        // check or write.
        saved.Details.Code = saved.Number;
        // Both length checks run before the details write, so an over-long text throws before the
        // details row is written.
        refuseOverlongText(QStringLiteral("SupplierMaster"), saved, masterColumns());
        refuseOverlongText(QStringLiteral("SupplierDetails"), saved.Details, clsSupplierDetails::columns());
        try {
            saved.Details.Save(store->connection());
        } catch (const DatabaseError& e) {
            // A retryable database error is rethrown unchanged; any other database error is
            // replaced by an Error with a message for the user.
            if (e.isRetryable())
                throw;
            throw Error(QStringLiteral("An error occurred while attempting to save the ") + caption +
                        QStringLiteral("'s details.") + QStringLiteral("\n") +
                        QStringLiteral("This is most likely caused by a supplier being deleted in Pastel ") +
                        QStringLiteral("or changing to a different Pastel company without changing to a ") +
                        QStringLiteral("different Ravlon database."));
        }
    });
}

}  // namespace rvh
