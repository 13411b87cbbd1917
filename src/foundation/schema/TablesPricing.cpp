/*
 * Defines the pricing tables: Rates, keyed by Code, is the list of chargeable items. The others
 * are tax types, seasons with per-item seasonal rows, specials with their schedules, and price
 * overrides per special, customer, customer category and vehicle category. Each override table has
 * a two-column key that pairs its owner with a rate code, so each owner holds at most one override
 * per rate.
 */
#include "schema/SchemaTables.h"

namespace rvh::schema {

// Seasons.Code is a Counter, while SeasonalPrices.Season is a Long. SeasonalPrices keys on Item
// then Season and also indexes Season alone, so a season's rows are reachable without the item.
// SpecialScheduleItems has no key and is reached only through its SpecialId index.
std::vector<TableDef> pricingTables()
{
    using enum ColumnType;
    // Besides its Code key, Rates has indexes on Description and Barcode, and it carries both
    // TaxCode and SuppTaxCode. The special, customer and category override tables store both
    // ExclUnitPrice and InclUnitPrice. CustomerVehCatPrices holds a Double DiscountPerc instead of
    // prices.
    return {
        {"Rates",
         {
             {"Code", Text, 50, true},
             {"Description", Text, 255},
             {"AllowTax", Boolean},
             {"BarItem", Boolean},
             {"ComponentItem", Boolean},
             {"LinkedMenuItem", Text, 50},
             {"MenuItem", Boolean},
             {"PastelCode", Text, 50},
             {"POSItem", Boolean},
             {"Rate", Money},
             {"UserDefined1", Text, 255},
             {"UserDefined2", Text, 255},
             {"UserDefined3", Text, 255},
             {"UserDefined4", Text, 255},
             {"UserDefined5", Text, 255},
             {"Barcode", Text, 50},
             {"ShopItem", Boolean},
             {"MultipleItem", Boolean},
             {"PhysicalQty", Integer},
             {"POSCategory", Text, 50},
             {"PayoutItem", Boolean},
             {"MunicipalItem", Boolean},
             {"DisplayOnInvoice", Boolean},
             {"ScaleItem", Boolean},
             {"DeductBeforeComm", Boolean},
             {"RefundableChargeItem", Boolean},
             {"Blocked", Boolean},
             {"AddBeforeComm", Boolean},
             {"WSItem", Boolean},
             {"GUID", Text, 38},
             {"DateCreated", DateTime},
             {"DateModified", DateTime},
             {"BBITem", Boolean},
             {"Density", Money},
             {"MeasurementType", Text, 50},
             {"ProductType", Text, 50},
             {"TaxCode", Long},
             {"SuppTaxCode", Long},
             {"XeroTrackingCategoryID", Long},
             {"XeroTrackingCategoryOptionID", Long},
         },
         {"Code"},
         {
             {"Rates_Description", {"Description"}},
             {"Rates_Barcode", {"Barcode"}},
         }},

        // Tax codes are chosen by the business (0 included), so the id is not auto-numbered.
        {"RavlonTaxTypes",
         {
             {"RavlonTaxRateID", Long, 0, true},
             {"TaxPercentage", Money},
             {"TaxDescription", Text, 255},
         },
         {"RavlonTaxRateID"},
         {}},

        {"Seasons",
         {
             {"Code", Counter, 0, true},
             {"Description", Text, 255},
             {"DateStart", Date},
             {"DateEnd", Date},
         },
         {},
         {{"Seasons_Dates", {"DateStart", "DateEnd"}}}},

        {"SeasonalPrices",
         {
             {"Item", Text, 50, true},
             {"Season", Long, 0, true},
             {"Category", Text, 50},
         },
         {"Item", "Season"},
         {
             {"SeasonalPrices_Season", {"Season"}},
             {"SeasonalPrices_Category", {"Category"}},
         }},

        {"Specials",
         {
             {"Id", Counter, 0, true},
             {"Description", Text, 255},
         },
         {},
         {}},

        {"SpecialScheduleItems",
         {
             {"Type", Integer},
             {"Detail", Integer},
             {"DateSpecified", Date},
             {"ScheduledStart", DateTime},
             {"ScheduledEnd", DateTime},
             {"SpecialId", Long},
         },
         {},
         {{"SpecialScheduleItems_Special", {"SpecialId"}}}},

        {"SpecialRatePrices",
         {
             {"SpecialId", Long, 0, true},
             {"RateCode", Text, 50, true},
             {"ExclUnitPrice", Money},
             {"InclUnitPrice", Money},
         },
         {"SpecialId", "RateCode"},
         {}},

        {"CustomerRatePrices",
         {
             {"CustomerCode", Text, 50, true},
             {"RateCode", Text, 50, true},
             {"ExclUnitPrice", Money},
             {"InclUnitPrice", Money},
         },
         {"CustomerCode", "RateCode"},
         {}},

        {"CustomerCategoryRatePrices",
         {
             {"CustomerCategory", Integer, 0, true},
             {"RateCode", Text, 50, true},
             {"ExclUnitPrice", Money},
             {"InclUnitPrice", Money},
         },
         {"CustomerCategory", "RateCode"},
         {}},

        // RateCode holds a category name: the discount is on that category's rental.
        {"CustomerVehCatPrices",
         {
             {"CustCode", Text, 50, true},
             {"RateCode", Text, 50, true},
             {"DiscountPerc", Double},
         },
         {"CustCode", "RateCode"},
         {}},
    };
}

}  // namespace rvh::schema
