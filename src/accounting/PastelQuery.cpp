/*
 * Turns query text into a PastelQuery or a lone PastelCondition tree, and matches text against
 * LIKE patterns. tokenize scans the whole text first into tokens closed by an End token. Parser
 * then walks them by index, with condition, term and factor calling each other so that OR binds
 * looser than AND and parentheses recurse. Nesting depth and the number of comparisons are capped
 * by kMaxDepth and kMaxComparisons. Every malformed input throws Error through refuse, naming the
 * 1-based character where the problem was found.
 */
#include "accounting/PastelQuery.h"

#include <optional>

namespace rvh {

namespace {

// Deeper nesting, or more comparisons, than this is refused rather than followed down the stack.
constexpr int kMaxDepth = 64;
// Counted over the whole parse by Parser::m_comparisons, so 256 comparisons pass and the 257th is
// refused.
constexpr int kMaxComparisons = 256;

// For Text, Date and Number tokens, value holds a QString, a QDate, or a qint64 or double, and
// text stays empty. position is the 0-based index of the token's first character.
struct Token {
    enum class Type { End, Name, Keyword, Text, Date, Number, Symbol };
    Type type = Type::End;
    QString text;  // the name, keyword (upper case), text value or symbol
    QVariant value;
    qsizetype position = 0;
};

// Keywords are matched after upper-casing, so "where" is read as WHERE. A field whose name is a
// keyword can only be used bracketed, as [Order].
const QStringList kKeywords = {QStringLiteral("SELECT"), QStringLiteral("FROM"), QStringLiteral("WHERE"),
                               QStringLiteral("ORDER"),  QStringLiteral("BY"),   QStringLiteral("AND"),
                               QStringLiteral("OR"),     QStringLiteral("LIKE"), QStringLiteral("ASC"),
                               QStringLiteral("DESC")};

[[noreturn]] void refuse(const QString& what, qsizetype position)
{
    // Adding one to position makes the first character report as character 1.
    throw Error(QStringLiteral("The query could not be read: %1 at character %2.").arg(what).arg(position + 1));
}

bool isNameStart(QChar c)
{
    return c.isLetter() || c == u'_';
}

bool isNamePart(QChar c)
{
    return c.isLetterOrNumber() || c == u'_';
}

std::vector<Token> tokenize(const QString& text)
{
    std::vector<Token> tokens;
    qsizetype i = 0;
    const qsizetype n = text.size();
    while (i < n) {
        const QChar c = text[i];
        if (c.isSpace()) {
            ++i;
            continue;
        }
        Token t;
        t.position = i;
        // Names keep their case; only keywords are upper-cased.
        if (isNameStart(c)) {
            qsizetype end = i;
            while (end < n && isNamePart(text[end]))
                ++end;
            t.text = text.mid(i, end - i);
            const QString upper = t.text.toUpper();
            if (kKeywords.contains(upper)) {
                t.type = Token::Type::Keyword;
                t.text = upper;
            } else {
                t.type = Token::Type::Name;
            }
            i = end;
        } else if (c == u'[') {
            // A bracketed name runs to the next "]", so it may hold spaces but not "]" itself. The
            // inside is trimmed, so "[ ]" is refused as empty.
            const qsizetype close = text.indexOf(u']', i + 1);
            if (close < 0)
                refuse(QStringLiteral("a bracketed name is not closed"), i);
            t.type = Token::Type::Name;
            t.text = text.mid(i + 1, close - i - 1).trimmed();
            if (t.text.isEmpty())
                refuse(QStringLiteral("an empty bracketed name"), i);
            i = close + 1;
        } else if (c == u'\'') {
            QString value;
            qsizetype j = i + 1;
            for (;;) {
                if (j >= n)
                    refuse(QStringLiteral("a quoted value is not closed"), i);
                if (text[j] == u'\'') {
                    // Two quotes in a row stand for one, so 'it''s' yields it's. The loop ends on
                    // a lone quote, and i then moves past it.
                    if (j + 1 < n && text[j + 1] == u'\'') {
                        value += u'\'';
                        j += 2;
                        continue;
                    }
                    break;
                }
                value += text[j++];
            }
            t.type = Token::Type::Text;
            t.value = value;
            i = j + 1;
        } else if (c == u'#') {
            const qsizetype close = text.indexOf(u'#', i + 1);
            if (close < 0)
                refuse(QStringLiteral("a date is not closed with #"), i);
            const QString inner = text.mid(i + 1, close - i - 1).trimmed();
            // ISO form is tried first, then month/day/year, so #1/2/2024# is 2 January 2024.
            QDate date = QDate::fromString(inner, QStringLiteral("yyyy-MM-dd"));
            if (!date.isValid())
                date = QDate::fromString(inner, QStringLiteral("M/d/yyyy"));
            if (!date.isValid())
                refuse(QStringLiteral("\"%1\" is not a date").arg(inner), i);
            t.type = Token::Type::Date;
            t.value = date;
            i = close + 1;
        } else if (c.isDigit() || (c == u'-' && i + 1 < n && text[i + 1].isDigit())) {
            qsizetype end = i + 1;
            while (end < n && text[end].isDigit())
                ++end;
            bool fraction = false;
            // A fraction needs a digit after the point, so in "5." the number ends at 5 and the
            // lone "." is then refused.
            if (end + 1 < n && text[end] == u'.' && text[end + 1].isDigit()) {
                fraction = true;
                end += 2;
                while (end < n && text[end].isDigit())
                    ++end;
            }
            // "12ab" is refused rather than read as the number 12 followed by the name ab.
            if (end < n && isNamePart(text[end]))
                refuse(QStringLiteral("a number runs into a name"), end);
            const QString digits = text.mid(i, end - i);
            bool ok = false;
            // Whole numbers become qint64. One too large for it, such as a 20-digit number, fails
            // toLongLong and falls back to a double, as all fractions do.
            if (!fraction) {
                const qint64 whole = digits.toLongLong(&ok);
                if (ok)
                    t.value = whole;
            }
            if (!ok) {
                const double real = digits.toDouble(&ok);
                if (!ok)
                    refuse(QStringLiteral("\"%1\" is not a number").arg(digits), i);
                t.value = real;
            }
            t.type = Token::Type::Number;
            i = end;
        } else if (QStringLiteral("*,=&|();").contains(c)) {
            t.type = Token::Type::Symbol;
            t.text = c;
            ++i;
        } else {
            refuse(QStringLiteral("\"%1\" is not understood").arg(c), i);
        }
        tokens.push_back(std::move(t));
    }
    Token end;
    // The End token sits one past the last character, so an error at the end of the query points
    // just after the text.
    end.position = n;
    tokens.push_back(end);
    return tokens;
}

class Parser {
public:
    // The whole text is tokenized in the constructor, so a bad character is reported before any
    // grammar error.
    explicit Parser(const QString& text) : m_tokens(tokenize(text)) {}

    PastelQuery query()
    {
        PastelQuery q;
        expectKeyword("SELECT");
        // "*" must stand alone: in "SELECT *, a" the comma is found where FROM is expected, and
        // the query is refused.
        if (isSymbol("*")) {
            next();
        } else {
            q.fields << name("a field name or *");
            while (isSymbol(",")) {
                next();
                q.fields << name("a field name after the comma");
            }
        }
        expectKeyword("FROM");
        q.table = name("a table name after FROM");
        if (isKeyword("WHERE")) {
            next();
            q.where = condition(0);
        }
        if (isKeyword("ORDER")) {
            next();
            expectKeyword("BY");
            for (;;) {
                PastelOrder order;
                order.field = name("a field name to order by");
                if (isKeyword("ASC") || isKeyword("DESC")) {
                    // Without ASC or DESC the order stays ascending.
                    order.descending = current().text == QLatin1String("DESC");
                    next();
                }
                q.orderBy.push_back(order);
                if (!isSymbol(","))
                    break;
                next();
            }
        }
        // A trailing ";" is allowed, and anything after it is refused by expectEnd.
        if (isSymbol(";"))
            next();
        expectEnd();
        return q;
    }

    std::unique_ptr<PastelCondition> conditionOnly()
    {
        // Each public call builds its own Parser, so the comparison count starts again at zero.
        auto c = condition(0);
        expectEnd();
        return c;
    }

private:
    const Token& current() const { return m_tokens[m_at]; }
    void next()
    {
        // next never moves past the End token, so current() stays valid however often it is called
        // at the end.
        if (m_at + 1 < m_tokens.size())
            ++m_at;
    }
    bool isKeyword(const char* word) const
    {
        return current().type == Token::Type::Keyword && current().text == QLatin1String(word);
    }
    bool isSymbol(const char* symbol) const
    {
        return current().type == Token::Type::Symbol && current().text == QLatin1String(symbol);
    }
    [[noreturn]] void expected(const QString& what) const
    {
        const Token& t = current();
        QString found;
        // The found token is shown as written: text values in single quotes, and names, keywords
        // and symbols in double quotes.
        switch (t.type) {
        case Token::Type::End:
            found = QStringLiteral("the end of the query");
            break;
        case Token::Type::Text:
            found = QStringLiteral("'") + t.value.toString() + QStringLiteral("'");
            break;
        case Token::Type::Date:
        case Token::Type::Number:
            found = t.value.toString();
            break;
        default:
            found = QStringLiteral("\"") + t.text + QStringLiteral("\"");
        }
        refuse(QStringLiteral("expected ") + what + QStringLiteral(" but found ") + found, t.position);
    }
    void expectKeyword(const char* word)
    {
        if (!isKeyword(word))
            expected(QLatin1String(word));
        next();
    }
    void expectEnd() const
    {
        if (current().type != Token::Type::End)
            expected(QStringLiteral("the end of the query"));
    }
    QString name(const QString& what)
    {
        if (current().type != Token::Type::Name)
            expected(what);
        QString n = current().text;
        next();
        return n;
    }

    std::unique_ptr<PastelCondition> joined(PastelCondition::Kind kind, std::unique_ptr<PastelCondition> left,
                                            std::unique_ptr<PastelCondition> right)
    {
        auto c = std::make_unique<PastelCondition>();
        c->kind = kind;
        c->left = std::move(left);
        c->right = std::move(right);
        return c;
    }

    std::unique_ptr<PastelCondition> condition(int depth)
    {
        auto left = term(depth);
        // The loop builds a left-leaning tree, so "a=1 OR b=2 OR c=3" becomes Or(Or(a, b), c).
        // Since term gathers ANDs first, "a=1 OR b=2 AND c=3" becomes Or(a, And(b, c)).
        while (isKeyword("OR") || isSymbol("|")) {
            next();
            left = joined(PastelCondition::Kind::Or, std::move(left), term(depth));
        }
        return left;
    }
    std::unique_ptr<PastelCondition> term(int depth)
    {
        auto left = factor(depth);
        while (isKeyword("AND") || isSymbol("&")) {
            next();
            left = joined(PastelCondition::Kind::And, std::move(left), factor(depth));
        }
        return left;
    }
    std::unique_ptr<PastelCondition> factor(int depth)
    {
        if (isSymbol("(")) {
            // Depth grows only at "(" and is checked before entering, so 64 nested levels are read
            // and the 65th is refused.
            if (depth >= kMaxDepth)
                refuse(QStringLiteral("conditions are nested too deeply"), current().position);
            next();
            auto inner = condition(depth + 1);
            if (!isSymbol(")"))
                expected(QStringLiteral("\")\""));
            next();
            return inner;
        }
        // The count rises before the field name is read, so a refused comparison is reported at
        // its start.
        if (++m_comparisons > kMaxComparisons)
            refuse(QStringLiteral("more than %1 comparisons").arg(kMaxComparisons), current().position);
        auto c = std::make_unique<PastelCondition>();
        c->field = name(QStringLiteral("a field name in the condition"));
        if (isSymbol("=")) {
            c->op = PastelCondition::Operator::Equal;
        } else if (isKeyword("LIKE")) {
            c->op = PastelCondition::Operator::Like;
        } else {
            expected(QStringLiteral("\"=\" or LIKE after ") + c->field);
        }
        next();
        const Token& v = current();
        // Only a literal may follow the operator, so a field cannot be compared with another
        // field. "=" takes text, a date or a number, while LIKE takes only quoted text.
        if (v.type != Token::Type::Text && v.type != Token::Type::Date && v.type != Token::Type::Number)
            expected(QStringLiteral("a value ('text', #date# or a number)"));
        if (c->op == PastelCondition::Operator::Like && v.type != Token::Type::Text)
            expected(QStringLiteral("a quoted pattern after LIKE"));
        c->value = v.value;
        next();
        return c;
    }

    std::vector<Token> m_tokens;
    size_t m_at = 0;
    int m_comparisons = 0;
};

}  // namespace

PastelQuery ParsePastelQuery(const QString& text)
{
    return Parser(text).query();
}

std::unique_ptr<PastelCondition> ParsePastelCondition(const QString& text)
{
    return Parser(text).conditionOnly();
}

bool PastelLike(const QString& text, const QString& pattern)
{
    // Greedy match with backtracking to the last "%", linear in practice.
    qsizetype t = 0;
    qsizetype p = 0;
    // star remembers the last "%" and resume the text position it has absorbed up to. On a
    // mismatch the "%" takes one more character and matching restarts after it. For "abc" against
    // "a%c": a matches, "%" sets star to 1 and resume to 1, "c" fails against "b", so t becomes 2,
    // "c" matches "c" and p reaches the end, giving true.
    qsizetype star = -1;
    qsizetype resume = 0;
    while (t < text.size()) {
        if (p < pattern.size() && pattern[p] == u'%') {
            star = p++;
            resume = t;
        } else if (p < pattern.size() &&
                   QStringView(pattern).mid(p, 1).compare(QStringView(text).mid(t, 1), Qt::CaseInsensitive) == 0) {
            ++p;
            ++t;
        } else if (star >= 0) {
            p = star + 1;
            t = ++resume;
        } else {
            return false;
        }
    }
    // Trailing "%" signs match an empty rest, so "ab%" matches "ab"; an empty pattern matches only
    // empty text.
    while (p < pattern.size() && pattern[p] == u'%')
        ++p;
    return p == pattern.size();
}

}  // namespace rvh
