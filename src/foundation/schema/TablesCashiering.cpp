/*
 * Defines the cashiering tables. Transaction headers and lines serve both the hire counter and the
 * point of sale. Logs record deleted lines, voided payments and reversals. Further tables spread
 * receipts over reservations, record paid additional costs, credit notes and unallocated funds,
 * and group transactions into cashier and supervisor shifts. Rows refer to one another through
 * plain Long or Text columns such as TransId, ShiftNumber and ResNum. Each such column is indexed
 * where it is the link, and none is declared as a relation in these definitions.
 */
#include "schema/SchemaTables.h"

namespace rvh::schema {

// Builds every cashiering table anew on each call. The third member of a table lists its key
// columns, and that order can differ from the column order. TransactionLinePreparations declares
// RateCode first but keys on TransactionLineId then RateCode, so it holds one preparation per line
// and rate. AdditionalCostsPaymentReceived is likewise keyed on ResNum and Rate.
// BookingReceiptMatch, CreditNoteHistory, CustomerUnallocatedFunds and TransactionDeleteLog have
// neither a key nor a Counter, so nothing declared here stops duplicate rows in them.
std::vector<TableDef> cashieringTables()
{
    using enum ColumnType;
    // Header amounts are split by tender: cash, card, cheque, voucher and bank transfer, with
    // ChangeAmount beside them. The header also carries BookingNum, ContractNum and GroupNum, each
    // with its own index. Quantities (Qty) are stored as Money like the amounts. TransactionShift
    // is keyed on the text ShiftNumber, which the header, the delete log and the deleted payments
    // repeat. TransactionLines, TransactionDeletedPayments and PaymentReversals point back to a
    // header through an indexed TransId.
    return {
        // Hire counter and point of sale share the header; columns in insert order.
        {"TransactionHeader",
         {
             {"Id", Counter, 0, true},
             {"ShiftNumber", Text, 50},
             {"Price1", Money},
             {"Price2", Money},
             {"TableNum", Long},
             {"Status", Boolean},
             {"PrintBill", Boolean},
             {"BookingNum", Long},
             {"PaymentType", Integer},
             {"TransactionType", Integer},
             {"DocumentNum", Text, 50},
             {"GroupNum", Long},
             {"CustCode", Text, 50},
             {"CreationTimeStamp", DateTime},
             {"SupervisorEdit", Boolean},
             {"SupervisorDelete", Boolean},
             {"SupervisorEditAmount", Boolean},
             {"SupervisorCashupStatus", Boolean},
             {"InvoiceNum", Text, 50},
             {"ContractNum", Long},
             {"SuppCode", Text, 50},
             {"OrderType", Long},
             {"AgentCode", Text, 50},
             {"HeaderCostCode", Text, 50},
             {"PaymentDate", DateTime},
             {"DeliveryNumber", Long},
             {"TakeAwayNum", Long},
             {"CashAmount", Money},
             {"CreditCardAmount", Money},
             {"ChequeAmount", Money},
             {"VoucherAmount", Money},
             {"BankTransferAmount", Money},
             {"ChangeAmount", Money},
             {"CreditCardType", Text, 50},
             {"CreditCardNumber", Text, 50},
             {"ChequeNumber", Text, 50},
             {"BankAccountNumber", Text, 50},
             {"BankType", Text, 50},
             {"ThirdPartyRecordMethod", Long},
         },
         {},
         {
             {"TransactionHeader_ShiftNumber", {"ShiftNumber"}},
             {"TransactionHeader_BookingNum", {"BookingNum"}},
             {"TransactionHeader_ContractNum", {"ContractNum"}},
             {"TransactionHeader_GroupNum", {"GroupNum"}},
             // Not unique: pay-outs on account carry an empty number.
             {"TransactionHeader_DocumentNum", {"DocumentNum"}},
         }},

        {"TransactionLines",
         {
             {"Id", Counter, 0, true},
             {"TransId", Long},
             {"Rate", Text, 50},
             {"Qty", Money},
             {"InclAmount", Money},
             {"LineCostCode", Text, 50},
             {"ParentItem", Long},
             {"ReprintKitchen", Boolean},
             {"Prepared", Text, 255},
         },
         {},
         {{"TransactionLines_TransId", {"TransId"}}}},

        // Preparations are updated and deleted by line and rate.
        {"TransactionLinePreparations",
         {
             {"RateCode", Text, 50, true},
             {"TransactionLineId", Long, 0, true},
             {"Qty", Money},
             {"Operator", Integer},
         },
         {"TransactionLineId", "RateCode"},
         {}},

        {"TransactionDeleteLog",
         {
             {"ShiftNum", Text, 50},
             {"TransId", Long},
             {"UserId", Long},
             {"Reason", Text, 255},
             {"TimeStamp", DateTime},
             {"ItemDeleted", Text, 50},
             {"Prepared", Text, 255},
             {"InclAmount", Money},
         },
         {},
         {{"TransactionDeleteLog_ShiftNum", {"ShiftNum"}}}},

        // A row here voids the payment; the header row stays.
        {"TransactionDeletedPayments",
         {
             {"Id", Counter, 0, true},
             {"TransId", Long},
             {"ShiftNum", Text, 50},
             {"UserId", Long},
             {"Amount", Money},
             {"CreationDate", DateTime},
             // Why the payment was voided, as typed on the void form.
             {"Reason", Text, 255},
         },
         {},
         {{"TransactionDeletedPayments_TransId", {"TransId"}}}},

        // A receipt's part on a reservation handed back by a payment reversal (type 9).
        {"PaymentReversals",
         {
             {"Id", Counter, 0, true},
             {"TransId", Long},
             {"ResNum", Long},
             {"ReversalId", Long},
             {"Reason", Text, 255},
         },
         {},
         {{"PaymentReversals_TransId", {"TransId"}}}},

        // One receipt may be spread over several reservations.
        {"BookingReceiptMatch",
         {
             {"ResNum", Long},
             {"TransactionId", Long},
             {"Amount", Money},
         },
         {},
         {{"BookingReceiptMatch_ResNum", {"ResNum"}}}},

        {"AdditionalCostsPaymentReceived",
         {
             {"ResNum", Long, 0, true},
             {"Rate", Text, 50, true},
             {"Amount", Money},
         },
         {"ResNum", "Rate"},
         {}},

        {"CreditNoteHistory",
         {
             {"Date", DateTime},
             {"Amount", Money},
             {"DocumentNum", Text, 50},
             {"ResNum", Long},
         },
         {},
         {}},

        {"CustomerUnallocatedFunds",
         {
             {"Number", Text, 50},
             {"TransactionId", Long},
             {"Amount", Money},
         },
         {},
         {}},

        {"TransactionShift",
         {
             {"ShiftNumber", Text, 50, true},
             {"UserID", Integer},
             {"Status", Boolean},
             {"ShiftStart", DateTime},
             {"ShiftEnd", DateTime},
             {"ShiftTotal", Money},
             {"CashUpStatus", Boolean},
             {"InvoiceNum", Text, 50},
             {"InvoiceNum1", Text, 50},
             {"Location", Integer},
             {"SupervisorShiftNumber", Text, 50},
         },
         {"ShiftNumber"},
         {
             // The open shift of a user is looked up on every money screen.
             {"TransactionShift_UserStatus", {"UserID", "Status"}},
             {"TransactionShift_SupervisorShiftNumber", {"SupervisorShiftNumber"}},
         }},

        {"TransactionSupervisorShift",
         {
             {"Number", Text, 50, true},
             {"UserId", Long},
             {"Status", Boolean},
         },
         {"Number"},
         {}},

        // A user has at most one supervisor.
        {"TransactionSupervisorChild",
         {
             {"SupervisorId", Long},
             {"UserId", Long, 0, true},
         },
         {"UserId"},
         {{"TransactionSupervisorChild_SupervisorId", {"SupervisorId"}}}},
    };
}

}  // namespace rvh::schema
