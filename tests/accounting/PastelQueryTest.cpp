/*
 * Tests ParsePastelQuery, which reads a small SELECT … FROM … WHERE … ORDER BY dialect into a
 * PastelQuery holding fields, a table, a condition tree and an order list. It also tests
 * PastelLike pattern matching. describe turns a parsed query back into one fully bracketed string,
 * so each good case compares against a single expected line. Bad cases compare the whole error
 * message, including the character position. A seeded fuzz test checks that random and broken
 * texts end only in a result or an Error.
 */
#include "accounting/PastelQuery.h"

#include <gtest/gtest.h>
#include <QRandomGenerator>
#include <functional>
#include <ostream>

namespace rvh {
namespace {

// The condition as text, fully bracketed: "((A = 'x') AND (B LIKE 'y%'))".
QString describe(const PastelCondition& c)
{
    // And and Or nodes recurse into both sides and bracket the pair. Compare falls through so that
    // the literal is printed by its variant type, which shows how the parser typed it: quoted
    // text, a #ISO date#, "int:" for LongLong, and "real:" for anything else. For example, 1
    // prints as int:1 and -12.5 as real:-12.5.
    switch (c.kind) {
    case PastelCondition::Kind::And:
        return QStringLiteral("(%1 AND %2)").arg(describe(*c.left), describe(*c.right));
    case PastelCondition::Kind::Or:
        return QStringLiteral("(%1 OR %2)").arg(describe(*c.left), describe(*c.right));
    case PastelCondition::Kind::Compare:
        break;
    }
    QString value;
    switch (c.value.typeId()) {
    case QMetaType::QString:
        value = QStringLiteral("'") + c.value.toString() + QStringLiteral("'");
        break;
    case QMetaType::QDate:
        value = QStringLiteral("#") + c.value.toDate().toString(Qt::ISODate) + QStringLiteral("#");
        break;
    case QMetaType::LongLong:
        value = QStringLiteral("int:") + c.value.toString();
        break;
    default:
        value = QStringLiteral("real:") + c.value.toString();
    }
    return QStringLiteral("%1 %2 %3")
        .arg(c.field, c.op == PastelCondition::Operator::Like ? QStringLiteral("LIKE") : QStringLiteral("="), value);
}

// "fields | table | condition | order" of a parsed query.
QString describe(const PastelQuery& q)
{
    // An empty field list prints as *, a missing condition prints as nothing, and an ascending
    // order prints only the field name. That is why "* | T |  | " has two spaces between the
    // separators.
    QStringList order;
    for (const PastelOrder& o : q.orderBy)
        order << o.field + (o.descending ? QStringLiteral(" DESC") : QString());
    return QStringLiteral("%1 | %2 | %3 | %4")
        .arg(q.fields.isEmpty() ? QStringLiteral("*") : q.fields.join(u','), q.table,
             q.where ? describe(*q.where) : QString(), order.join(u','));
}

// One accepted text and its expected describe output.
struct GoodQuery {
    const char* text;
    const char* parsed;
};
void PrintTo(const GoodQuery& q, std::ostream* os)
{
    *os << q.text;
}

class PastelQueries : public testing::TestWithParam<GoodQuery> {};

TEST_P(PastelQueries, AreReadIntoFieldsTableConditionAndOrder)
{
    // Each case is parsed and described in one step, so the test checks the whole tree at once.
    EXPECT_EQ(describe(ParsePastelQuery(QString::fromUtf8(GetParam().text))), QString::fromUtf8(GetParam().parsed));
}

INSTANTIATE_TEST_SUITE_P(
    Good, PastelQueries,
    testing::Values(GoodQuery{"SELECT * FROM ACCMASTER", "* | ACCMASTER |  | "},
                    GoodQuery{"select CustomerCode, Name from AccMaster;", "CustomerCode,Name | AccMaster |  | "},
                    GoodQuery{"SELECT * FROM T WHERE Code = 'AB''C'", "* | T | Code = 'AB'C' | "},
                    GoodQuery{"SELECT * FROM T WHERE Name LIKE 'Smi%' AND Balance = -12.5",
                              "* | T | (Name LIKE 'Smi%' AND Balance = real:-12.5) | "},
                    GoodQuery{"SELECT * FROM T WHERE A = 1 OR B = 2 AND C = 3",
                              "* | T | (A = int:1 OR (B = int:2 AND C = int:3)) | "},
                    GoodQuery{"SELECT * FROM T WHERE (A = 1 | B = 2) & C = #2024-03-15#",
                              "* | T | ((A = int:1 OR B = int:2) AND C = #2024-03-15#) | "},
                    GoodQuery{"SELECT * FROM T WHERE D = #3/5/2024#", "* | T | D = #2024-03-05# | "},
                    GoodQuery{
                        "SELECT [Inv Date] FROM T WHERE [Inv Date] = #2024-01-31# ORDER BY [Inv Date] DESC, Code ASC",
                        "Inv Date | T | Inv Date = #2024-01-31# | Inv Date DESC,Code"},
                    GoodQuery{"SELECT * FROM T WHERE Name = 'a & b | c OR d'", "* | T | Name = 'a & b | c OR d' | "},
                    GoodQuery{"  SELECT\n*\tFROM T ORDER BY Code  ", "* | T |  | Code"}));

struct BadQuery {
    const char* text;
    const char* message;
};
void PrintTo(const BadQuery& q, std::ostream* os)
{
    *os << q.text;
}

class MalformedPastelQueries : public testing::TestWithParam<BadQuery> {};

// Positions count characters from 1 and point at the start of the offending token. In "SELECT FROM
// T", FROM starts at character 8. The end of the query is reported one past the last character: 1
// for the empty text, and 14 for the 13-character "SELECT * FROM".
TEST_P(MalformedPastelQueries, AreRefusedSayingWhatWasExpectedWhere)
{
    try {
        ParsePastelQuery(QString::fromUtf8(GetParam().text));
        ADD_FAILURE() << "read without complaint";
    } catch (const Error& e) {
        EXPECT_EQ(e.message(), QStringLiteral("The query could not be read: ") + QString::fromUtf8(GetParam().message));
    }
}

INSTANTIATE_TEST_SUITE_P(
    Bad, MalformedPastelQueries,
    testing::Values(
        BadQuery{"", "expected SELECT but found the end of the query at character 1."},
        BadQuery{"SELECT FROM T", "expected a field name or * but found \"FROM\" at character 8."},
        BadQuery{"SELECT A, FROM T", "expected a field name after the comma but found \"FROM\" at character 11."},
        BadQuery{"SELECT * T", "expected FROM but found \"T\" at character 10."},
        BadQuery{"SELECT * FROM", "expected a table name after FROM but found the end of the query at character 14."},
        BadQuery{"SELECT * FROM T WHERE",
                 "expected a field name in the condition but found the end of the query at "
                 "character 22."},
        BadQuery{"SELECT * FROM T WHERE A",
                 "expected \"=\" or LIKE after A but found the end of the query at "
                 "character 24."},
        BadQuery{"SELECT * FROM T WHERE A > 1", "\">\" is not understood at character 25."},
        BadQuery{"SELECT * FROM T WHERE A = 'open", "a quoted value is not closed at character 27."},
        BadQuery{"SELECT * FROM T WHERE A = #2024-02-30#", "\"2024-02-30\" is not a date at character 27."},
        BadQuery{"SELECT * FROM T WHERE A = #2024-02-01", "a date is not closed with # at character 27."},
        BadQuery{"SELECT * FROM T WHERE A LIKE 5", "expected a quoted pattern after LIKE but found 5 at character 30."},
        BadQuery{"SELECT * FROM T WHERE (A = 1", "expected \")\" but found the end of the query at character 29."},
        BadQuery{"SELECT * FROM T WHERE A = 1 AND",
                 "expected a field name in the condition but found the end of the "
                 "query at character 32."},
        BadQuery{"SELECT * FROM T WHERE A = B",
                 "expected a value ('text', #date# or a number) but found \"B\" at "
                 "character 27."},
        BadQuery{"SELECT * FROM T ORDER Code", "expected BY but found \"Code\" at character 23."},
        BadQuery{"SELECT * FROM T; DROP TABLE T", "expected the end of the query but found \"DROP\" at character 18."},
        BadQuery{"SELECT * FROM [T", "a bracketed name is not closed at character 15."},
        BadQuery{"SELECT * FROM T WHERE A = 12abc", "a number runs into a name at character 29."}));

// % matches any run of characters, including none, and case is ignored. _ is a plain character, so
// "a_c" does not match "abc". The "%aab" and "%abd" cases need the matcher to retry after a false
// start: in "aaab", the run "aab" first seems to begin at the first a.
TEST(PastelLikePatterns, PercentStandsForAnyRunAndCaseIsIgnored)
{
    const struct {
        const char* text;
        const char* pattern;
        bool matches;
    } cases[] = {
        {"Smith", "smi%", true},
        {"Smith", "%ITH", true},
        {"Smith", "S%t%h", true},
        {"Smith", "Smith", true},
        {"Smith", "Smit", false},
        {"Smith", "%", true},
        {"", "%", true},
        {"", "", true},
        {"a_c", "a_c", true},
        {"abc", "a_c", false},
        {"aaab", "%aab", true},
        {"abcabd", "%abd", true},
        {"abcabc", "a%c%x", false},
        {"100%", "100%", true},
        {"mississippi", "%iss%pi", true},
    };
    for (const auto& c : cases)
        EXPECT_EQ(PastelLike(QString::fromUtf8(c.text), QString::fromUtf8(c.pattern)), c.matches)
            << c.text << " LIKE " << c.pattern;
}

// Random queries built from the grammar, then half of them broken by one piece added,
// dropped or swapped: every one is read or refused with an Error, never anything worse.
TEST(PastelQueryFuzz, RandomTextsAreReadOrRefusedCleanly)
{
    // Besides the keywords, the pieces include fragments that cannot stand alone: a lone quote or
    // # or bracket, a NUL character, a non-ASCII letter and an impossible date. Splicing these in
    // drives the reader into its error paths.
    const QStringList pieces = {
        QStringLiteral("SELECT"), QStringLiteral("FROM"), QStringLiteral("WHERE"), QStringLiteral("ORDER"),
        QStringLiteral("BY"),     QStringLiteral("AND"),  QStringLiteral("OR"),    QStringLiteral("LIKE"),
        QStringLiteral("DESC"),   QStringLiteral("*"),    QStringLiteral(","),     QStringLiteral("="),
        QStringLiteral("&"),      QStringLiteral("|"),    QStringLiteral("("),     QStringLiteral(")"),
        QStringLiteral(";"),      QStringLiteral("'"),    QStringLiteral("''"),    QStringLiteral("#"),
        QStringLiteral("["),      QStringLiteral("]"),    QStringLiteral("A"),     QStringLiteral("Code"),
        QStringLiteral("'x%'"),   QStringLiteral("12"),   QStringLiteral("-3.5"),  QStringLiteral("#2024-03-15#"),
        QStringLiteral("\n"),     QStringLiteral("é"),    QString(QChar(0)),       QStringLiteral("#13/45/2024#"),
    };
    // The fixed seed makes the same 4000 texts every run, so a failure printed with its text can
    // be reproduced.
    QRandomGenerator random(20240315);
    const auto pick = [&](const QStringList& list) { return list[int(random.bounded(int(list.size())))]; };
    const QStringList names = {QStringLiteral("A"), QStringLiteral("Code"), QStringLiteral("[Inv Date]")};
    const QStringList values = {QStringLiteral("'x'"),  QStringLiteral("'a''b%'"),      QStringLiteral("12"),
                                QStringLiteral("-3.5"), QStringLiteral("#2024-03-15#"), QStringLiteral("#2/29/2024#")};
    // Below depth 3, one time in three, the generator joins two subconditions with AND, OR, & or
    // |, and brackets the result half the time. Otherwise it gives a LIKE or = comparison, so
    // condition trees stay at most three joins deep.
    std::function<QStringList(int)> condition = [&](int depth) -> QStringList {
        if (depth < 3 && random.bounded(3) == 0) {
            QStringList joined = condition(depth + 1);
            joined << pick({QStringLiteral("AND"), QStringLiteral("OR"), QStringLiteral("&"), QStringLiteral("|")});
            joined << condition(depth + 1);
            if (random.bounded(2) == 0) {
                joined.prepend(QStringLiteral("("));
                joined << QStringLiteral(")");
            }
            return joined;
        }
        if (random.bounded(2) == 0)
            return {pick(names), QStringLiteral("LIKE"), QStringLiteral("'%x%'")};
        return {pick(names), QStringLiteral("="), pick(values)};
    };
    int read = 0;
    int refused = 0;
    // Even-numbered queries come straight from the grammar. Each odd-numbered query gets one piece
    // inserted, one word removed, or one word replaced, at a random position.
    for (int i = 0; i < 4000; ++i) {
        QStringList words{QStringLiteral("SELECT")};
        words << (random.bounded(2) == 0 ? QStringLiteral("*") : pick(names) + QStringLiteral(", ") + pick(names));
        words << QStringLiteral("FROM") << QStringLiteral("T");
        if (random.bounded(4) != 0)
            words << QStringLiteral("WHERE") << condition(0);
        if (random.bounded(3) == 0)
            words << QStringLiteral("ORDER BY") << pick(names) << pick({QStringLiteral("ASC"), QStringLiteral("DESC")});
        if (i % 2 == 1) {
            const int at = int(random.bounded(int(words.size())));
            switch (random.bounded(3)) {
            case 0:
                words.insert(at, pick(pieces));
                break;
            case 1:
                words.removeAt(at);
                break;
            default:
                words[at] = pick(pieces);
            }
        }
        // One time in four, the words are joined with nothing between them. This runs tokens
        // together, for example "FROM" and "T" into "FROMT".
        const QString text = words.join(random.bounded(4) == 0 ? QString() : QStringLiteral(" "));
        try {
            ParsePastelQuery(text);
            ++read;
        } catch (const Error& e) {
            // Any Error must carry the reader's prefix. An exception of any other type escapes the
            // catch and fails the test.
            EXPECT_TRUE(e.message().startsWith(QStringLiteral("The query could not be read: "))) << text.toStdString();
            ++refused;
        }
    }
    EXPECT_EQ(read + refused, 4000);
    // These floors guard the generator itself: too few read texts or too few refusals would mean
    // it no longer tests what the test claims.
    EXPECT_GT(read, 1000) << "the generator hardly made a query";
    EXPECT_GT(refused, 500) << "the generator hardly broke a query";
    // Nesting and long chains are refused before they reach the stack's depth.
    EXPECT_THROW(ParsePastelQuery(QStringLiteral("SELECT * FROM T WHERE ") + QString(100000, u'(')), Error);
    QString chain = QStringLiteral("SELECT * FROM T WHERE A = 1");
    for (int i = 0; i < 100000; ++i)
        chain += QStringLiteral(" AND A = 1");
    EXPECT_THROW(ParsePastelQuery(chain), Error);
}

}  // namespace
}  // namespace rvh
