/*
 * Defines the trip tables: daily trips and their added costs, a history of trip renumbering and
 * vehicle changes, an error log, and linked waypoints. The remaining tables hold addresses,
 * fetched orders, account details and users for the tracking service. Trips link to one another
 * and to bookings through text numbers, not counters.
 */
#include "schema/SchemaTables.h"

namespace rvh::schema {

// DailyTrips has no key, so it is reached through three indexes: BookingNum, BookingContainer and
// GroupNum. TripsAdditionalCosts links to a trip through an indexed text TripNum. LinkedWaypoints,
// TripsHistory, ErrorLog, TomTomTemp and TomTomDetails have neither a key nor an index.
std::vector<TableDef> tripTables()
{
    using enum ColumnType;
    // Only TomTomAddresses and TomTomUsers have keys, on AdrsID and UserID. That UserID is a Long,
    // not a Counter, so it is not auto-numbered. DailyTrips stores odometer readings KMOut and
    // KMIn as Long, and ErrorLog.FTP is a one-character text column.
    return {
        // No key: both legs of a round trip share BookingNum.
        {"DailyTrips",
         {
             {"BookingContainer", Long},
             {"BookingNum", Text, 50},
             {"Vehicle", Text, 50},
             {"Driver", Text, 255},
             // times are kept as text, as the trip screens write them
             {"TimeOut", Text, 20},
             {"TimeIn", Text, 20},
             {"PickUp", Text, 255},
             {"DropOff", Text, 255},
             {"RatePerTrip", Money},
             {"Passengers", Integer},
             {"KMOut", Long},
             {"KMIn", Long},
             {"Client", Text, 50},
             {"CDescription", Text, 255},
             {"GroupNum", Long},
             {"RoundTrip", Boolean},
             {"Status", Text, 50},
             {"Billable", Boolean},
             {"TomTomPickupAdrs", Text, 50},
             {"TomTomDestAdrs", Text, 50},
             {"Confirmed", Boolean},
             {"Cancelled", Boolean},
             {"Moved", Boolean},
             {"Invoiced", Boolean},
             {"InvoiceNum", Text, 50},
         },
         {},
         {
             {"DailyTrips_BookingNum", {"BookingNum"}},
             {"DailyTrips_Container", {"BookingContainer"}},
             {"DailyTrips_GroupNum", {"GroupNum"}},
         }},

        {"TripsAdditionalCosts",
         {
             {"TripNum", Text, 50},
             {"RateCode", Text, 50},
             {"Qty", Money},
             {"RateCost", Money},
             {"Remarks", Text, 255},
             {"Type", Integer},
         },
         {},
         {{"TripsAdditionalCosts_TripNum", {"TripNum"}}}},

        {"TripsHistory",
         {
             {"UserID", Long},
             {"OldTripNum", Text, 50},
             {"NewTripNum", Text, 50},
             {"Reason", Text, 255},
             {"CreationTimeStamp", DateTime},
             {"OldVehicle", Text, 50},
             {"NewVehicle", Text, 50},
         },
         {},
         {}},

        {"ErrorLog",
         {
             {"ErrorDate", DateTime},
             {"ErrorNumber", Long},
             {"ReferenceNumber", Text, 50},
             {"ReferenceType", Text, 255},
             {"Description", Text, 255},
             {"InternalError", Text, 255},
             {"ErrorDescription", Memo},
             {"FTP", Text, 1},
         },
         {},
         {}},

        {"LinkedWaypoints",
         {
             {"LinkedOrder", Text, 50},
             {"TripNum", Text, 50},
             {"Position", Integer},
         },
         {},
         {}},

        {"TomTomAddresses",
         {
             {"AdrsID", Text, 50, true},
             {"AdrsName", Text, 255},
             {"AdrsGroup", Text, 255},
         },
         {"AdrsID"},
         {}},

        // Orders read back from the tracking service for review.
        {"TomTomTemp",
         {
             {"OrderNum", Text, 50},
             {"Vehicle", Text, 50},
             {"Driver", Text, 255},
             {"Status", Text, 50},
             {"Odometer", Long},
             {"OrderTime", DateTime},
             {"Pax", Integer},
             {"Billable", Boolean},
         },
         {},
         {}},

        {"TomTomDetails",
         {
             {"Account", Text, 50},
             {"APIKey", Text, 255},
             {"AlertKM", Double},
             {"AlertKMTotal", Double},
             {"UsePaxMsg", Boolean},
         },
         {},
         {}},

        {"TomTomUsers",
         {
             {"UserID", Long, 0, true},
             {"UserName", Text, 50},
             {"Password", Text, 50},
         },
         {"UserID"},
         {}},
    };
}

}  // namespace rvh::schema
