/*
 * Tests how cash-drawer codes are parsed and how clsUser::Kick sends them. drawerBytes turns the
 * user's SendChars text into bytes. Kick picks no port, the parallel port or the serial port from
 * the user's settings. RecordingPort stands in for the hardware and records the last call.
 */
#include "CashDrawer.h"
#include "Context.h"
#include "QtPrinters.h"
#include "Users.h"

#include <gtest/gtest.h>

namespace rvh {
namespace {

// Records the last send: the bytes, which kind of port was used and, for serial, the settings
// passed.
class RecordingPort : public CashDrawerPort {
public:
    void sendSerial(const SerialSettings& settings, const QByteArray& bytes) override
    {
        serial = settings;
        sent = bytes;
        kind = QStringLiteral("serial");
    }
    void sendParallel(const QByteArray& bytes) override
    {
        sent = bytes;
        kind = QStringLiteral("parallel");
    }
    SerialSettings serial;
    QByteArray sent;
    QString kind;
};

TEST(CashDrawer, CodesAreReadFromTheUsersSendChars)
{
    // Each decimal number from 0 to 255 becomes one byte, so 27 becomes 0x1b. Commas and
    // semicolons both separate numbers, and spaces are ignored.
    EXPECT_EQ(drawerBytes(QStringLiteral("27,112,0,25,250")), QByteArray("\x1b\x70\x00\x19\xfa", 5));
    EXPECT_EQ(drawerBytes(QStringLiteral(" 7 ; 7 ")), QByteArray("\x07\x07"));
    // Empty text, a number above 255, a non-number and a negative value each throw.
    for (const char* bad : {"", "27,256", "27,x", "-1"})
        EXPECT_THROW(drawerBytes(QString::fromLatin1(bad)), Error) << bad;
}

TEST(CashDrawer, KickUsesTheUsersPortOnlyWhenTheyHaveADrawer)
{
    Context context;
    clsUser user(context);
    user.SendChars = QStringLiteral("27,112");
    RecordingPort port;
    // Without CDrawer set, Kick sends nothing.
    user.Kick(port);
    EXPECT_TRUE(port.kind.isEmpty());

    user.CDrawer = true;
    user.Kick(port);
    // With a drawer but without Serial set, the bytes go to the parallel port.
    EXPECT_EQ(port.kind, QStringLiteral("parallel"));

    user.Serial = true;
    user.PortNumber = 3;
    user.BaudRate = 19200;
    user.DataBits = 7;
    user.StopBits = 2;
    user.Parity = QStringLiteral("E");
    // With Serial set, the user's port, speed and parity go with the bytes, which come from
    // SendChars "27,112".
    user.Kick(port);
    EXPECT_EQ(port.kind, QStringLiteral("serial"));
    EXPECT_EQ(port.serial.portNumber, 3);
    EXPECT_EQ(port.serial.baudRate, 19200);
    EXPECT_EQ(port.serial.parity, QStringLiteral("E"));
    EXPECT_EQ(port.sent, QByteArray("\x1b\x70"));
}

}  // namespace
}  // namespace rvh
