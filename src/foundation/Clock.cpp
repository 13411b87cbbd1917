#include "Clock.h"

#include "Errors.h"

#include <cerrno>
#include <ctime>

namespace rvh {

QDateTime Clock::current() const
{
    return QDateTime::currentDateTime();
}

void Clock::setDate(const QDate& date)
{
    const QDateTime target(date, QDateTime::currentDateTime().time());
    timespec ts{};
    ts.tv_sec = target.toSecsSinceEpoch();
    if (clock_settime(CLOCK_REALTIME, &ts) != 0) {
        if (errno == EPERM)
            throw Refusal(
                QStringLiteral("The computer's date could not be set: changing the system clock needs "
                               "administrator rights. Ask your administrator to correct the date."));
        throw Error(QStringLiteral("The computer's date could not be set."));
    }
}

}  // namespace rvh
