#pragma once

// The lists the fleet editors choose from.

#include <QString>
#include <vector>

namespace rvh {

class Context;

struct FleetChoice {
    QString code;
    QString description;
};

// Rate codes for the insurance, contract fee and distance charges (Rates).
std::vector<FleetChoice> RateChoices(Context& context);
std::vector<FleetChoice> CategoryChoices(Context& context);
// Seasons by start date; the code is the season's number.
std::vector<FleetChoice> SeasonChoices(Context& context);
std::vector<FleetChoice> SupplierChoices(Context& context);
// Users by name; the code is the user's number.
std::vector<FleetChoice> UserChoices(Context& context);
// Countries (description empty).
std::vector<FleetChoice> CountryChoices(Context& context);

}  // namespace rvh
