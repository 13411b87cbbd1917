#pragma once

#include <QByteArray>
#include <QString>

namespace rvh {

// A user's serial settings for the cash drawer.
struct SerialSettings {
    int portNumber = 1;  // COM1 is the first serial port
    int baudRate = 9600;
    int dataBits = 8;
    int stopBits = 1;
    QString parity = QStringLiteral("N");  // N, E, O, M or S
};

// Where the bytes that open a cash drawer go; the program talks to real
// ports, tests record what was sent. Both throw Error when the port cannot be
// used, and never wait long.
class CashDrawerPort {
public:
    virtual ~CashDrawerPort() = default;
    virtual void sendSerial(const SerialSettings& settings, const QByteArray& bytes) = 0;
    virtual void sendParallel(const QByteArray& bytes) = 0;
};

// The drawer's opening sequence from the user's SendChars: character codes
// 0-255 separated by commas, semicolons or blanks ("27,112,0,25,250").
// Throws Error for anything else.
QByteArray drawerBytes(const QString& sendChars);

}  // namespace rvh
