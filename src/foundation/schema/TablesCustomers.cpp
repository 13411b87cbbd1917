/*
 * Defines the customer tables. The master record is keyed by Number. Side tables are keyed by the
 * same customer code under other column names (CustCode, ClientCode, Number) and add status flags,
 * a payment reference, corporate marking, monthly billing, a tax reference and timestamped notes.
 */
#include "schema/SchemaTables.h"

namespace rvh::schema {

// CustomerDetails.ContractMonthStartDay is the only column here with a fifth member, the text "1".
// CustomerMaster keeps postal and delivery addresses as two sets of five Text columns.
std::vector<TableDef> customerTables()
{
    using enum ColumnType;
    // CustomerNotes indexes ClientCode together with NoteDate, so the index orders a customer's
    // notes by date. CustomerDetails indexes PaymentReferenceNumber so customers can be found by
    // reference.
    return {
        {"CustomerMaster",
         {
             {"Number", Text, 50, true},  {"Description", Text, 255},  {"Address1", Text, 255},
             {"Address2", Text, 255},     {"Address3", Text, 255},     {"Address4", Text, 255},
             {"Address5", Text, 255},     {"Category", Integer},       {"CellPhone", Text, 50},
             {"DAddress1", Text, 255},    {"DAddress2", Text, 255},    {"DAddress3", Text, 255},
             {"DAddress4", Text, 255},    {"DAddress5", Text, 255},    {"Email", Text, 255},
             {"ExemptRef", Text, 50},     {"Fax", Text, 50},           {"Telephone", Text, 50},
             {"UserDefined1", Text, 255}, {"UserDefined2", Text, 255}, {"UserDefined3", Text, 255},
             {"UserDefined4", Text, 255}, {"UserDefined5", Text, 255},
         },
         {"Number"},
         {}},

        {"CustomerDetails",
         {
             {"CustCode", Text, 50, true},
             {"IsInActive", Boolean},
             {"AccessSuspended", Boolean},
             {"PaymentReferenceNumber", Text, 50},
             {"ContractMonthStartDay", Integer, 0, false, "1"},
         },
         {"CustCode"},
         {{"CustomerDetails_PaymentRef", {"PaymentReferenceNumber"}}}},

        {"CorporateCustomer",
         {
             {"ClientCode", Text, 50, true},
         },
         {"ClientCode"},
         {}},

        // A row marks a customer billed monthly; BillingDay is the day periods turn over (empty: month end).
        {"CustomerMonthlyBillingDetails",
         {
             {"Number", Text, 50, true},
             {"BillingDay", Integer},
         },
         {"Number"},
         {}},

        {"CustomerTaxRef",
         {
             {"Number", Text, 50, true},
             {"RefNum", Text, 50},
         },
         {"Number"},
         {}},

        {"CustomerNotes",
         {
             {"ID", Counter, 0, true},
             {"ClientCode", Text, 50},
             {"UserID", Long},
             {"CustomerNote", Memo},
             {"NoteDate", DateTime},
         },
         {},
         {{"CustomerNotes_Client", {"ClientCode", "NoteDate"}}}},
    };
}

}  // namespace rvh::schema
