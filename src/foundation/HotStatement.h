#pragma once

#include <QString>

namespace rvh {

// A statement of a hot path (an overlap check, a stay's prices), in the Access dialect with
// its values bound as ? parameters. Declared once, as a static, so that every connection
// finds its prepared copy by the statement's number: on SQLite it is prepared once per
// connection through the engine's own client and its rows read straight into values,
// without the driver's bind and fetch layers; on PostgreSQL it runs as any statement.
class HotStatement {
public:
    explicit HotStatement(QString accessSql);
    HotStatement(const HotStatement&) = delete;
    HotStatement& operator=(const HotStatement&) = delete;

    const QString& accessSql() const { return m_sql; }
    int number() const { return m_number; }

private:
    QString m_sql;
    int m_number;
};

}  // namespace rvh
