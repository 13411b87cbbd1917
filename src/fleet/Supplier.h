#pragma once

#include "LedgerStore.h"
#include "NumberedLines.h"
#include "RecordMapping.h"
#include "fleet/SupplierLedger.h"

#include <QList>
#include <QString>
#include <memory>
#include <optional>
#include <span>
#include <utility>

namespace rvh {

class Connection;
class Context;
class clsSupplier;
class clsSupplierStore;

// The system's own facts about a supplier (SupplierDetails, one row per supplier).
class clsSupplierDetails {
public:
    QString Code;
    QString LinkedCust;  // customer account linked to this supplier
    QString LinkedSupp;  // another supplier account linked to it
    int TypeOfSupplier = 0;

    // False, leaving the defaults, when the supplier has no row.
    bool LoadFromId(Connection& connection, const QString& code);
    // Adds the row when missing, else updates it.
    void Save(Connection& connection) const;

    static std::span<const ColumnMap<clsSupplierDetails>> columns();
};

// How the suppliers' ledger is kept by LedgerStore.
struct SupplierLedgerTraits {
    using Record = clsSupplier;
    using Store = clsSupplierStore;
    using Ledger = SupplierLedger;
    static QString masterTable() { return QStringLiteral("SupplierMaster"); }
    static std::span<const ColumnMap<clsSupplier>> masterColumns();
    static std::span<const ColumnMap<clsSupplier>> packageFields();
    static std::optional<QVariantMap> read(Ledger& ledger, const QString& code) { return ledger.ReadSupplier(code); }
    static void write(Ledger& ledger, const QVariantMap& account) { ledger.WriteSupplier(account); }
    static bool exists(Ledger& ledger, const QString& code) { return ledger.SupplierExists(code); }
    static QList<QVariantMap> list(Ledger& ledger) { return ledger.ListSuppliers(); }
};

// Where the suppliers' ledger records live: SupplierMaster, or the linked package's ledger.
class clsSupplierStore final : public LedgerStore<SupplierLedgerTraits> {
public:
    // The package's ledger when one is given, else SupplierMaster.
    clsSupplierStore(Context& context, std::shared_ptr<SupplierLedger> ledger) : LedgerStore(context, std::move(ledger))
    {
    }

    // The workstation's store: the package's ledger when the context links one.
    static std::shared_ptr<clsSupplierStore> For(Context& context);

    bool SupplierExist(const QString& code) { return Exists(code); }
    // Every supplier's ledger record, by code (details not loaded).
    QList<clsSupplier> ListSuppliers();
};

// A supplier account: the ledger record in the workstation's store, the
// details in the system's own table.
class clsSupplier {
public:
    // With the workstation's store (clsSupplierStore::For).
    explicit clsSupplier(Context& context);
    clsSupplier(Context& context, std::shared_ptr<clsSupplierStore> store);

    clsSupplierStore& Store() const { return *m_store; }

    bool SupplierExist(const QString& code) { return m_store->SupplierExist(code); }
    // False, with the fields cleared, when no supplier has the code.
    bool LoadFromId(const QString& code);
    void NewSupplier();
    // Saves the supplier and its details under the code in one transaction:
    // an update when it was loaded under that code, else a new supplier.
    // Returns the error text, empty on success.
    QString Save(const QString& code);
    // The code the supplier was loaded or last saved under; empty when new.
    const QString& StoredCode() const { return m_storedCode; }

    QString Number;
    QString Description;
    QString Address(int index) const;  // 0-4
    void setAddress(int index, const QString& text);
    QString CellPhone;
    QString DeliveryAddress(int index) const;  // 0-4
    void setDeliveryAddress(int index, const QString& text);
    QString Email;
    QString Fax;
    QString Telephone;
    QString UserDefined(int index) const;  // 0-4
    void setUserDefined(int index, const QString& text);
    // The package's own fields; SupplierMaster has no place for them.
    int CurrencyCode = 0;
    bool PrintRemittance = false;

    clsSupplierDetails Details;

    static std::span<const ColumnMap<clsSupplier>> masterColumns();  // SupplierMaster
    static std::span<const ColumnMap<clsSupplier>> packageFields();  // an account of the package's ledger

private:
    friend class LedgerStore<SupplierLedgerTraits>;
    static const FiveLines<clsSupplier> kAddressLines, kDeliveryAddressLines, kUserDefinedLines;

    Context* m_context;
    std::shared_ptr<clsSupplierStore> m_store;
    QString m_storedCode;
    QString m_Address1, m_Address2, m_Address3, m_Address4, m_Address5;
    QString m_DeliveryAddress1, m_DeliveryAddress2, m_DeliveryAddress3, m_DeliveryAddress4, m_DeliveryAddress5;
    QString m_UserDefined1, m_UserDefined2, m_UserDefined3, m_UserDefined4, m_UserDefined5;
};

// The caption of a supplier as the user sees it.
QString supplierCaption(const Context& context);

}  // namespace rvh
