#include "fleet/Supplier.h"

#include "Context.h"
#include "DataAccess.h"
#include "RecordFields.h"

namespace rvh {

QString supplierCaption(const Context& context)
{
    return context.gCaptions ? context.gCaptions->SupplierCaption() : clsCaptions().SupplierCaption();
}

// ---- SupplierDetails

std::span<const ColumnMap<clsSupplierDetails>> clsSupplierDetails::columns()
{
    using D = clsSupplierDetails;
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
    if (rs.eof())
        return false;
    loadColumns(*this, rs, columns());
    return true;
}

void clsSupplierDetails::Save(Connection& connection) const
{
    saveRow(connection, QStringLiteral("SupplierDetails"), *this, columns());
}

// ---- stores

std::shared_ptr<clsSupplierStore> clsSupplierStore::For(Context& context)
{
    if (context.gSupplierLedger)
        return std::make_shared<clsSupplierPastel>(context, context.gSupplierLedger);
    return std::make_shared<clsSupplierRavlon>(context);
}

Connection& clsSupplierStore::connection() const
{
    if (!m_context.gConnection)
        throw Error(QStringLiteral("No database is open."));
    return *m_context.gConnection;
}

void clsSupplierStore::setStoredCode(clsSupplier& supplier, const QString& code)
{
    supplier.m_storedCode = code;
}

bool clsSupplierRavlon::SupplierExist(const QString& code)
{
    return !connection()
                .OpenRecordset(QStringLiteral("SELECT [Number] FROM SupplierMaster WHERE [Number] LIKE ?"), {code})
                .eof();
}

bool clsSupplierRavlon::LoadFromId(const QString& code, clsSupplier& supplier)
{
    Recordset rs =
        connection().OpenRecordset(QStringLiteral("SELECT * FROM SupplierMaster WHERE [Number] LIKE ?"), {code});
    if (rs.eof())
        return false;
    loadColumns(supplier, rs, clsSupplier::masterColumns());
    return true;
}

void clsSupplierRavlon::Save(const clsSupplier& supplier, bool isNew)
{
    saveRow(connection(), QStringLiteral("SupplierMaster"), supplier, clsSupplier::masterColumns(), isNew);
}

QList<clsSupplier> clsSupplierRavlon::ListSuppliers()
{
    QList<clsSupplier> suppliers;
    Recordset rs = connection().OpenRecordset(QStringLiteral("SELECT * FROM SupplierMaster ORDER BY [Number]"));
    for (; !rs.eof(); rs.moveNext()) {
        clsSupplier supplier(context(), shared_from_this());
        loadColumns(supplier, rs, clsSupplier::masterColumns());
        setStoredCode(supplier, supplier.Number);
        suppliers.append(supplier);
    }
    return suppliers;
}

std::optional<QString> clsSupplierRavlon::Description(const QString& code)
{
    Recordset rs =
        connection().OpenRecordset(QStringLiteral("SELECT Description FROM SupplierMaster WHERE [Number] = ?"), {code});
    if (rs.eof())
        return std::nullopt;
    return rs.field(0).toString();
}

QList<std::pair<QString, QString>> clsSupplierRavlon::Descriptions()
{
    QList<std::pair<QString, QString>> list;
    Recordset rs = connection().OpenRecordset(
        QStringLiteral("SELECT [Number], Description FROM SupplierMaster ORDER BY [Number]"));
    for (; !rs.eof(); rs.moveNext())
        list.append({rs.field(0).toString(), rs.field(1).toString()});
    return list;
}

clsSupplierPastel::clsSupplierPastel(Context& context, std::shared_ptr<SupplierLedger> ledger)
    : clsSupplierStore(context), m_ledger(std::move(ledger))
{
    if (!m_ledger)
        throw Error(QStringLiteral("No accounting package is linked."));
}

bool clsSupplierPastel::SupplierExist(const QString& code)
{
    return m_ledger->SupplierExists(code);
}

bool clsSupplierPastel::LoadFromId(const QString& code, clsSupplier& supplier)
{
    const std::optional<QVariantMap> account = m_ledger->ReadSupplier(code);
    if (!account)
        return false;
    loadFields(supplier, *account, clsSupplier::packageFields());
    return true;
}

void clsSupplierPastel::Save(const clsSupplier& supplier, bool)
{
    m_ledger->WriteSupplier(fieldsOf(supplier, clsSupplier::packageFields()));
}

QList<clsSupplier> clsSupplierPastel::ListSuppliers()
{
    QList<clsSupplier> suppliers;
    for (const QVariantMap& account : m_ledger->ListSuppliers()) {
        clsSupplier supplier(context(), shared_from_this());
        loadFields(supplier, account, clsSupplier::packageFields());
        setStoredCode(supplier, supplier.Number);
        suppliers.append(supplier);
    }
    return suppliers;
}

std::optional<QString> clsSupplierPastel::Description(const QString& code)
{
    const std::optional<QVariantMap> account = m_ledger->ReadSupplier(code);
    if (!account)
        return std::nullopt;
    return account->value(QStringLiteral("Description")).toString();
}

QList<std::pair<QString, QString>> clsSupplierPastel::Descriptions()
{
    QList<std::pair<QString, QString>> list;
    for (const QVariantMap& account : m_ledger->ListSuppliers())
        list.append({account.value(QStringLiteral("Number")).toString(),
                     account.value(QStringLiteral("Description")).toString()});
    return list;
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

void clsSupplier::NewSupplier()
{
    *this = clsSupplier(*m_context, m_store);
}

bool clsSupplier::LoadFromId(const QString& code)
{
    NewSupplier();
    clsSupplier loaded = *this;
    if (!m_store->LoadFromId(code, loaded))
        return false;
    loaded.Details.LoadFromId(m_store->connection(), loaded.Number);
    loaded.Details.Code = loaded.Number;
    loaded.m_storedCode = loaded.Number;
    *this = loaded;
    return true;
}

QString clsSupplier::Save(const QString& code)
{
    const QString caption = supplierCaption(*m_context);
    const QString typed = code.trimmed();
    if (typed.isEmpty())
        return QStringLiteral("Please enter a code for the ") + caption.toLower() + QStringLiteral(".");
    // A new code, or another one than it was loaded under, makes a new supplier.
    const bool isNew = m_storedCode.isEmpty() || m_storedCode.compare(typed, Qt::CaseInsensitive) != 0;
    clsSupplier saved = *this;
    saved.Number = isNew ? typed : m_storedCode;
    saved.Details.Code = saved.Number;
    Connection& db = m_store->connection();
    try {
        runInTransaction(db, [&] {
            if (isNew && m_store->SupplierExist(saved.Number))
                throw Error(QStringLiteral("A ") + caption.toLower() + QStringLiteral(" with the code ") +
                            saved.Number + QStringLiteral(" already exists."));
            try {
                saved.Details.Save(db);
            } catch (const DatabaseError& e) {
                if (e.isRetryable())
                    throw;
                throw Error(QStringLiteral("An error occurred while attempting to save the ") + caption +
                            QStringLiteral("'s details.") + QStringLiteral("\n") +
                            QStringLiteral("This is most likely caused by a supplier being deleted in Pastel ") +
                            QStringLiteral("or changing to a different Pastel company without changing to a ") +
                            QStringLiteral("different Ravlon database."));
            }
            // Last, so that a package write is the final step of the transaction.
            m_store->Save(saved, isNew);
        });
    } catch (const Error& e) {
        return e.message();
    }
    *this = saved;
    m_storedCode = saved.Number;
    return {};
}

}  // namespace rvh
