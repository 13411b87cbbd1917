#include "Clock.h"

namespace rvh {

QDateTime Clock::now() const
{
    // Stored timestamps have one-second resolution.
    QDateTime t = QDateTime::currentDateTime();
    return t.addMSecs(-t.time().msec());
}

}  // namespace rvh
