/*
 * Checks conversion both ways between Windows colour integers, which hold red in the low byte, and
 * QColor. For example, 0x098AFF gives red 255, green 138, blue 9, and every sample value survives
 * the round trip.
 */
#include "Colours.h"

#include <gtest/gtest.h>

namespace rvh {
namespace {

TEST(Colours, WindowsValuesKeepRedInTheLowByte)
{
    EXPECT_EQ(toQColor(0x0000C0), QColor(192, 0, 0));
    EXPECT_EQ(toQColor(0x098AFF), QColor(255, 138, 9));
    EXPECT_EQ(toQColor(0xFF8080), QColor(128, 128, 255));
    EXPECT_EQ(toWindowsColour(QColor(255, 138, 9)), 0x098AFF);
    EXPECT_EQ(toWindowsColour(QColor::fromHsv(120, 255, 128)), 0x008000);
    for (int colour : {0x000000, 0xFFFFFF, 0xE0E0E0, 0xC000C0, 0x123456})
        EXPECT_EQ(toWindowsColour(toQColor(colour)), colour);
}

}  // namespace
}  // namespace rvh
