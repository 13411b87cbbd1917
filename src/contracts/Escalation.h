#pragma once

// How a contract's amounts grow: once a year, in the escalation month, by a percentage,
// each step rounded to cents before the next.

#include "Money.h"

#include <QDate>

namespace rvh {

// The amount raised by the percentage once, rounded to two decimals with an exact half
// going away from zero (1.005 -> 1.01), as a printed amount reads.
Money escalateOnce(Money amount, Money percentage);

// How many escalations have fallen due for a period starting on periodStart: one on the
// first of the escalation month each year, the first in the contract's start year when the
// contract starts in or before that month (so a contract starting in the escalation month
// is escalated from its first period), else in the next year. None without a month 1-12.
int escalationSteps(const QDate& contractStart, int escalationMonth, const QDate& periodStart);

// The initial amount after the escalations due for a period starting on periodStart.
Money escalatedAmount(Money initial, Money percentage, const QDate& contractStart, int escalationMonth,
                      const QDate& periodStart);

// The part of a period's amount for the days billed of a regular period's days, to two
// decimals (halves away from zero); the whole amount when the period is not short.
Money proRated(Money amount, int days, int regularDays);

}  // namespace rvh
