#pragma once

#include "Money.h"
#include "NumberedLines.h"
#include "RecordMapping.h"
#include "customers/CustomerStore.h"

#include <QString>
#include <memory>
#include <span>

namespace rvh {

// A customer account. The ledger record lives in the workstation's store
// (CustomerMaster or the accounting package); the details, corporate flag,
// monthly billing and tax reference live in the system's own tables.
class clsCustomer {
public:
    // With the workstation's store (clsCustomerStore::For).
    explicit clsCustomer(Context& context);
    clsCustomer(Context& context, std::shared_ptr<clsCustomerStore> store);

    clsCustomerStore& Store() const { return *m_store; }

    QString AutoCustomerNumber(const QString& base) { return m_store->AutoCustomerNumber(base); }
    bool CustomerExist(const QString& code) { return m_store->CustomerExist(code); }
    // No other customer uses the reference. An empty reference is no reference.
    bool IsPaymentRefNoUnique(const QString& code, const QString& reference) const;
    // False, with the fields cleared, when no customer has the code.
    bool LoadFromId(const QString& code);
    // Clears every field; the next save inserts.
    void NewCustomer();
    // Saves the customer under the code: an update when it was loaded under
    // that code, else a new customer. Everything is written in one
    // transaction. Returns the error text, empty on success.
    QString Save(const QString& code);
    // The code the customer was loaded or last saved under; empty when new.
    const QString& StoredCode() const { return m_storedCode; }

    // Ledger record
    QString Number;
    QString Description;
    int Category = 0;                  // 0: "No category"
    QString Address(int index) const;  // 0-4
    void setAddress(int index, const QString& text);
    QString DelivAddress(int index) const;  // 0-4
    void setDelivAddress(int index, const QString& text);
    QString CellPhone;
    const QString& Email() const { return m_Email; }
    // With a linked package, documents and statements go to the same address.
    void setEmail(const QString& email);
    QString TaxExempt;
    QString Fax;
    QString Telephone;
    QString UserDefined(int index) const;  // 0-4
    void setUserDefined(int index, const QString& text);

    // The package's own account fields, carried as they are; CustomerMaster has no place for them.
    QString Contact;
    int SettlementTerms = 0;
    bool Blocked = false;
    bool Exclusive = false;
    bool Statements = false;
    bool OpenItem = false;
    int CurrencyCode = 0;
    int PaymentTerms = 0;
    Money CredLimit;
    int MonthOrDay = 0;
    QString StatPrintOrEmail;
    QString DocPrintOrEmail;
    QString Freight;
    QString Ship;
    QString DefaultContraAcc;

    // Companion tables, kept by the store
    bool CorporateCustomer = false;
    bool UseMonthlyBilling = false;
    QString TaxRefNum;

    // CustomerDetails
    bool IsInActive = false;
    bool AccessSuspended = false;
    QString PaymentReferenceNumber;
    int ContractMonthStartDay = 1;

    static std::span<const ColumnMap<clsCustomer>> masterColumns();   // CustomerMaster
    static std::span<const ColumnMap<clsCustomer>> packageFields();   // an account of the package's ledger
    static std::span<const ColumnMap<clsCustomer>> detailsColumns();  // CustomerDetails

private:
    // The CustomerDetails row, added when missing.
    void SaveDetails() const;
    // No row: the defaults.
    void LoadDetails();

    friend class LedgerStore<CustomerLedgerTraits>;
    static const FiveLines<clsCustomer> kAddressLines, kDelivAddressLines, kUserDefinedLines;

    Context* m_context;
    std::shared_ptr<clsCustomerStore> m_store;
    QString m_storedCode;
    QString m_Email;
    QString m_Address1, m_Address2, m_Address3, m_Address4, m_Address5;
    QString m_DelivAddress1, m_DelivAddress2, m_DelivAddress3, m_DelivAddress4, m_DelivAddress5;
    QString m_UserDefined1, m_UserDefined2, m_UserDefined3, m_UserDefined4, m_UserDefined5;
};

// The caption of a customer as the user sees it.
QString customerCaption(const Context& context);

// Deletes the customer with its details, notes, flags and prices, in one transaction, when
// nothing refers to it: no reservation, group, transaction, contract, daily trip, commission,
// linked supplier or company default. Refuses (Refusal) a customer still referred to, naming
// what refers to it, and any customer of a linked accounting package, whose ledger keeps it.
void DeleteCustomer(Context& context, const QString& code);

}  // namespace rvh
