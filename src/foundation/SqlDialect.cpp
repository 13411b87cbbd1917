/*
 * Rewrites the program's SQL dialect into SQL Server, SQLite or PostgreSQL text. The dialect
 * covers bracketed names, #date# literals, IIF, TOP, day-unit DateDiff and DateAdd, &
 * concatenation and LIKE. tokenize splits the text into tokens that join back exactly. A
 * Translator then rewrites words, dates and names and recurses into parentheses, so text it does
 * not rewrite comes out unchanged. parameterColumns names the column each ? is inserted into or
 * compared with, numberPlaceholders turns each ? into $1, $2 and so on, and translateForEngine
 * caches translations per engine and text behind a mutex.
 */
#include "SqlDialect.h"

#include <QDate>
#include <QHash>
#include <QList>
#include <QMutex>
#include <QMutexLocker>
#include <QRegularExpression>
#include <QTime>

#include <optional>
#include <utility>
#include <vector>

namespace rvh {
namespace {

// Space covers a run of blanks and Word an identifier or keyword. String is '...', Name is [...]
// or "...", Date is #...# and Param is ?. Punct is one character or one of the two-character
// operators.
enum class Kind { Space, Word, Number, String, Name, Date, Param, Punct };

struct Token {
    Kind kind = Kind::Space;
    QString text;
};

using Tokens = QList<Token>;

bool startsWord(QChar c)
{
    return c.isLetter() || c == u'_';
}
bool continuesWord(QChar c)
{
    return c.isLetterOrNumber() || c == u'_';
}
// Only 0 to 9 start a Number token. continuesWord, by contrast, accepts any Unicode letter or
// digit inside a word.
bool isAsciiDigit(QChar c)
{
    return c >= u'0' && c <= u'9';
}

// End of a quoted token opened at `open`. With `doubled`, two closing characters
// stand for one ('' in strings, "" in names). An unterminated quote runs to the
// end of the text, so nothing after it can be rewritten by mistake.
qsizetype quoteEnd(const QString& s, qsizetype open, QChar close, bool doubled)
{
    // A doubled closing character is skipped as an escape. For s = "'a''b'" opened at 0: at j=2
    // the next character is also ', so j moves to 3 and the scan continues; j=5 is the last ', and
    // the function returns 6.
    for (qsizetype j = open + 1; j < s.size(); ++j) {
        if (s[j] != close)
            continue;
        if (doubled && j + 1 < s.size() && s[j + 1] == close) {
            ++j;
            continue;
        }
        return j + 1;
    }
    return s.size();
}

// Splits the text into tokens whose texts, joined, give back the input exactly.
Tokens tokenize(const QString& sql)
{
    Tokens tokens;
    const qsizetype n = sql.size();
    qsizetype i = 0;
    while (i < n) {
        const QChar c = sql[i];
        // A token starts as a one-character Punct, and each branch below widens j or changes the
        // kind.
        Kind kind = Kind::Punct;
        qsizetype j = i + 1;
        if (c.isSpace()) {
            kind = Kind::Space;
            while (j < n && sql[j].isSpace())
                ++j;
        } else if (startsWord(c)) {
            kind = Kind::Word;
            while (j < n && continuesWord(sql[j]))
                ++j;
        } else if (isAsciiDigit(c)) {
            kind = Kind::Number;
            // Dots continue a number, so "1.5" is one token, and so is "3.".
            while (j < n && (isAsciiDigit(sql[j]) || sql[j] == u'.'))
                ++j;
        } else if (c == u'\'') {
            kind = Kind::String;
            j = quoteEnd(sql, i, u'\'', true);
        } else if (c == u'[') {
            kind = Kind::Name;
            j = quoteEnd(sql, i, u']', false);
        } else if (c == u'"') {
            kind = Kind::Name;
            j = quoteEnd(sql, i, u'"', true);
        } else if (c == u'#') {
            // A lone # is left as punctuation; it is only a date between a pair.
            if (const qsizetype close = sql.indexOf(u'#', i + 1); close >= 0) {
                kind = Kind::Date;
                j = close + 1;
            }
        } else if (c == u'?') {
            kind = Kind::Param;
        } else {
            // Only the listed pairs form two-character tokens; any other character is a token of
            // its own. At the end of the text, mid returns a single character.
            const QStringView two = QStringView(sql).mid(i, 2);
            if (two == u"<>" || two == u"<=" || two == u">=" || two == u"!=" || two == u"||")
                j = i + 2;
        }
        // Every character lands in exactly one token, which is why joining the token texts gives
        // back the input.
        tokens.append({kind, sql.mid(i, j - i)});
        i = j;
    }
    return tokens;
}

struct DateValue {
    QDate date;
    // The time defaults to midnight so that a literal with only a date still has a time to format
    // for SQL Server.
    QTime time{0, 0};
    bool hasTime = false;
};

int monthFromEnglishName(const QString& name)
{
    // English whatever the workstation's language: that is how the business code writes them.
    static const char* const months[] = {"january", "february", "march",     "april",   "may",      "june",
                                         "july",    "august",   "september", "october", "november", "december"};
    const QString lower = name.toLower();
    for (int m = 0; m < 12; ++m) {
        const QString full = QString::fromLatin1(months[m]);
        // Only full names or exact three-letter abbreviations match. "Sept" gives 0, which makes
        // the QDate below invalid, so the literal is left unparsed.
        if (lower == full || (lower.size() == 3 && full.startsWith(lower)))
            return m + 1;
    }
    return 0;
}

// "5 January 2024", "5 Jan 2024" or US "1/5/2024", each with an optional
// "HH:mm:ss" or "HH:mm". Anything else, or an impossible day, is not a date.
std::optional<DateValue> parseDateLiteral(const QString& token)
{
    static const QString timePart = QStringLiteral(R"((?:\s+([0-9]{1,2}):([0-9]{2})(?::([0-9]{2}))?)?$)");
    static const QRegularExpression named(QStringLiteral(R"(^([0-9]{1,2})\s+([A-Za-z]+)\s+([0-9]{4}))") + timePart);
    static const QRegularExpression us(QStringLiteral(R"(^([0-9]{1,2})/([0-9]{1,2})/([0-9]{4}))") + timePart);

    // Strips the pair of # characters and the blanks around the inner text.
    const QString inner = token.mid(1, token.size() - 2).trimmed();
    int day = 0;
    int month = 0;
    // The named form is tried first. In the US form the first number is the month, so "1/5/2024"
    // is 5 January 2024.
    QRegularExpressionMatch m = named.match(inner);
    if (m.hasMatch()) {
        day = m.captured(1).toInt();
        month = monthFromEnglishName(m.captured(2));
    } else {
        m = us.match(inner);
        if (!m.hasMatch())
            return std::nullopt;
        month = m.captured(1).toInt();
        day = m.captured(2).toInt();
    }

    DateValue value;
    // An impossible day, such as 31 February, makes the date invalid. The literal is then returned
    // unparsed and left as written.
    value.date = QDate(m.captured(3).toInt(), month, day);
    if (!value.date.isValid())
        return std::nullopt;
    if (!m.captured(4).isEmpty()) {
        value.hasTime = true;
        // When seconds are omitted, capture 6 is empty and toInt gives 0, so "14:30" becomes
        // 14:30:00. An hour above 23 makes the time invalid.
        value.time = QTime(m.captured(4).toInt(), m.captured(5).toInt(), m.captured(6).toInt());
        if (!value.time.isValid())
            return std::nullopt;
    }
    return value;
}

enum class Target { SqlServer, SQLite, PostgreSQL };

using Range = std::pair<qsizetype, qsizetype>;  // token indices [first, second)

struct Call {
    qsizetype open = 0;       // the "(" after the function name
    qsizetype close = 0;      // its matching ")"
    std::vector<Range> args;  // split on top-level commas only
};

// Walks the tokens once. Parenthesised groups and function arguments are
// translated recursively, so a rewrite sees only its own nesting level: that
// is what places a sub-query's LIMIT inside its parentheses.
class Translator {
public:
    // run rewrites tokens_ in place, through blank and the renaming of day units, so a Translator
    // serves a single call of run.
    Translator(const QString& sql, Target target) : tokens_(tokenize(sql)), target_(target) {}

    QString run() { return range(0, tokens_.size()); }

private:
    Tokens tokens_;
    Target target_;

    bool server() const { return target_ == Target::SqlServer; }

    // Returns end when only spaces remain before it.
    qsizetype nextSolid(qsizetype i, qsizetype end) const
    {
        while (i < end && tokens_[i].kind == Kind::Space)
            ++i;
        return i;
    }

    bool isPunct(qsizetype i, qsizetype end, QStringView text) const
    {
        return i < end && tokens_[i].kind == Kind::Punct && tokens_[i].text == text;
    }

    bool isWord(qsizetype i, qsizetype end, QStringView text, Qt::CaseSensitivity cs = Qt::CaseInsensitive) const
    {
        return i < end && tokens_[i].kind == Kind::Word && tokens_[i].text.compare(text, cs) == 0;
    }

    bool isDayUnit(qsizetype i, qsizetype end) const
    {
        // The unit is the string literal 'd', in either case.
        return i < end && tokens_[i].kind == Kind::String && tokens_[i].text.compare(u"'d'", Qt::CaseInsensitive) == 0;
    }

    // Drops tokens already consumed by a rewrite further left.
    void blank(qsizetype from, qsizetype to)
    {
        // Blanked tokens become empty Space tokens. range emits nothing for them, and they do not
        // move solidEnd.
        for (qsizetype k = from; k < to; ++k)
            tokens_[k] = Token{};
    }

    // Counts depth from open, which must be "(". It returns -1 when the group is not closed before
    // end. Parentheses inside strings or names are not Punct tokens, so they are ignored.
    qsizetype matchClose(qsizetype open, qsizetype end) const
    {
        int depth = 0;
        for (qsizetype k = open; k < end; ++k) {
            if (tokens_[k].kind != Kind::Punct)
                continue;
            if (tokens_[k].text == u"(")
                ++depth;
            else if (tokens_[k].text == u")" && --depth == 0)
                return k;
        }
        return -1;
    }

    // Only commas at depth 0 split arguments. IIF(a, f(b, c), d) gives three arguments, because
    // the comma inside f(...) is at depth 1.
    std::optional<Call> call(qsizetype name, qsizetype end) const
    {
        Call c;
        c.open = nextSolid(name + 1, end);
        if (!isPunct(c.open, end, u"("))
            return std::nullopt;
        c.close = matchClose(c.open, end);
        if (c.close < 0)
            return std::nullopt;
        int depth = 0;
        qsizetype start = c.open + 1;
        for (qsizetype k = start; k < c.close; ++k) {
            if (tokens_[k].kind != Kind::Punct)
                continue;
            const QString& t = tokens_[k].text;
            if (t == u"(")
                ++depth;
            else if (t == u")")
                --depth;
            else if (t == u"," && depth == 0) {
                c.args.emplace_back(start, k);
                start = k + 1;
            }
        }
        c.args.emplace_back(start, c.close);
        return c;
    }

    // An argument is translated before it is trimmed, so rewrites nested inside it are applied
    // too.
    QString arg(const Range& r) { return range(r.first, r.second).trimmed(); }

    QString range(qsizetype begin, qsizetype end)
    {
        QString out;
        qsizetype solidEnd = 0;  // a LIMIT goes here: after the last real output, before trailing blanks
        QString limit;
        // The clause goes in at solidEnd. For example, "SELECT TOP 5 a FROM t  " becomes "SELECT a
        // FROM t LIMIT 5  ", with the trailing blanks kept after the clause.
        const auto flushLimit = [&] {
            if (limit.isEmpty())
                return;
            const QString clause = QStringLiteral(" LIMIT ") + limit;
            out.insert(solidEnd, clause);
            solidEnd += clause.size();
            limit.clear();
        };

        for (qsizetype i = begin; i < end;) {
            const Kind kind = tokens_[i].kind;
            const QString text = tokens_[i].text;
            qsizetype next = i + 1;
            QString piece;
            switch (kind) {
            case Kind::Word:
                piece = word(i, end, next, limit);
                break;
            case Kind::Date:
                piece = dateLiteral(text);
                break;
            case Kind::Name:
                piece = quotedName(text);
                break;
            case Kind::Punct:
                if (text == u"(") {
                    // The group is translated by a recursive call, so a SELECT TOP inside it gets
                    // its LIMIT before its own ")".
                    if (const qsizetype close = matchClose(i, end); close >= 0) {
                        piece = u'(' + range(i + 1, close) + u')';
                        next = close + 1;
                        break;
                    }
                } else if (text == u";") {
                    flushLimit();
                } else if (text == u"&" && !server()) {
                    piece = QStringLiteral("||");
                    break;
                }
                piece = text;
                break;
            default:
                piece = text;
            }
            out += piece;
            // Only non-space output that is not empty moves solidEnd; blanked tokens have empty
            // text.
            if (kind != Kind::Space && !piece.isEmpty())
                solidEnd = out.size();
            i = next;
        }
        flushLimit();
        return out;
    }

    QString word(qsizetype i, qsizetype end, qsizetype& next, QString& limit)
    {
        QString w = tokens_[i].text;
        const auto is = [&w](QStringView name, Qt::CaseSensitivity cs = Qt::CaseInsensitive) {
            return w.compare(name, cs) == 0;
        };
        // Several rewrites apply only to a function call, so a column named Trim keeps its name.
        const bool followedByParen = isPunct(nextSolid(i + 1, end), end, u"(");

        // For SQL Server, TRUE and FALSE become 1 and 0, and LCase and UCase become LOWER and
        // UPPER wherever they appear, whether called or not.
        if (server()) {
            if (is(u"TRUE"))
                return QStringLiteral("1");
            if (is(u"FALSE"))
                return QStringLiteral("0");
            if (is(u"LCase"))
                return QStringLiteral("LOWER");
            if (is(u"UCase"))
                return QStringLiteral("UPPER");
        } else {
            if (is(u"LCase") && followedByParen)
                return QStringLiteral("LOWER");
            if (is(u"UCase") && followedByParen)
                return QStringLiteral("UPPER");
            if (is(u"Trim") && followedByParen)
                return QStringLiteral("TRIM");
            // NOT LIKE becomes <>. Setting next past LIKE drops the LIKE and the blanks between
            // the two words.
            if (is(u"NOT")) {
                if (const qsizetype like = nextSolid(i + 1, end); isWord(like, end, u"LIKE")) {
                    next = like + 1;
                    return QStringLiteral("<>");
                }
            }
            // Codes are compared exactly: a % or _ typed by a user is never a wildcard.
            if (is(u"LIKE"))
                return QStringLiteral("=");
            // ALIKE keeps pattern matching: it becomes LIKE on SQLite and ILIKE on PostgreSQL.
            if (is(u"ALIKE"))
                return target_ == Target::SQLite ? QStringLiteral("LIKE") : QStringLiteral("ILIKE");
            if (is(u"SELECT"))
                moveTopToLimit(i, end, limit);
        }

        // On SQL Server only IIF in upper case is rewritten; elsewhere any case is. For example,
        // IIF(x>0, 'a', 'b') becomes CASE WHEN x>0 THEN 'a' ELSE 'b' END. A call with a number of
        // arguments other than three is left as written.
        if (is(u"IIF", server() ? Qt::CaseSensitive : Qt::CaseInsensitive)) {
            if (const auto c = call(i, end); c && c->args.size() == 3) {
                next = c->close + 1;
                return QStringLiteral("CASE WHEN ") + arg(c->args[0]) + QStringLiteral(" THEN ") + arg(c->args[1]) +
                       QStringLiteral(" ELSE ") + arg(c->args[2]) + QStringLiteral(" END");
            }
            return w;
        }
        // On SQL Server, Trim(x) spelled in exactly that case becomes LTRIM(RTRIM(x)), with x
        // translated.
        if (server() && is(u"Trim", Qt::CaseSensitive)) {
            if (const auto c = call(i, end)) {
                next = c->close + 1;
                return QStringLiteral("LTRIM(RTRIM(") + range(c->open + 1, c->close).trimmed() + QStringLiteral("))");
            }
            return w;
        }
        // Only NOW with empty parentheses is rewritten. On SQL Server just the name changes and
        // the parentheses stay. Elsewhere the whole call is replaced and next skips its ")".
        if (is(u"NOW") && followedByParen) {
            const qsizetype open = nextSolid(i + 1, end);
            const qsizetype close = nextSolid(open + 1, end);
            if (isPunct(close, end, u")")) {
                if (server())
                    return QStringLiteral("GETDATE");
                next = close + 1;
                return target_ == Target::SQLite ? QStringLiteral("strftime('%Y-%m-%d %H:%M:%S','now','localtime')")
                                                 : QStringLiteral("LOCALTIMESTAMP(0)");
            }
            return w;
        }
        if (is(u"DateDiff"))
            return dateDiff(i, end, next);
        if (is(u"DateAdd"))
            return dateAdd(i, end, next);
        // DELETE * FROM t becomes DELETE FROM t: the * and the blanks up to FROM are blanked. On
        // SQL Server both words must be in exactly this case.
        if (is(u"DELETE", server() ? Qt::CaseSensitive : Qt::CaseInsensitive)) {
            const qsizetype star = nextSolid(i + 1, end);
            const qsizetype from = nextSolid(star + 1, end);
            if (isPunct(star, end, u"*") &&
                isWord(from, end, u"FROM", server() ? Qt::CaseSensitive : Qt::CaseInsensitive))
                blank(star, from);
            return w;
        }
        return w;
    }

    // SELECT [DISTINCT] TOP n: the engines want LIMIT n at the end of this SELECT.
    void moveTopToLimit(qsizetype select, qsizetype end, QString& limit)
    {
        // DISTINCT may stand between SELECT and TOP, and it is kept.
        qsizetype top = nextSolid(select + 1, end);
        if (isWord(top, end, u"DISTINCT"))
            top = nextSolid(top + 1, end);
        if (!isWord(top, end, u"TOP"))
            return;
        const qsizetype count = nextSolid(top + 1, end);
        // Only a plain number is moved. TOP ? or TOP (n) is left as written.
        if (count >= end || tokens_[count].kind != Kind::Number)
            return;
        const qsizetype after = nextSolid(count + 1, end);
        // Only one LIMIT fits a level; a second TOP is left for the engine to reject loudly.
        if (isWord(after, end, u"PERCENT") || !limit.isEmpty())
            return;
        limit = tokens_[count].text;
        // Removes TOP, its count and the blanks up to the next word. These tokens lie to the
        // right, so range has not emitted them yet.
        blank(top, after);
    }

    // DateDiff and DateAdd in days: a server takes them as they are, with its own name
    // for the unit; elsewhere the call becomes build(second argument, third argument).
    // A call in another unit is left as written.
    template <typename Build>
    QString dayCall(qsizetype i, qsizetype end, qsizetype& next, Build build)
    {
        QString w = tokens_[i].text;
        // On SQL Server the 'd' token's text becomes day and the call is otherwise kept, so
        // DateDiff('d', a, b) becomes DateDiff(day, a, b).
        if (server()) {
            const qsizetype open = nextSolid(i + 1, end);
            const qsizetype unit = nextSolid(open + 1, end);
            if (isPunct(open, end, u"(") && isDayUnit(unit, end))
                tokens_[unit].text = QStringLiteral("day");
            return w;
        }
        const auto c = call(i, end);
        if (!c || c->args.size() != 3)
            return w;
        const Range unit = c->args[0];
        const qsizetype unitToken = nextSolid(unit.first, unit.second);
        // The first argument must be the 'd' literal alone, apart from blanks.
        if (!isDayUnit(unitToken, unit.second) || nextSolid(unitToken + 1, unit.second) != unit.second)
            return w;
        next = c->close + 1;
        // build receives the translated second and third arguments, and next skips the whole call.
        return build(arg(c->args[1]), arg(c->args[2]));
    }

    QString dateDiff(qsizetype i, qsizetype end, qsizetype& next)
    {
        // DateDiff('d', a, b) subtracts a from b after both are cut to dates. From 2024-01-01
        // 23:00 to 2024-01-02 01:00 it gives 1.
        return dayCall(i, end, next, [this](const QString& from, const QString& to) {
            // Whole calendar days, i.e. midnights crossed, whatever the times of day.
            if (target_ == Target::SQLite)
                return QStringLiteral("CAST(julianday(date(") + to + QStringLiteral(")) - julianday(date(") + from +
                       QStringLiteral(")) AS INTEGER)");
            return QStringLiteral("(CAST(") + to + QStringLiteral(" AS date) - CAST(") + from +
                   QStringLiteral(" AS date))");
        });
    }

    // DateAdd('d', n, date): the date n days on, as a date without its time.
    QString dateAdd(qsizetype i, qsizetype end, qsizetype& next)
    {
        // The second argument is the day count and the third is the start. On SQLite, DateAdd('d',
        // 3, x) becomes date(julianday(date(x)) + (3)).
        return dayCall(i, end, next, [this](const QString& days, const QString& from) {
            if (target_ == Target::SQLite)
                return QStringLiteral("date(julianday(date(") + from + QStringLiteral(")) + (") + days +
                       QStringLiteral("))");
            return QStringLiteral("(CAST(") + from + QStringLiteral(" AS date) + (") + days + QStringLiteral("))");
        });
    }

    QString dateLiteral(const QString& text) const
    {
        const auto value = parseDateLiteral(text);
        // A date that cannot be parsed is returned as written, # marks included.
        if (!value)
            return text;
        // SQL Server always gets a time, midnight when none was written, so #5 Jan 2024# becomes
        // CAST('20240105 00:00:00' As datetime). Other engines get '2024-01-05', with a time only
        // when one was written.
        if (server())
            return QStringLiteral("CAST('") + value->date.toString(QStringLiteral("yyyyMMdd")) + u' ' +
                   value->time.toString(QStringLiteral("HH:mm:ss")) + QStringLiteral("' As datetime)");
        QString literal = value->date.toString(QStringLiteral("yyyy-MM-dd"));
        if (value->hasTime)
            literal += u' ' + value->time.toString(QStringLiteral("HH:mm:ss"));
        return u'\'' + literal + u'\'';
    }

    QString quotedName(const QString& text) const
    {
        // SQL Server keeps bracketed names, and texts shorter than two characters are returned as
        // they are.
        if (server() || text.size() < 2)
            return text;
        // Tables are created with lower-case names on PostgreSQL.
        const auto cased = [this](const QString& s) { return target_ == Target::PostgreSQL ? s.toLower() : s; };
        if (text.front() == u'"')
            return cased(text);
        // A [ name that runs to the end of the text is left as written.
        if (!text.endsWith(u']'))
            return text;
        QString inner = text.mid(1, text.size() - 2);
        // Embedded double quotes are doubled, so [a "b" c] becomes "a ""b"" c", and on PostgreSQL
        // also lower case.
        inner.replace(u'"', QStringLiteral("\"\""));
        return u'"' + cased(inner) + u'"';
    }
};

// The name a Word or quoted Name token gives, without its quotes.
QString columnName(const Token& t)
{
    if (t.kind == Kind::Word)
        return t.text;
    if (t.kind == Kind::Name && t.text.size() >= 2)
        return t.text.mid(1, t.text.size() - 2);
    return QString();
}

// LIKE and ALIKE count as comparisons as well as the operators.
bool isComparison(const Token& t)
{
    static const QStringList operators{QStringLiteral("="), QStringLiteral("<>"), QStringLiteral("!="),
                                       QStringLiteral("<"), QStringLiteral(">"),  QStringLiteral("<="),
                                       QStringLiteral(">=")};
    if (t.kind == Kind::Punct)
        return operators.contains(t.text);
    return t.kind == Kind::Word &&
           (t.text.compare(u"LIKE", Qt::CaseInsensitive) == 0 || t.text.compare(u"ALIKE", Qt::CaseInsensitive) == 0);
}

bool isWordToken(const Token& t, QStringView word)
{
    return t.kind == Kind::Word && t.text.compare(word, Qt::CaseInsensitive) == 0;
}

bool isPunctToken(const Token& t, QStringView text)
{
    return t.kind == Kind::Punct && t.text == text;
}

}  // namespace

QStringList parameterColumns(const QString& accessSql)
{
    // Spaces are removed so that neighbouring tokens sit at adjacent indices.
    Tokens solid = tokenize(accessSql);
    solid.removeIf([](const Token& t) { return t.kind == Kind::Space; });
    const qsizetype n = solid.size();
    QList<qsizetype> params;
    for (qsizetype i = 0; i < n; ++i)
        if (solid[i].kind == Kind::Param)
            params << i;
    // Maps the index of a ? in solid to the column that the INSERT column list gives it.
    QHash<qsizetype, QString> columnAt;

    // INSERT INTO Table (A, B, ...) VALUES (?, ?, ...): by position.
    if (n > 3 && isWordToken(solid[0], u"INSERT") && isWordToken(solid[1], u"INTO")) {
        qsizetype i = 2;
        while (i < n && !isPunctToken(solid[i], u"("))
            ++i;
        QStringList columns;
        for (++i; i < n && !isPunctToken(solid[i], u")"); ++i)
            if (!isPunctToken(solid[i], u","))
                columns << columnName(solid[i]);
        // i is at the ")" that ends the column list, and VALUES must follow it directly.
        if (i + 2 < n && isWordToken(solid[i + 1], u"VALUES") && isPunctToken(solid[i + 2], u"(")) {
            int depth = 0;
            qsizetype item = 0;
            qsizetype itemStart = i + 3;
            for (qsizetype k = i + 3; k < n; ++k) {
                const Token& t = solid[k];
                const bool closes = isPunctToken(t, u")") && depth == 0;
                if ((isPunctToken(t, u",") && depth == 0) || closes) {
                    // An item counts only when it is a single ? token. In VALUES (?, ?+1), the
                    // first ? maps to the first column, and the second ? is left to the comparison
                    // rules below.
                    if (k == itemStart + 1 && solid[itemStart].kind == Kind::Param && item < columns.size())
                        columnAt.insert(itemStart, columns[item]);
                    ++item;
                    itemStart = k + 1;
                    if (closes)
                        break;
                } else if (isPunctToken(t, u"(")) {
                    ++depth;
                } else if (isPunctToken(t, u")")) {
                    --depth;
                }
            }
        }
    }

    QStringList result;
    for (const qsizetype p : params) {
        QString name = columnAt.value(p);
        // Name = ?, Name NOT LIKE ?
        if (name.isEmpty() && p >= 2 && isComparison(solid[p - 1])) {
            qsizetype before = p - 2;
            if (before >= 1 && isWordToken(solid[before], u"NOT"))
                --before;
            name = columnName(solid[before]);
        }
        // ? = Name
        if (name.isEmpty() && p + 2 < n && isComparison(solid[p + 1]))
            name = columnName(solid[p + 2]);
        // Every ? adds one entry, in order and empty when no column is found, so the list lines up
        // with the bind positions.
        result << name;
    }
    return result;
}

QString TranslateToSqlServer(const QString& accessSql)
{
    // The SQL Server translation is not cached.
    return Translator(accessSql, Target::SqlServer).run();
}

QString numberPlaceholders(const QString& sql)
{
    QString numbered;
    int count = 0;
    for (const Token& t : tokenize(sql))
        numbered += t.kind == Kind::Param ? QStringLiteral("$%1").arg(++count) : t.text;
    return numbered;
}

QString translateForEngine(const QString& accessSql, Engine engine)
{
    // Values are always bound, so the distinct texts are the program's own statements:
    // the cache stays small and never needs evicting.
    static QMutex mutex;
    static QHash<std::pair<int, QString>, QString> cache;

    // The key pairs the engine with the text, so the same statement gets a separate entry for each
    // engine.
    const std::pair<int, QString> key(static_cast<int>(engine), accessSql);
    {
        const QMutexLocker lock(&mutex);
        if (const auto it = cache.constFind(key); it != cache.constEnd())
            return *it;
    }
    // The lock is not held while translating. Two threads may translate the same text, and the
    // later insert stores the same result. Any engine other than SQLite gets the PostgreSQL
    // translation.
    QString sql = Translator(accessSql, engine == Engine::SQLite ? Target::SQLite : Target::PostgreSQL).run();
    const QMutexLocker lock(&mutex);
    cache.insert(key, sql);
    return sql;
}

}  // namespace rvh
