#pragma once

#include "CashDrawer.h"

#include <QObject>
#include <QString>

class QSerialPort;

namespace rvh {

// The serial port of "COMn": the n-th serial device of this computer.
QString serialPortName(int portNumber);

// The cash drawer on this computer's serial or parallel port.
class DeviceCashDrawerPort : public CashDrawerPort {
public:
    explicit DeviceCashDrawerPort(QString parallelDevice = QStringLiteral("/dev/lp0"))
        : m_parallelDevice(std::move(parallelDevice))
    {
    }
    void sendSerial(const SerialSettings& settings, const QByteArray& bytes) override;
    void sendParallel(const QByteArray& bytes) override;

private:
    QString m_parallelDevice;
};

// The key-tag reader: a serial device that sends each tag code as a line of text.
class TagReader : public QObject {
    Q_OBJECT
public:
    explicit TagReader(QObject* parent = nullptr);
    // Throws Error when the port cannot be opened.
    void open(const SerialSettings& settings);
    void close();

signals:
    void tagRead(const QString& code);

private:
    QSerialPort* m_port;
    QByteArray m_pending;
};

}  // namespace rvh
