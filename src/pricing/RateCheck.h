#pragma once

// Charge lines of open reservations priced at another rate than the rate's price now.

#include "Money.h"

#include <QDate>
#include <QList>
#include <QString>
#include <vector>

namespace rvh {

class Context;

struct IncorrectRate {
    qint64 ReservationNum = 0;
    QString Code;   // the rate
    Money Rate;     // its price now
    Money AddRate;  // the price per unit the line was charged at
};

// Lines with a quantity of reservations neither cancelled nor invoiced whose price per
// unit, to four decimals, differs from their rate's price; by reservation.
std::vector<IncorrectRate> FindIncorrectRates(Context& context);

// Prices the incorrect lines of the reservations at their rate's price now, keeping each
// line's quantity and tax percentage, in one transaction. Returns the lines changed.
int UpdateIncorrectRates(Context& context, const QList<qint64>& reservations);

// The list as an HTML page titled "INCORRECT RATES REPORT"; every value is escaped.
QString IncorrectRatesReport(Context& context, const std::vector<IncorrectRate>& rates);

}  // namespace rvh
