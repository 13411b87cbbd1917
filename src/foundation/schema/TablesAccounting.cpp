/*
 * Builds the schema entries for accounting: three ledger parameter tables with identical columns,
 * two lookup tables for transaction and payment types, three invoice history tables, and three
 * logs of unupdated documents. Two helpers in an anonymous namespace return the column lists that
 * repeat. Changing a helper therefore changes every table built from it. accountingTables() is the
 * only function visible outside the file.
 */
#include "schema/SchemaTables.h"

namespace rvh::schema {

namespace {

using enum ColumnType;

// The Partner, Evolution and Xero parameter sets carry the same settings.
std::vector<ColumnDef> accountingParameterColumns()
{
    // Each call returns a new vector, so the three parameter tables each get their own copy of the
    // same 40 columns: 15 account codes, 11 width-10 entry-type fields, 3 cost codes, 9 flags, and
    // an order-number field with its integer mode. No column is flagged as a key.
    return {
        // general-ledger accounts
        {"CashOnHandAcc", Text, 50},
        {"CashSalesAcc", Text, 50},
        {"DiscountAcc", Text, 50},
        {"CommissionControlAcc", Text, 50},
        {"CommissionIncomeAcc", Text, 50},
        {"CommControlAcc", Text, 50},
        {"CommIEAcc", Text, 50},
        {"CustomerInterestAcc", Text, 50},
        {"IncomeReceivedInAdvanceAcc", Text, 50},
        {"RefundableChargesAcc", Text, 50},
        {"SuppPaymentBankAcc", Text, 50},
        {"SupplierPaymentsBalanceSheetAccount", Text, 50},
        {"POSPayControlAcc", Text, 50},
        {"POSRecControlAcc", Text, 50},
        {"POSNegRecBank", Text, 50},
        // batch entry types stay text: Evolution uses codes, Pastel numbers
        {"ETAccPayments", Text, 10},
        {"ETAccReallocationPayments", Text, 10},
        {"ETCBAccPayments", Text, 10},
        {"ETCommissionTransfer", Text, 10},
        {"ETCustomerInterest", Text, 10},
        {"ETMunicipalCharge", Text, 10},
        {"ETNegativeReceipts", Text, 10},
        {"ETRefundableCharges", Text, 10},
        {"ETSplitIncome", Text, 10},
        {"ETSupplierPayments", Text, 10},
        {"POSTranType", Text, 10},
        {"BarCostCode", Text, 50},
        {"RestCostCode", Text, 50},
        {"POSCostCode", Text, 50},
        {"MultiStore", Boolean},
        {"TaxOnCommission", Boolean},
        {"UpdateInvoiceOnDeparture", Boolean},
        {"UseCBAccPayments", Boolean},
        {"UseCBDepPayments", Boolean},
        {"UseItemUDFAsInvoiceAddress", Boolean},
        {"UsePastelTaxRefNo", Boolean},
        {"SuppPayUseStandard", Boolean},
        {"CustInvOrderNum", Boolean},
        {"CustInvOrderNumField", Text, 50},
        {"CInvOrderNumMode", Integer},
    };
}

// The first column takes its name from sourceColumn and is typed Long; invoice, user and time
// follow. For example, "GroupNum" gives GroupNum, InvoiceNum, UserId, TimestampUnupdated. Every
// caller passes a string literal, so the name stays valid however ColumnDef stores it.
std::vector<ColumnDef> unupdateLogColumns(const char* sourceColumn)
{
    return {
        {sourceColumn, Long},
        {"InvoiceNum", Text, 50},
        {"UserId", Long},
        {"TimestampUnupdated", DateTime},
    };
}

}  // namespace

// Returns the accounting tables in a fixed order, with every table here given an empty key list.
// Only History and SupplierHistory get an index, each on Inv_Id. CommissionHistory, whose number
// column is InvNum, has no index.
std::vector<TableDef> accountingTables()
{
    return {
        {"PastelParameter", accountingParameterColumns(), {}, {}},
        {"PastelEvoParameter", accountingParameterColumns(), {}, {}},
        {"PastelXeroParameter", accountingParameterColumns(), {}, {}},

        {"PastelEvoTransactionTypes",
         {
             {"ID", Counter, 0, true},
             {"RavlonTT", Integer},
             {"EvoTTCode", Text, 10},
         },
         {},
         {}},

        {"PastelPaymentTypes",
         {
             {"ID", Counter, 0, true},
             {"PaymentType", Integer},
             {"Description", Text, 255},
         },
         {},
         {}},

        {"History",
         {
             {"Inv_Id", Text, 50},
             {"Inv_Date", Date},
             {"Region", Text, 50},
             {"Client_Code", Text, 50},
             {"Tax_Total", Money},
             {"Inv_Total", Money},
         },
         {},
         {{"History_InvId", {"Inv_Id"}}}},

        {"SupplierHistory",
         {
             {"Inv_Id", Text, 50},
             {"Inv_Date", Date},
             {"Region", Text, 50},
             {"Client_Code", Text, 50},
             {"Tax_Total", Money},
             {"Inv_Total", Money},
             {"DocType", Integer},
         },
         {},
         {{"SupplierHistory_InvId", {"Inv_Id"}}}},

        {"CommissionHistory",
         {
             {"InvNum", Text, 50},
             {"InvDate", Date},
             {"Region", Text, 50},
             {"TrustSuppCode", Text, 50},
             {"BussCustCode", Text, 50},
             {"TaxTotal", Money},
             {"InvTotal", Money},
             {"DocType", Integer},
         },
         {},
         {}},

        {"UnupdateReservationLog", unupdateLogColumns("ReservationNum"), {}, {}},
        {"UnupdateGroupLog", unupdateLogColumns("GroupNum"), {}, {}},
        {"UnupdateSubhireLog", unupdateLogColumns("SubhireNum"), {}, {}},
    };
}

}  // namespace rvh::schema
