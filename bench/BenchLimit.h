#pragma once

// The floor of each hot query: the best SQL we know, run through the engine's own client
// library with its statement prepared once, values bound and rows read as text.

#include <QString>
#include <QStringList>
#include <memory>
#include <vector>

namespace bench {

class RawConnection {
public:
    virtual ~RawConnection() = default;
    // Prepares a statement with $1..$n (PostgreSQL) or ?1..?n (SQLite) placeholders.
    virtual int prepare(const QString& sql) = 0;
    // Runs a prepared statement; returns the rows' first column.
    virtual std::vector<QString> run(int statement, const QStringList& values) = 0;
    // Runs a statement once and returns every row, columns joined by " | ".
    virtual QStringList lines(const QString& sql) = 0;
};

// On the generated database at this location, of the engine it names.
std::unique_ptr<RawConnection> openRaw(const QString& location, bool postgres);

}  // namespace bench
