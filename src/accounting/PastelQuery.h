#pragma once

// The query text PastelRecordset understands over the package's data files:
//   SELECT * | field [, field ...] FROM table
//     [WHERE condition] [ORDER BY field [ASC|DESC] [, ...]] [;]
// A condition compares a field with "=" or "LIKE" (where "%" stands for any run of
// characters), joined by AND or "&" and by OR or "|" (AND binds closer), with
// parentheses for grouping. Values are quoted with "'" ('' inside for one quote),
// dates with "#" (#2024-03-15# or #3/15/2024#), or written as numbers. Keywords
// are read without regard to case; a name may be bracketed ([Inv Date]).

#include "Errors.h"

#include <QDate>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <memory>
#include <vector>

namespace rvh {

struct PastelCondition {
    enum class Kind { Compare, And, Or };
    enum class Operator { Equal, Like };

    Kind kind = Kind::Compare;
    // Compare: the field, the operator and the value (QString, QDate, qint64 or double).
    QString field;
    Operator op = Operator::Equal;
    QVariant value;
    // And / Or: both sides.
    std::unique_ptr<PastelCondition> left;
    std::unique_ptr<PastelCondition> right;
};

struct PastelOrder {
    QString field;
    bool descending = false;
};

struct PastelQuery {
    QStringList fields;  // empty: every field (*)
    QString table;
    std::unique_ptr<PastelCondition> where;  // null: every record
    std::vector<PastelOrder> orderBy;
};

// Reads the text; a malformed query throws Error saying what was expected where
// ("The query could not be read: ... at character n.").
PastelQuery ParsePastelQuery(const QString& text);
// A condition alone, as Find takes it.
std::unique_ptr<PastelCondition> ParsePastelCondition(const QString& text);

// Whether a text matches a LIKE pattern: "%" any run of characters, all else itself,
// without regard to case.
bool PastelLike(const QString& text, const QString& pattern);

}  // namespace rvh
