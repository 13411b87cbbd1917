/*
 * Drives a cash drawer and a key-tag reader on a POSIX system. The drawer is sent a block of bytes
 * over a serial port or a parallel device; the reader turns incoming lines into tagRead signals.
 * Both serial uses go through configure, which maps the COMn settings onto a QSerialPort, and
 * portError, which words a failure. Open and write failures are thrown as Error.
 */
#include "SerialDevices.h"

#include "Errors.h"

#include <fcntl.h>
#include <unistd.h>
#include <QFile>
#include <QSerialPort>
#include <cerrno>
#include <cstring>

namespace rvh {

namespace {

QSerialPort::Parity parityOf(const QString& letter)
{
    const QString upper = letter.trimmed().toUpper();
    // Only the first letter counts and case is ignored, so "even" and "E" both give even parity;
    // blank text or any other letter gives no parity.
    switch (upper.isEmpty() ? 'N' : upper.front().toLatin1()) {
    case 'E':
        return QSerialPort::EvenParity;
    case 'O':
        return QSerialPort::OddParity;
    case 'M':
        return QSerialPort::MarkParity;
    case 'S':
        return QSerialPort::SpaceParity;
    default:
        return QSerialPort::NoParity;
    }
}

void configure(QSerialPort& port, const SerialSettings& settings)
{
    port.setPortName(serialPortName(settings.portNumber));
    port.setBaudRate(settings.baudRate);
    // Data bits are clamped into 5..8, so 9 becomes 8 and 0 becomes 5. Any stop-bit value other
    // than 2 gives one stop bit.
    port.setDataBits(QSerialPort::DataBits(qBound(5, settings.dataBits, 8)));
    port.setStopBits(settings.stopBits == 2 ? QSerialPort::TwoStop : QSerialPort::OneStop);
    port.setParity(parityOf(settings.parity));
    // Flow control is always off.
    port.setFlowControl(QSerialPort::NoFlowControl);
}

Error portError(int portNumber, const QString& reason)
{
    return Error(QStringLiteral("The port COM%1 (%2) could not be used: %3")
                     .arg(portNumber)
                     .arg(serialPortName(portNumber), reason));
}

}  // namespace

QString serialPortName(int portNumber)
{
    // COM numbers start at 1 and ttyS at 0: COM1 is ttyS0 and COM3 is ttyS2. Zero or negative
    // numbers are treated as COM1.
    return QStringLiteral("ttyS%1").arg(qMax(portNumber, 1) - 1);
}

void DeviceCashDrawerPort::sendSerial(const SerialSettings& settings, const QByteArray& bytes)
{
    QSerialPort port;
    configure(port, settings);
    if (!port.open(QIODevice::WriteOnly))
        throw portError(settings.portNumber, port.errorString());
    port.write(bytes);
    // Waits up to 2 seconds for the bytes to be written; the port closes when it goes out of
    // scope.
    if (!port.waitForBytesWritten(2000))
        throw portError(settings.portNumber, QStringLiteral("the drawer did not answer"));
}

void DeviceCashDrawerPort::sendParallel(const QByteArray& bytes)
{
    // Non-blocking, so an offline printer port gives a message, not a hang.
    const int fd = ::open(QFile::encodeName(m_parallelDevice).constData(), O_WRONLY | O_NONBLOCK);
    if (fd < 0)
        throw Error(QStringLiteral("The parallel port %1 could not be opened: %2")
                        .arg(m_parallelDevice, QString::fromLocal8Bit(std::strerror(errno))));
    const ssize_t written = ::write(fd, bytes.constData(), size_t(bytes.size()));
    // errno is saved before close, which may change it.
    const int error = errno;
    ::close(fd);
    // A partial write is treated as a failure too.
    if (written != bytes.size())
        throw Error(QStringLiteral("The cash drawer on %1 did not take the codes: %2")
                        .arg(m_parallelDevice, QString::fromLocal8Bit(std::strerror(error))));
}

TagReader::TagReader(QObject* parent) : QObject(parent), m_port(new QSerialPort(this))
{
    connect(m_port, &QSerialPort::readyRead, this, [this] {
        m_pending += m_port->readAll();
        // Lines end at \n. A \r ends a line only when no \n is in the buffer, so "AB\r\n" gives
        // the single code AB once the \r is trimmed. Text without an ending stays in m_pending
        // until the rest arrives, and empty codes are dropped.
        for (qsizetype end; (end = m_pending.indexOf('\n')) >= 0 || (end = m_pending.indexOf('\r')) >= 0;) {
            const QString code = QString::fromLatin1(m_pending.left(end)).trimmed();
            m_pending.remove(0, end + 1);
            if (!code.isEmpty())
                emit tagRead(code);
        }
    });
}

void TagReader::open(const SerialSettings& settings)
{
    // Closing first lets open be called again with new settings; a partial code left pending is
    // discarded.
    close();
    configure(*m_port, settings);
    if (!m_port->open(QIODevice::ReadOnly))
        throw portError(settings.portNumber, m_port->errorString());
}

void TagReader::close()
{
    if (m_port->isOpen())
        m_port->close();
    m_pending.clear();
}

}  // namespace rvh
