/*
 * Keeps one settings row of a parameter table as the public members of clsPastelParameter. The
 * static columns() map links each column name to its member for both Load and Save. The subclasses
 * differ only in the table name they pass, and PastelParameterFor picks one from the context's
 * accounting interface. clsEvoTransactionTypes holds a map from transaction type number to code,
 * read from and rewritten to PastelEvoTransactionTypes. Both Save methods check the
 * kThirdPartyInterface right first, then delete and re-insert the stored rows inside
 * runInTransaction.
 */
#include "accounting/PastelParameter.h"

#include "Context.h"
#include "DataAccess.h"
#include "Errors.h"
#include "Transaction.h"
#include "Users.h"

namespace rvh {

// The context is held by pointer, so it must outlive the object. The table name goes straight into
// the SQL text of Load and Save, so it must name a table.
clsPastelParameter::clsPastelParameter(Context& context, QString table) : m_context(&context), m_table(std::move(table))
{
}

std::span<const ColumnMap<clsPastelParameter>> clsPastelParameter::columns()
{
    using P = clsPastelParameter;
    // Load and Save reach the members only through this map, so a new setting needs both a member
    // and an entry here whose string matches the column name.
    static const ColumnMap<P> map[] = {
        {"CashOnHandAcc", &P::CashOnHandAcc},
        {"CashSalesAcc", &P::CashSalesAcc},
        {"DiscountAcc", &P::DiscountAcc},
        {"CommissionControlAcc", &P::CommissionControlAcc},
        {"CommissionIncomeAcc", &P::CommissionIncomeAcc},
        {"CommControlAcc", &P::CommControlAcc},
        {"CommIEAcc", &P::CommIEAcc},
        {"CustomerInterestAcc", &P::CustomerInterestAcc},
        {"IncomeReceivedInAdvanceAcc", &P::IncomeReceivedInAdvanceAcc},
        {"RefundableChargesAcc", &P::RefundableChargesAcc},
        {"SuppPaymentBankAcc", &P::SuppPaymentBankAcc},
        {"SupplierPaymentsBalanceSheetAccount", &P::SupplierPaymentsBalanceSheetAccount},
        {"POSPayControlAcc", &P::POSPayControlAcc},
        {"POSRecControlAcc", &P::POSRecControlAcc},
        {"POSNegRecBank", &P::POSNegRecBank},
        {"ETAccPayments", &P::ETAccPayments},
        {"ETAccReallocationPayments", &P::ETAccReallocationPayments},
        {"ETCBAccPayments", &P::ETCBAccPayments},
        {"ETCommissionTransfer", &P::ETCommissionTransfer},
        {"ETCustomerInterest", &P::ETCustomerInterest},
        {"ETMunicipalCharge", &P::ETMunicipalCharge},
        {"ETNegativeReceipts", &P::ETNegativeReceipts},
        {"ETRefundableCharges", &P::ETRefundableCharges},
        {"ETSplitIncome", &P::ETSplitIncome},
        {"ETSupplierPayments", &P::ETSupplierPayments},
        {"POSTranType", &P::POSTranType},
        {"BarCostCode", &P::BarCostCode},
        {"RestCostCode", &P::RestCostCode},
        {"POSCostCode", &P::POSCostCode},
        {"MultiStore", &P::MultiStore},
        {"TaxOnCommission", &P::TaxOnCommission},
        {"UpdateInvoiceOnDeparture", &P::UpdateInvoiceOnDeparture},
        {"UseCBAccPayments", &P::UseCBAccPayments},
        {"UseCBDepPayments", &P::UseCBDepPayments},
        {"UseItemUDFAsInvoiceAddress", &P::UseItemUDFAsInvoiceAddress},
        {"UsePastelTaxRefNo", &P::UsePastelTaxRefNo},
        {"SuppPayUseStandard", &P::SuppPayUseStandard},
        {"CustInvOrderNum", &P::CustInvOrderNum},
        {"CustInvOrderNumField", &P::CustInvOrderNumField},
        {"CInvOrderNumMode", &P::CInvOrderNumMode},
    };
    return map;
}

QString clsPastelParameter::Heading() const
{
    // The comparison is exact and case-sensitive, so any other table name, PastelParameter
    // included, gets the default heading.
    if (m_table == QLatin1String("PastelXeroParameter"))
        return QStringLiteral("Xero Accounting parameters :");
    if (m_table == QLatin1String("PastelEvoParameter"))
        return QStringLiteral("Evolution Accounting parameters :");
    return QStringLiteral("Pastel Accounting parameters :");
}

void clsPastelParameter::Load()
{
    // The context and table are copied out, then the whole object is replaced by a fresh one.
    // Every setting thus returns to its default, and nothing from an earlier Load survives when
    // the table is empty.
    Context& context = *m_context;
    const QString table = m_table;
    *this = clsPastelParameter(context, table);
    // Only the first row is read, even if the table holds more.
    Recordset rs = context.connection().OpenRecordset(QStringLiteral("SELECT TOP 1 * FROM ") + table);
    if (!rs.eof())
        loadColumns(*this, rs, columns());
}

void clsPastelParameter::Save()
{
    // The right is checked before any statement runs, so a refusal leaves the stored row as it
    // was.
    RequireRight(*m_context, kThirdPartyInterface, QStringLiteral("change the accounting settings"));
    Connection& c = m_context->connection();
    // The table holds one row and no key: the row is written afresh.
    runInTransaction(c, [&] {
        // Deleting first and then inserting this object's columns leaves exactly one row, whatever
        // the table held before.
        c.ExecuteSql(QStringLiteral("DELETE FROM ") + m_table);
        insertRow(c, m_table, *this, columns());
    });
}

// The result is returned by value as the base class; the subclasses add only the table name, so
// the copy keeps the chosen table. Any interface other than PastelEVO or Xero uses
// PastelParameter.
clsPastelParameter PastelParameterFor(Context& context)
{
    switch (context.gAccountingInterface) {
    case AccountingInterface::PastelEVO:
        return clsPastelParameterEvo(context);
    case AccountingInterface::Xero:
        return clsPastelParameterXero(context);
    default:
        return clsPastelParameterLegacy(context);
    }
}

void clsEvoTransactionTypes::Load()
{
    // The map is cleared first so types no longer stored do not linger. Rows come in ID order, so
    // a later row for the same type overwrites an earlier one.
    Codes.clear();
    Recordset rs = m_context->connection().OpenRecordset(
        QStringLiteral("SELECT ID, RavlonTT, EvoTTCode FROM PastelEvoTransactionTypes ORDER BY ID"));
    for (; !rs.eof(); rs.moveNext())
        Codes[rs.field(1).toInt()] = rs.field(2).toString().trimmed();
}

void clsEvoTransactionTypes::Save()
{
    RequireRight(*m_context, kThirdPartyInterface, QStringLiteral("change the accounting settings"));
    // All codes are checked before the transaction starts, and length is measured after trimming:
    // "  ABCDEFGHIJK " has 11 characters and is refused.
    for (const auto& [type, code] : Codes)
        if (code.trimmed().size() > 10)
            throw Refusal(QStringLiteral("A transaction type code cannot be longer than 10 characters."));
    Connection& c = m_context->connection();
    runInTransaction(c, [&] {
        c.ExecuteSql(QStringLiteral("DELETE FROM PastelEvoTransactionTypes"));
        for (const auto& [type, code] : Codes)
            if (!code.trimmed().isEmpty())
                c.ExecuteSql(QStringLiteral("INSERT INTO PastelEvoTransactionTypes(RavlonTT, EvoTTCode) VALUES (?, ?)"),
                             {type, code.trimmed()});
    });
}

QString clsEvoTransactionTypes::DefaultCode(int transactionType)
{
    // Types not listed here, such as 2 or 11, get an empty string.
    switch (transactionType) {
    case 0:
        return QStringLiteral("SAL");
    case 1:
        return QStringLiteral("ACP");
    case 5:
        return QStringLiteral("DAP");
    case 7:
        return QStringLiteral("PAO");
    case 8:
        return QStringLiteral("UNF");
    case 10:
        return QStringLiteral("NREC");
    case 12:
        return QStringLiteral("TT12");
    case 13:
        return QStringLiteral("TT13");
    case 14:
        return QStringLiteral("TT14");
    case 15:
        return QStringLiteral("TT15");
    default:
        return {};
    }
}

}  // namespace rvh
