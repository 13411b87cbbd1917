/*
 * Converts between Windows 0x00BBGGRR integers and QColor by moving the low byte to red and the
 * third byte to blue. For example, 0x0000FF gives red (255, 0, 0), and pure blue gives back
 * 0xFF0000. The top byte is ignored on the way in and is zero on the way out.
 */
#include "Colours.h"

namespace rvh {

QColor toQColor(int windowsColour)
{
    return QColor(windowsColour & 0xFF, (windowsColour >> 8) & 0xFF, (windowsColour >> 16) & 0xFF);
}

int toWindowsColour(const QColor& colour)
{
    const QColor rgb = colour.toRgb();
    return rgb.red() | (rgb.green() << 8) | (rgb.blue() << 16);
}

}  // namespace rvh
