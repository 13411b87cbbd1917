#include "Clock.h"

#include "Errors.h"

#include <QMutex>
#include <cerrno>
#include <ctime>

namespace rvh {

namespace {

// The zone's offset holds at least until the next quarter hour (zones change their
// offset on the hour or the half hour), so it is looked up once per quarter hour.
QMutex mutex;
qint64 validUntil = 0;
int offset = 0;

int localOffsetAt(qint64 utc)
{
    {
        QMutexLocker lock(&mutex);
        if (utc < validUntil)
            return offset;
    }
    const QDateTime local = QDateTime::fromSecsSinceEpoch(utc, Qt::LocalTime);
    QMutexLocker lock(&mutex);
    offset = local.offsetFromUtc();
    validUntil = (utc / 900 + 1) * 900;
    return offset;
}

}  // namespace

// The local wall clock at the zone's present offset: a local date and time from the
// system would read the zone's file again for each conversion.
QDateTime Clock::current() const
{
    const qint64 utc = QDateTime::currentMSecsSinceEpoch();
    return QDateTime::fromMSecsSinceEpoch(utc, Qt::OffsetFromUTC, localOffsetAt(utc / 1000));
}

QDate Clock::currentDate() const
{
    return current().date();
}

void Clock::setDate(const QDate& date)
{
    const QDateTime target(date, QDateTime::currentDateTime().time());
    timespec ts{};
    ts.tv_sec = target.toSecsSinceEpoch();
    {
        QMutexLocker lock(&mutex);
        validUntil = 0;
    }
    if (clock_settime(CLOCK_REALTIME, &ts) != 0) {
        if (errno == EPERM)
            throw Refusal(
                QStringLiteral("The computer's date could not be set: changing the system clock needs "
                               "administrator rights. Ask your administrator to correct the date."));
        throw Error(QStringLiteral("The computer's date could not be set."));
    }
}

}  // namespace rvh
