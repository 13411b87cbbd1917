/*
 * Builds what a reservation's documents charge from the reservation: the hire line from its own
 * price columns, then one line per additional cost in list order. The totals are summed over all
 * lines, the hire line included.
 */
#include "ReservationCharges.h"

#include "Reservation.h"
#include "ReservationAddCosts.h"

namespace rvh {

ReservationCharges ChargesOf(clsReservation& r)
{
    ReservationCharges charges;
    ChargeLine hire;
    hire.Code = r.RateCode;
    // For item V12 described as Van the text is "Rental of V12 (Van)"; without a description it
    // ends after the code.
    hire.Description = QStringLiteral("Rental of %1").arg(r.ItemCode);
    if (!r.Item().Description.isEmpty())
        hire.Description += QStringLiteral(" (") + r.Item().Description + QLatin1Char(')');
    hire.Qty = r.DurationCharged;
    hire.Excl = r.ExclItemPrice();
    hire.Tax = r.ItemPriceTax();
    hire.Incl = r.ItemPrice;
    charges.Lines.push_back(hire);

    const collReservationAddCosts& costs = r.AddCosts();
    for (int i = 0; i < costs.Count(); ++i) {
        const clsAddCost& cost = costs.Item(i);
        ChargeLine line;
        line.Code = cost.RateCode();
        // A remark line with remarks shows the remarks alone; any other line shows its
        // description, or its code when that is empty, followed by " - " and the remarks if there
        // are any.
        line.Description = cost.Description().isEmpty() ? cost.RateCode() : cost.Description();
        if (cost.IsRemarkLine() && !cost.Remarks.isEmpty())
            line.Description = cost.Remarks;
        else if (!cost.Remarks.isEmpty())
            line.Description += QStringLiteral(" - ") + cost.Remarks;
        line.RemarkOnly = cost.IsRemarkLine();
        line.Qty = cost.Qty();
        line.Excl = cost.Excl();
        line.Tax = cost.Tax();
        line.Incl = cost.Amount();
        charges.Lines.push_back(line);
    }
    for (const ChargeLine& line : charges.Lines) {
        charges.TotalExcl += line.Excl;
        charges.TotalTax += line.Tax;
        charges.TotalIncl += line.Incl;
    }
    return charges;
}

}  // namespace rvh
