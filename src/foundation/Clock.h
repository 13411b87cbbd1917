#pragma once

#include <QDate>
#include <QDateTime>

namespace rvh {

// "Now" and "today" for the business; tests fix them.
class Clock {
public:
    virtual ~Clock() = default;
    virtual QDateTime now() const;
    QDate today() const { return now().date(); }
    // Sets the computer's date, keeping the time of day. Throws Error when
    // this user may not set the system clock.
    virtual void setDate(const QDate& date);
};

// A clock that stands still until moved.
class FixedClock : public Clock {
public:
    explicit FixedClock(QDateTime at) : m_at(std::move(at)) {}
    QDateTime now() const override { return m_at; }
    void setDate(const QDate& date) override { m_at.setDate(date); }
    void set(QDateTime at) { m_at = std::move(at); }
    void advanceSeconds(qint64 s) { m_at = m_at.addSecs(s); }

private:
    QDateTime m_at;
};

}  // namespace rvh
