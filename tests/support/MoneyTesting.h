#pragma once

#include "Money.h"

#include <QLatin1String>
#include <QVariant>

namespace rvh {

// An amount written as the tests write it, "12.50"; the text must be a valid amount.
inline Money money(const char* text)
{
    return *Money::parse(QLatin1String(text));
}

// The same amount as a value to bind.
inline QVariant moneyValue(const char* text)
{
    return QVariant::fromValue(money(text));
}

}  // namespace rvh
