#pragma once

#include <QList>
#include <QString>
#include <QVariantMap>
#include <optional>

namespace rvh {

// One customer category: code 0 is "No category", the others are the package's.
struct clsCustomerCategoryInfo {
    int Code = 0;
    QString Description;
};

// The customer ledger of a linked accounting package, as far as the customer
// store needs it. An account is a map of field name to value, the fields named
// as clsCustomer's properties (the indexed ones as Address1 ... Address5,
// DelivAddress1 ..., UserDefined1 ...). Codes compare without regard to case.
// Every operation throws Error when the package cannot be read or written.
class CustomerLedger {
public:
    virtual ~CustomerLedger() = default;

    virtual std::optional<QVariantMap> ReadCustomer(const QString& code) = 0;
    // Adds the account, or replaces the one with the same Number.
    virtual void WriteCustomer(const QVariantMap& account) = 0;
    virtual bool CustomerExists(const QString& code) = 0;
    // Every account, ordered by Number.
    virtual QList<QVariantMap> ListCustomers() = 0;
    virtual QList<clsCustomerCategoryInfo> ListCustomerCategories() = 0;
};

}  // namespace rvh
