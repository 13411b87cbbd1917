#include "Clock.h"

#include "Errors.h"

#include <QMutex>
#include <cerrno>
#include <ctime>

namespace rvh {

QDateTime Clock::current() const
{
    return QDateTime::currentDateTime();
}

namespace {

// The zone's offset holds at least until the next quarter hour (zones change their
// offset on the hour or the half hour), so it is looked up once per quarter hour.
QMutex mutex;
qint64 validUntil = 0;
int offset = 0;

}  // namespace

QDate Clock::currentDate() const
{
    const qint64 utc = QDateTime::currentSecsSinceEpoch();
    {
        QMutexLocker lock(&mutex);
        if (utc < validUntil)
            return QDateTime::fromSecsSinceEpoch(utc + offset, Qt::UTC).date();
    }
    const QDateTime local = QDateTime::currentDateTime();
    QMutexLocker lock(&mutex);
    offset = local.offsetFromUtc();
    validUntil = (local.toSecsSinceEpoch() / 900 + 1) * 900;
    return local.date();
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
