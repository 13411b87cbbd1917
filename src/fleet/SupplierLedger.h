#pragma once

#include <QList>
#include <QString>
#include <QVariantMap>
#include <optional>

namespace rvh {

// The supplier ledger of a linked accounting package, as far as the supplier
// store needs it. An account is a map of field name to value, the fields named
// as clsSupplier's properties (Address1 ... Address5, DeliveryAddress1 ...,
// UserDefined1 ...). Codes compare without regard to case. Every operation
// throws Error when the package cannot be read or written.
class SupplierLedger {
public:
    virtual ~SupplierLedger() = default;

    virtual std::optional<QVariantMap> ReadSupplier(const QString& code) = 0;
    // Adds the account, or replaces the one with the same Number.
    virtual void WriteSupplier(const QVariantMap& account) = 0;
    virtual bool SupplierExists(const QString& code) = 0;
    // Every account, ordered by Number.
    virtual QList<QVariantMap> ListSuppliers() = 0;
};

}  // namespace rvh
