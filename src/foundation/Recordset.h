#pragma once

#include "Money.h"

#include <QDate>
#include <QDateTime>
#include <QString>
#include <QTime>
#include <QVariant>
#include <memory>

namespace rvh {

class Clock;

// One value of the current row, read null-safely by the type words' rules.
class Field {
public:
    Field(QVariant value, const Clock* clock) : m_value(std::move(value)), m_clock(clock) {}

    bool isNull() const;
    const QVariant& value() const { return m_value; }

    QString toString() const;      // trimmed; "" for null
    int toInt() const;             // 0 for null
    qint64 toLong() const;         // 0 for null
    bool toBool() const;           // false for null or ""
    double toDouble() const;       // 0 for null
    Money toMoney() const;         // 0 for null, exact
    QDate toDate() const;          // today for null
    QTime toTime() const;          // 00:00:00 for null
    QDateTime toDateTime() const;  // null: today at midnight
    int toColour() const;          // light grey for null

private:
    QVariant m_value;
    const Clock* m_clock;
};

// An open result. Forward-only recordsets read rows as they move; static ones
// hold every row and know their count.
class Recordset {
public:
    class Source;  // the driver's result, known only to the data access layer

    Recordset();
    explicit Recordset(std::unique_ptr<Source> source);
    Recordset(Recordset&&) noexcept;
    Recordset& operator=(Recordset&&) noexcept;
    ~Recordset();

    bool eof() const;
    bool bof() const;
    void moveNext();
    void moveFirst();     // static only
    void movePrevious();  // static only
    // The number of rows of a static recordset; -1 for a forward-only one, which
    // does not know it without reading to the end.
    int recordCount() const;

    int fieldCount() const;
    QString fieldName(int index) const;
    bool hasField(const QString& name) const;
    // By name, without regard to case; an unknown name throws.
    Field field(const QString& name) const;
    Field field(int index) const;
    Field operator[](const QString& name) const { return field(name); }
    // NullToDefault of the named field with a type word.
    QVariant get(const QString& name, const QString& typeWord) const;

    void close();

private:
    std::unique_ptr<Source> m_source;
};

}  // namespace rvh
