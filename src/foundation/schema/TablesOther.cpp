#include "schema/SchemaTables.h"

namespace rvh::schema {

// Tables kept by the maintenance, debit-order and point-of-sale screens;
// the rest of the program only reads them or checks them for rate codes.
std::vector<TableDef> otherTables()
{
    using enum ColumnType;
    return {
        {"Damages",
         {
             {"Number", Long, 0, true},
             {"Rate", Text, 50},
             // Recorded from a reservation on the booking chart.
             {"ResNum", Long},
             {"ItemCode", Text, 50},
             {"DamageDate", Date},
             {"Description", Memo},
             {"UserId", Long},
         },
         {"Number"},
         {{"Damages_ResNum", {"ResNum"}}}},

        {"MaintenanceCosts",
         {
             {"ID", Counter, 0, true},
             {"DamageID", Long},
             {"SubHireNum", Long},
             {"Amount", Money},
             {"TaxCode", Long},
         },
         {},
         {{"MaintenanceCosts_SubHire", {"SubHireNum"}}}},

        {"SupplierPayments",
         {
             {"ID", Counter, 0, true},
             {"SubhireNum", Long},
             {"Amount", Money},
         },
         {},
         {{"SupplierPayments_Subhire", {"SubhireNum"}}}},

        // Only checked for rate codes still in use.
        {"SubhireDeductions",
         {
             {"ID", Counter, 0, true},
             {"SubhireNum", Long},
             {"RateCode", Text, 50},
         },
         {},
         {}},

        {"Countries",
         {
             {"Country", Text, 100, true},
         },
         {"Country"},
         {}},

        {"PublicHolidays",
         {
             {"ID", Counter, 0, true},
             {"HolidayDate", Date},
             {"Description", Text, 255},
         },
         {},
         {}},

        {"DebitOrderSystems",
         {
             {"ID", Counter, 0, true},
             {"Description", Text, 255},
         },
         {},
         {}},

        {"POSParameter",
         {
             {"ID", Counter, 0, true},
         },
         {},
         {}},
    };
}

}  // namespace rvh::schema
