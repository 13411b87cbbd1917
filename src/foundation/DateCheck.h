#pragma once

#include "Errors.h"

#include <QDate>
#include <QString>

namespace rvh {

// The date typed in the date check window (month 1-12). Throws Refusal.
QDate dateFromParts(const QString& day, int month, const QString& year);

}  // namespace rvh
