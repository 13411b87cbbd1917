#pragma once

// The accounts, entry types and switches the accounting package is worked with:
// one row of PastelParameter (Pastel Partner), PastelEvoParameter (Evolution) or
// PastelXeroParameter (Xero); and the Evolution codes of the transaction types.

#include "RecordMapping.h"

#include <QString>
#include <map>
#include <span>

namespace rvh {

class Context;

class clsPastelParameter {
public:
    clsPastelParameter(Context& context, QString table);
    virtual ~clsPastelParameter() = default;

    const QString& TableName() const { return m_table; }
    // The heading of the set's settings window.
    QString Heading() const;
    // Reads the row; an empty table leaves every setting empty or off.
    void Load();
    // Stores the row (the only one). Refuses (Refusal) without the Third Party Interface right.
    void Save();

    static std::span<const ColumnMap<clsPastelParameter>> columns();

    // General-ledger accounts ("0000/000")
    QString CashOnHandAcc;
    QString CashSalesAcc;
    QString DiscountAcc;
    QString CommissionControlAcc;
    QString CommissionIncomeAcc;
    QString CommControlAcc;
    QString CommIEAcc;
    QString CustomerInterestAcc;
    QString IncomeReceivedInAdvanceAcc;
    QString RefundableChargesAcc;
    QString SuppPaymentBankAcc;
    QString SupplierPaymentsBalanceSheetAccount;
    QString POSPayControlAcc;
    QString POSRecControlAcc;
    QString POSNegRecBank;
    // Batch entry types
    QString ETAccPayments;
    QString ETAccReallocationPayments;
    QString ETCBAccPayments;
    QString ETCommissionTransfer;
    QString ETCustomerInterest;
    QString ETMunicipalCharge;
    QString ETNegativeReceipts;
    QString ETRefundableCharges;
    QString ETSplitIncome;
    QString ETSupplierPayments;
    QString POSTranType;
    // Cost codes
    QString BarCostCode;
    QString RestCostCode;
    QString POSCostCode;
    // Switches
    bool MultiStore = false;
    bool TaxOnCommission = false;
    bool UpdateInvoiceOnDeparture = false;
    bool UseCBAccPayments = false;
    bool UseCBDepPayments = false;
    bool UseItemUDFAsInvoiceAddress = false;
    bool UsePastelTaxRefNo = false;
    bool SuppPayUseStandard = false;
    // Customer order number
    bool CustInvOrderNum = false;
    QString CustInvOrderNumField;
    int CInvOrderNumMode = 0;

private:
    Context* m_context;
    QString m_table;
};

class clsPastelParameterLegacy : public clsPastelParameter {
public:
    explicit clsPastelParameterLegacy(Context& context) : clsPastelParameter(context, QStringLiteral("PastelParameter"))
    {
    }
};

class clsPastelParameterEvo : public clsPastelParameter {
public:
    explicit clsPastelParameterEvo(Context& context) : clsPastelParameter(context, QStringLiteral("PastelEvoParameter"))
    {
    }
};

class clsPastelParameterXero : public clsPastelParameter {
public:
    explicit clsPastelParameterXero(Context& context)
        : clsPastelParameter(context, QStringLiteral("PastelXeroParameter"))
    {
    }
};

// The set of the workstation's accounting interface (Evolution, Xero, else Pastel Partner).
clsPastelParameter PastelParameterFor(Context& context);

// The Evolution transaction type code of each of the system's transaction types.
class clsEvoTransactionTypes {
public:
    explicit clsEvoTransactionTypes(Context& context) : m_context(&context) {}

    // Replaces the codes with the stored ones.
    void Load();
    // Replaces the stored codes with these, in one transaction; empty codes are not
    // stored. Refuses (Refusal) without the Third Party Interface right, or a code
    // longer than 10 characters.
    void Save();
    bool IsEmpty() const { return Codes.empty(); }

    // The code offered for a type while none is stored; empty for types without one.
    static QString DefaultCode(int transactionType);

    // By transaction type.
    std::map<int, QString> Codes;

private:
    Context* m_context;
};

}  // namespace rvh
