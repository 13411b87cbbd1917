#pragma once

// Records keep their five-line fields (Address1 to Address5 and the like) as
// separate members, one per column; callers reach them by an index 0-4.

#include "Errors.h"

#include <QString>
#include <array>
#include <cstddef>

namespace rvh {

template <class T>
using FiveLines = std::array<QString T::*, 5>;

// The member for the index; throws Error outside 0-4.
template <class T>
QString T::*numberedLine(const FiveLines<T>& lines, int index)
{
    if (index < 0 || index > 4)
        throw Error(QStringLiteral("Line %1 does not exist: the lines are numbered 0 to 4.").arg(index));
    return lines[static_cast<std::size_t>(index)];
}

}  // namespace rvh
