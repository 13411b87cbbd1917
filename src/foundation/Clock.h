#pragma once

#include <QDate>
#include <QDateTime>

namespace rvh {

// "Now" and "today" for the business; tests fix them.
class Clock {
public:
    virtual ~Clock() = default;
    // Whole seconds, the resolution timestamps are stored with.
    QDateTime now() const
    {
        const QDateTime t = current();
        return t.addMSecs(-t.time().msec());
    }
    QDate today() const { return currentDate(); }
    // Sets the computer's date, keeping the time of day. Throws Error when
    // this user may not set the system clock.
    virtual void setDate(const QDate& date);

protected:
    virtual QDateTime current() const;
    virtual QDate currentDate() const;
};

// A clock that stands still until moved.
class FixedClock : public Clock {
public:
    explicit FixedClock(QDateTime at) : m_at(std::move(at)) {}
    void setDate(const QDate& date) override { m_at.setDate(date); }
    void set(QDateTime at) { m_at = std::move(at); }
    void advanceSeconds(qint64 s) { m_at = m_at.addSecs(s); }

protected:
    QDateTime current() const override { return m_at; }
    QDate currentDate() const override { return m_at.date(); }

private:
    QDateTime m_at;
};

}  // namespace rvh
