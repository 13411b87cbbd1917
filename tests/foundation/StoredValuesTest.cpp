/*
 * Checks that values written through the data layer read back unchanged, or are refused by an
 * Error that is not a DatabaseError. A refusal's message must name the field and never quote the
 * statement's other values. The StoredValues fixture creates the table kValues describes, and
 * refusal() runs one statement and returns its message, failing the test when the value is stored
 * or reaches the driver. The cases cover text of many kinds, text that cannot round-trip, amounts
 * around the stored limit, dates at and beyond the handled years, and codes that match regardless
 * of letter case.
 */
#include "DataAccess.h"
#include "Dates.h"
#include "MoneyTesting.h"
#include "Schema.h"
#include "TestDatabase.h"

#include <gtest/gtest.h>

namespace rvh {
namespace {

// What the data layer stores must read back unchanged on both engines, or be refused
// before the driver sees it, with a message of ours naming the field.
const TableDef kValues{"StoredValues",
                       {
                           {"Id", ColumnType::Counter},
                           {"Code", ColumnType::Text, 50},
                           {"Name", ColumnType::Text},
                           {"Notes", ColumnType::Memo},
                           {"Amount", ColumnType::Money},
                           {"Day", ColumnType::Date},
                           {"Stamp", ColumnType::DateTime},
                       },
                       {},
                       {{"StoredValues_Code", {"Code"}, true}}};

// Code is limited to 50 characters and is covered by the unique index StoredValues_Code, which
// several tests below rely on.
class StoredValues : public DatabaseTest {
protected:
    const TableDef* scratchTable() const override { return &kValues; }

    // Counts the table's rows; every refusal must leave zero.
    int rows()
    {
        return connection().OpenRecordset(QStringLiteral("SELECT COUNT(*) FROM StoredValues")).field(0).toInt();
    }

    // The refusal's message; fails the test when the statement runs.
    QString refusal(const QString& sql, const QVariantList& params)
    {
        // DatabaseError is caught before Error, so a refusal that came from the driver counts as a
        // failure even though its message is still returned.
        try {
            connection().ExecuteSql(sql, params);
        } catch (const DatabaseError& e) {
            ADD_FAILURE() << "the driver refused it: " << e.message().toStdString();
            return e.message();
        } catch (const Error& e) {
            return e.message();
        }
        // Reached only when ExecuteSql returned, that is, when the value was stored.
        ADD_FAILURE() << "stored";
        return QString();
    }
};

TEST_P(StoredValues, TextReadsBackExactly)
{
    QString rightToLeft = QStringLiteral("שלום عليكم");
    rightToLeft += QChar(0x200F);  // right-to-left mark
    // Each text is stored with its name as the Code, then read back from Name (Text) and from
    // Notes (Memo). TenThousandCharacters is 769 repeats of 13 UTF-16 units plus three, ten
    // thousand in all.
    const std::pair<const char*, QString> texts[] = {
        {"Quotes", QStringLiteral("O'Neil \"Big\" `tick` ''")},
        {"Wildcards", QStringLiteral("100% _off_ [a-z]*?")},
        {"Backslashes", QStringLiteral("C:\\path\\n\\0 \\'")},
        {"Emoji", QStringLiteral("🚗💨 car 👍🏽")},
        {"RightToLeft", rightToLeft},
        {"Combining", QStringLiteral("e\u0301 n\u0303")},
        {"Blanks", QStringLiteral("  padded\r\n\ttabbed  ")},
        {"TenThousandCharacters", QStringLiteral("0123456789é🚗").repeated(769) + QStringLiteral("xyz")},
        {"Empty", QStringLiteral("")},
    };
    for (const auto& [name, text] : texts) {
        SCOPED_TRACE(name);
        connection().ExecuteSql(QStringLiteral("INSERT INTO StoredValues (Code, Name, Notes) VALUES (?, ?, ?)"),
                                {QString::fromLatin1(name), text, text});
        Recordset rs = connection().OpenRecordset(QStringLiteral("SELECT Name, Notes FROM StoredValues WHERE Code = ?"),
                                                  {QString::fromLatin1(name)});
        ASSERT_FALSE(rs.eof());
        EXPECT_EQ(rs[QStringLiteral("Name")].value().toString(), text);
        EXPECT_EQ(rs[QStringLiteral("Notes")].value().toString(), text);
        // Only texts within Code's 50-character limit can become a code, so the long text skips
        // this.
        if (text.size() <= 50) {
            // Found again by the text itself.
            connection().ExecuteSql(QStringLiteral("UPDATE StoredValues SET Code = ? WHERE Code = ?"),
                                    {text, QString::fromLatin1(name)});
            // The text itself is the LIKE value, so quotes, wildcards and backslashes in it must
            // still find the row.
            EXPECT_EQ(connection()
                          .OpenRecordset(QStringLiteral("SELECT Notes FROM StoredValues WHERE Code LIKE ?"), {text})
                          .field(0)
                          .value()
                          .toString(),
                      text);
        }
    }
}

TEST_P(StoredValues, TextThatCannotBeStoredUnchangedIsRefusedNamingTheField)
{
    // None of these can be stored unchanged: an embedded NUL, a high surrogate with no low one
    // after it, a low one with nothing before it, and a low one followed by a high one.
    const QString nul = QStringLiteral("before") + QChar(u'\0') + QStringLiteral("after");
    const QString loneHigh = QStringLiteral("car ") + QChar(0xD83D);
    const QString loneLow = QChar(0xDE97) + QStringLiteral(" car");
    const QString reversed = QStringLiteral("x") + QChar(0xDE97) + QChar(0xD83D);
    // Placed in the other parameters so the check below can show that messages never quote them.
    const QString secret = QStringLiteral("SecretOfTheRow");
    struct Case {
        const char* name;
        QString sql;
        QVariantList params;
        const char* field;
    };
    // The expected field is the column a marker is assigned to or compared with in a condition,
    // brackets and all, or its parameter number when no column can be named.
    const Case cases[] = {
        {"NulInInsert",
         QStringLiteral("INSERT INTO StoredValues (Code, Name, Notes) VALUES (?, ?, ?)"),
         {secret, secret, nul},
         "Notes"},
        {"NulInCode", QStringLiteral("INSERT INTO StoredValues (Code, Notes) VALUES (?, ?)"), {nul, secret}, "Code"},
        {"LoneHighSurrogateInUpdate",
         QStringLiteral("UPDATE StoredValues SET Notes = ?, Name = ? WHERE Code = ?"),
         {secret, loneHigh, secret},
         "Name"},
        {"LoneLowSurrogateInCondition",
         QStringLiteral("DELETE FROM StoredValues WHERE Code LIKE ?"),
         {loneLow},
         "Code"},
        {"ReversedPair", QStringLiteral("UPDATE StoredValues SET [Notes] = ?"), {reversed}, "Notes"},
        {"NoColumnToName",
         QStringLiteral("INSERT INTO StoredValues (Code, Notes) SELECT ?, ? FROM Parameter"),
         {secret, nul},
         "parameter 2"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const QString message = refusal(c.sql, c.params);
        EXPECT_TRUE(message.startsWith(QStringLiteral("The value for %1 cannot be stored").arg(QLatin1String(c.field))))
            << message.toStdString();
        EXPECT_FALSE(message.contains(secret)) << message.toStdString();
        // Nothing is stored; the update and delete cases run against the empty table.
        EXPECT_EQ(rows(), 0);
    }
}

TEST_P(StoredValues, AmountsWithinTheStoredLimitReadBackExactlyOthersAreRefused)
{
    struct Case {
        const char* name;
        const char* amount;
        bool stored;
    };
    // Magnitudes stop at 99999999999.99, yet four decimals are kept below that: 12345678901.2345
    // is stored while 99999999999.9901 is refused.
    const Case cases[] = {
        {"Largest", "99999999999.99", true},
        {"LargestNegative", "-99999999999.99", true},
        {"FourDecimalsOfElevenDigits", "12345678901.2345", true},
        {"Smallest", "0.0001", true},
        {"JustBeyond", "99999999999.9901", false},
        {"JustBeyondNegative", "-99999999999.9901", false},
        {"HundredBillion", "100000000000", false},
        {"ThirteenDigits", "1234567890123.4567", false},
        {"LargestOfTheType", "922337203685477.5807", false},
        {"SmallestOfTheType", "-922337203685477.5807", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Every case starts from an empty table, since each inserts the same Code.
        connection().ExecuteSql(QStringLiteral("DELETE FROM StoredValues"));
        const QString sql = QStringLiteral("INSERT INTO StoredValues (Code, Amount) VALUES (?, ?)");
        const QVariantList params{QStringLiteral("A"), moneyValue(c.amount)};
        if (!c.stored) {
            const QString message = refusal(sql, params);
            EXPECT_TRUE(message.startsWith(QStringLiteral("The value for Amount cannot be stored")))
                << message.toStdString();
            // The refusal quotes the limit.
            EXPECT_TRUE(message.contains(QStringLiteral("99999999999.99"))) << message.toStdString();
            EXPECT_EQ(rows(), 0);
            continue;
        }
        connection().ExecuteSql(sql, params);
        // SUM over the single row checks that the database's own arithmetic keeps the amount exact
        // too.
        Recordset rs = connection().OpenRecordset(
            QStringLiteral("SELECT Amount, SUM(Amount) AS Total FROM StoredValues GROUP BY Amount"));
        EXPECT_EQ(rs[QStringLiteral("Amount")].toMoney(), money(c.amount));
        EXPECT_EQ(rs[QStringLiteral("Total")].toMoney(), money(c.amount));
    }
}

TEST_P(StoredValues, DatesOutsideTheHandledYearsAreRefusedNullsStayNull)
{
    struct Case {
        const char* name;
        const char* column;
        QVariant value;
        bool stored;
    };
    // Dates of 1899 and of year 10000, a negative year and a time without a date are refused; null
    // dates and invalid variants are stored.
    const Case cases[] = {
        {"FirstDay", "Day", QDate(kFirstHandledYear, 1, 1), true},
        {"LastDay", "Day", QDate(kLastHandledYear, 12, 31), true},
        {"LeapDay", "Day", QDate(2024, 2, 29), true},
        {"NullDate", "Day", QDate(), true},
        {"NullVariant", "Day", QVariant(), true},
        {"LastMoment", "Stamp", QDateTime(QDate(9999, 12, 31), QTime(23, 59, 59)), true},
        {"NullDateTime", "Stamp", QDateTime(), true},
        {"Year10000", "Day", QDate(10000, 1, 1), false},
        {"Year1899", "Day", QDate(1899, 12, 30), false},
        {"NegativeYear", "Day", QDate(-44, 3, 15), false},
        {"TimestampOfYear10000", "Stamp", QDateTime(QDate(10000, 1, 1), QTime(0, 0)), false},
        {"TimestampOfYear1899", "Stamp", QDateTime(QDate(1899, 12, 31), QTime(23, 59, 59)), false},
        {"TimeWithoutDate", "Stamp", QDateTime(QDate(), QTime(10, 30)), false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        connection().ExecuteSql(QStringLiteral("DELETE FROM StoredValues"));
        const QString sql =
            QStringLiteral("INSERT INTO StoredValues (Code, [%1]) VALUES (?, ?)").arg(QLatin1String(c.column));
        const QVariantList params{QStringLiteral("D"), c.value};
        if (!c.stored) {
            const QString message = refusal(sql, params);
            EXPECT_TRUE(
                message.startsWith(QStringLiteral("The value for %1 cannot be stored").arg(QLatin1String(c.column))))
                << message.toStdString();
            EXPECT_EQ(rows(), 0);
            continue;
        }
        connection().ExecuteSql(sql, params);
        Recordset rs = connection().OpenRecordset(QStringLiteral("SELECT * FROM StoredValues"));
        const Field stored = rs[QString::fromLatin1(c.column)];
        // An invalid variant or a null date or date-time must be stored as NULL; any other value
        // must read back equal.
        if (!c.value.isValid() ||
            (c.value.typeId() == QMetaType::QDate ? c.value.toDate().isNull() : c.value.toDateTime().isNull()))
            EXPECT_TRUE(stored.isNull());
        else if (c.value.typeId() == QMetaType::QDate)
            EXPECT_EQ(stored.toDate(), c.value.toDate());
        else
            EXPECT_EQ(stored.toDateTime(), c.value.toDateTime());
    }
}

// 29 February of a non-leap year and a null date are refused, and a date-time follows its date: no
// date or year 10000 refuses it.
TEST(HandledDates, AreRealDatesOfTheYears1900To9999)
{
    EXPECT_TRUE(isHandledDate(QDate(1900, 1, 1)));
    EXPECT_TRUE(isHandledDate(QDate(9999, 12, 31)));
    EXPECT_FALSE(isHandledDate(QDate(1899, 12, 31)));
    EXPECT_FALSE(isHandledDate(QDate(10000, 1, 1)));
    EXPECT_FALSE(isHandledDate(QDate()));
    EXPECT_FALSE(isHandledDate(QDate(2023, 2, 29)));
    EXPECT_TRUE(isHandledDateTime(QDateTime(QDate(2024, 5, 1), QTime(9, 0))));
    EXPECT_FALSE(isHandledDateTime(QDateTime(QDate(), QTime(9, 0))));
    EXPECT_FALSE(isHandledDateTime(QDateTime(QDate(10000, 1, 1), QTime(9, 0))));
}

TEST_P(StoredValues, CodesMatchWithoutRegardToTheCaseOfAnyLetter)
{
    struct Case {
        const char* name;
        QString stored;
        QString typed;
        bool matches;
    };
    // Letters match in any case, Greek, Cyrillic and capital sharp s included. Accents still
    // count, sharp s is not SS, _ in the typed value is no wildcard, and a longer value does not
    // match.
    const Case cases[] = {
        {"Ascii", QStringLiteral("ABC-12"), QStringLiteral("abc-12"), true},
        {"Accented", QStringLiteral("ÉCLAIR"), QStringLiteral("éclair"), true},
        {"AccentedMixed", QStringLiteral("Ça Va"), QStringLiteral("çA vA"), true},
        {"AccentMatters", QStringLiteral("CAFÉ"), QStringLiteral("cafe"), false},
        {"Greek", QStringLiteral("ΑΛΦΑ"), QStringLiteral("αλφα"), true},
        {"Cyrillic", QStringLiteral("ЖУК"), QStringLiteral("жук"), true},
        {"SharpS", QStringLiteral("STRAẞE"), QStringLiteral("straße"), true},
        {"SharpSIsNotTwoLetters", QStringLiteral("STRASSE"), QStringLiteral("straße"), false},
        {"Wildcards", QStringLiteral("ABC"), QStringLiteral("A_C"), false},
        {"Longer", QStringLiteral("ÉCLAIR"), QStringLiteral("éclairs"), false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        connection().ExecuteSql(QStringLiteral("DELETE FROM StoredValues"));
        connection().ExecuteSql(QStringLiteral("INSERT INTO StoredValues (Code) VALUES (?)"), {c.stored});
        // Counts the rows meeting a condition, with the typed value bound.
        const auto count = [&](const QString& where) {
            return connection()
                .OpenRecordset(QStringLiteral("SELECT COUNT(*) FROM StoredValues WHERE %1").arg(where), {c.typed})
                .field(0)
                .toInt();
        };
        EXPECT_EQ(count(QStringLiteral("Code LIKE ?")), c.matches ? 1 : 0);
        EXPECT_EQ(count(QStringLiteral("Code = ?")), c.matches ? 1 : 0);
        // NOT LIKE gives the opposite count.
        EXPECT_EQ(count(QStringLiteral("Code NOT LIKE ?")), c.matches ? 0 : 1);
        // A unique code is unique without regard to case.
        if (c.matches)
            EXPECT_THROW(
                connection().ExecuteSql(QStringLiteral("INSERT INTO StoredValues (Code) VALUES (?)"), {c.typed}),
                DatabaseError);
        else
            EXPECT_NO_THROW(
                connection().ExecuteSql(QStringLiteral("INSERT INTO StoredValues (Code) VALUES (?)"), {c.typed}));
    }
    if (engine() == Engine::SQLite) {
        // The comparison is the column's own, so its index still serves look-ups.
        Recordset plan = connection().OpenRecordset(
            QStringLiteral("EXPLAIN QUERY PLAN SELECT Notes FROM StoredValues WHERE Code LIKE ?"),
            {QStringLiteral("é")});
        // Only the detail text, the last column of the plan's first row, is checked for the index.
        EXPECT_TRUE(plan.field(plan.fieldCount() - 1).toString().contains(QStringLiteral("INDEX StoredValues_Code")));
    }
}

RVH_INSTANTIATE_DATABASE_TEST(StoredValues);

}  // namespace
}  // namespace rvh
