/*
 * Defines the contract tables: the contract header and its items, three cost-line tables,
 * checklists, contract and reservation deposits with interest, deposit parameters for three ledger
 * variants, and fixed supplier payments. Two anonymous-namespace helpers produce the shared column
 * lists. contractTables() combines them with the inline definitions. Child tables link to a
 * contract through ContractNum, ContractID or ContractId, depending on the table. Each link column
 * has an index or is part of the key.
 */
#include "schema/SchemaTables.h"

namespace rvh::schema {

namespace {

using enum ColumnType;

// Contract cost lines share one layout across their three tables.
std::vector<ColumnDef> contractCostColumns(bool withEscalation)
{
    // The ten base columns every cost-line table has. Id is a Counter with the same flag as the
    // other auto-numbered ids.
    std::vector<ColumnDef> columns{
        {"Id", Counter, 0, true}, {"ContractNum", Long}, {"Type", Integer},      {"Rate", Text, 50},
        {"Qty", Money},           {"Amount", Money},     {"Remarks", Text, 255}, {"OldTaxSystem", Boolean},
        {"TaxPerc", Money},       {"TaxCode", Long},
    };
    // Only ContractAdditionalCosts passes true, so it alone ends with EscPercentage and EscMonth.
    // That gives it twelve columns, against ten for the subhire and forfeit cost tables.
    if (withEscalation) {
        columns.push_back({"EscPercentage", Double});
        columns.push_back({"EscMonth", Integer});
    }
    // Returned by value and rebuilt on each call, so a false call never carries escalation columns
    // from an earlier true call.
    return columns;
}

// Evolution and Xero installations keep the same deposit settings in twin tables.
std::vector<ColumnDef> depositParameterColumns()
{
    // Eleven columns shared by DepositParameter, DepositParameterEvo and DepositParameterXero. The
    // four ET fields are width-10 text like the accounting entry types, and DepositDefaultPerc is
    // the only Double.
    return {
        {"ControlAcc", Text, 50},
        {"ForfeitAcc", Text, 50},
        {"InterestAcc", Text, 50},
        {"ForfeitItem", Text, 50},
        {"DepositDefaultPerc", Double},
        {"DueAcc", Text, 50},
        // entry types stay text: Evolution uses codes, Pastel numbers
        {"ETRaised", Text, 10},
        {"ETApplied", Text, 10},
        {"ETRefund", Text, 10},
        {"ETInterest", Text, 10},
        {"BankAccount", Text, 50},
    };
}

}  // namespace

// Contracts is keyed on a Long Id rather than a Counter, so unlike the cost-line, checklist and
// deposit ids its number is not auto-numbered. Cost, checklist and deposit tables carry no key
// list and rely on their indexes.
std::vector<TableDef> contractTables()
{
    // ContractDeposits' index on ContractId has a third member set to true, and it is the only
    // index in this file that has one. Deposits keys on ResNum instead, giving one row per
    // reservation. FixedSupplierPayments keys on the Long HPNumber.
    return {
        {"Contracts",
         {
             {"Id", Long, 0, true},
             {"CustomerCode", Text, 50},
             {"DateStart", Date},
             {"DateEnd", Date},
             {"ReservationsMade", Boolean},
             {"Cancelled", Boolean},
             {"PaymentDay", Integer},
             {"Completed", Boolean},
             {"ContractMonths", Integer},
             {"ContractType", Integer},
             {"LastAppliedCommissionPerc", Money},
             {"OrderNum", Text, 50},
             {"TaxPerc", Money},
             {"OldTaxSystem", Boolean},
             {"TaxCode", Long},
             {"SuppTaxCode", Long},
             {"SuppTaxPerc", Money},
         },
         {"Id"},
         {}},

        // An item appears once per contract.
        {"ContractItems",
         {
             {"ContractID", Long, 0, true},
             {"ItemCode", Text, 50, true},
             {"InitialAmount", Money},
             {"EscPerc", Money},
             {"EscMonth", Integer},
             {"SubhireInitialAmount", Money},
             {"SubhireEscPerc", Money},
             {"SubhireEscMonth", Integer},
             {"MarketRelatedAmount", Money},
             {"StandardAmount", Money},
             {"Floorspace", Money},
         },
         {"ContractID", "ItemCode"},
         {}},

        {"ContractAdditionalCosts",
         contractCostColumns(true),
         {},
         {{"ContractAdditionalCosts_Contract", {"ContractNum"}}}},

        {"ContractSubhireFixedAddCosts",
         contractCostColumns(false),
         {},
         {{"ContractSubhireFixedAddCosts_Contract", {"ContractNum"}}}},

        {"ContractDepositForfeitAddCosts",
         contractCostColumns(false),
         {},
         {{"ContractDepositForfeitAddCosts_Contract", {"ContractNum"}}}},

        // Checklist groups a contract must tick at least once when Required.
        {"ContractCheckListSetup",
         {
             {"ID", Counter, 0, true},
             {"CheckListGroup", Text, 50},
             {"Description", Text, 255},
             {"Required", Boolean},
         },
         {},
         {}},

        {"ContractCheckList",
         {
             {"ID", Counter, 0, true},
             {"ContractID", Long},
             {"CheckListSetupID", Long},
             {"Remarks", Text, 255},
         },
         {},
         {{"ContractCheckList_Contract", {"ContractID"}}}},

        {"ContractDeposits",
         {
             {"Id", Counter, 0, true},
             {"ContractId", Long},
             {"Amount", Money},
             {"Raised", Boolean},
             {"Applied", Boolean},
             {"Refunded", Boolean},
             {"ForfeitAmount", Money},
             {"ForfeitPerc", Money},
             {"DateRaised", Date},
             {"DateCompleted", Date},
             {"InvNum", Text, 50},
             {"AmountPaid", Money},
             {"DateDue", Date},
             {"TakeOnAmount", Money},
         },
         {},
         {{"ContractDeposits_Contract", {"ContractId"}, true}}},

        {"Deposits",
         {
             {"ResNum", Long, 0, true},
             {"Amount", Money},
             {"Raised", Boolean},
             {"Applied", Boolean},
             {"Refunded", Boolean},
             {"ForfeitAmount", Money},
             {"ForfeitPerc", Money},
             {"DateRaised", Date},
             {"DateCompleted", Date},
             {"InvNum", Text, 50},
             {"AmountPaid", Money},
             {"DateDue", Date},
         },
         {"ResNum"},
         {}},

        {"DepositInterestRates",
         {
             {"Id", Counter, 0, true},
             {"Percentage", Money},
             {"StartDate", Date},
             {"EndDate", Date},
         },
         {},
         {}},

        {"ContractDepositInterest",
         {
             {"Id", Counter, 0, true},
             {"ContractDepositId", Long},
             {"CalculatedTimestamp", DateTime},
             {"Amount", Money},
             {"DateStart", Date},
             {"DateEnd", Date},
             {"UserId", Long},
         },
         {},
         {{"ContractDepositInterest_Deposit", {"ContractDepositId"}}}},

        {"DepositParameter", depositParameterColumns(), {}, {}},
        {"DepositParameterEvo", depositParameterColumns(), {}, {}},
        {"DepositParameterXero", depositParameterColumns(), {}, {}},

        {"FixedSupplierPayments",
         {
             {"HPNumber", Long, 0, true},
             {"SupplierID", Text, 50},
             {"ItemCode", Text, 50},
             {"RatePerMonth", Money},
             {"DateStart", Date},
             {"DateEnd", Date},
             {"Completed", Boolean},
             {"Cancelled", Boolean},
             {"InvNumber", Text, 50},
         },
         {"HPNumber"},
         {}},
    };
}

}  // namespace rvh::schema
