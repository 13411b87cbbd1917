#pragma once

// The core keeps colours as Windows 0x00BBGGRR values (status colours,
// branch colours); windows paint with QColor.

#include <QColor>

namespace rvh {

QColor toQColor(int windowsColour);
int toWindowsColour(const QColor& colour);

}  // namespace rvh
