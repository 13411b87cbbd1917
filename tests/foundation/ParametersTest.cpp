#include "Captions.h"
#include "ColumnMapTesting.h"
#include "Context.h"
#include "DataAccess.h"
#include "Parameters.h"
#include "Schema.h"
#include "TestDatabase.h"

#include <gtest/gtest.h>
#include <QSet>
#include <vector>

namespace rvh {
namespace {

using Column = ColumnMap<clsParameters>;

// A value per column that differs from its neighbours' and from the defaults
// (Booleans alternate, so two rounds set each one both ways).
void fill(clsParameters& p, int round)
{
    int i = 0;
    for (const Column& c : clsParameters::columns()) {
        ++i;
        std::visit(
            [&](auto member) {
                using V = std::remove_cvref_t<decltype(p.*member)>;
                V& v = p.*member;
                if constexpr (std::is_same_v<V, QString>)
                    v = QStringLiteral("%1 r%2").arg(QLatin1String(c.column)).arg(round);
                else if constexpr (std::is_same_v<V, bool>)
                    v = (i + round) % 2 == 1;
                else if constexpr (std::is_same_v<V, Money>)
                    v = Money::fromUnits(10000 * i + 1234 + round);
                else if constexpr (std::is_same_v<V, QTime>)
                    v = QTime(round + 1, i % 60, (7 * i) % 60);
                else if constexpr (std::is_same_v<V, int> || std::is_same_v<V, qint64>)
                    v = 3 + i + 100 * round;
                else
                    FAIL() << c.column << " has a type this test does not fill";
            },
            c.member);
    }
}

std::vector<Column> columnsWhere(bool (*keep)(const Column&))
{
    std::vector<Column> kept;
    for (const Column& c : clsParameters::columns())
        if (keep(c))
            kept.push_back(c);
    return kept;
}

bool isSaved(const Column& c)
{
    return c.use & Updated;
}

class Parameters : public DatabaseTest {
protected:
    clsCaptions captions;

    // Writes the columns' values of the object straight to the row.
    void storeDirectly(const clsParameters& source, std::vector<Column> columns)
    {
        for (Column& c : columns)
            c.use = Updated;
        connection().ExecuteSql(updateStatement(QStringLiteral("Parameter"), std::span<const Column>(columns), {}),
                                columnValues(source, std::span<const Column>(columns), Updated));
    }

    // The row as stored, without the load rules.
    clsParameters storedRow()
    {
        std::vector<Column> plain(clsParameters::columns().begin(), clsParameters::columns().end());
        for (Column& c : plain)
            c.loadRule = nullptr;
        clsParameters row;
        Recordset rs = connection().OpenRecordset(QStringLiteral("SELECT * FROM Parameter"));
        EXPECT_FALSE(rs.eof());
        if (!rs.eof())
            loadColumns(row, rs, std::span<const Column>(plain));
        return row;
    }

    int rowCount()
    {
        return connection().OpenRecordset(QStringLiteral("SELECT COUNT(*) FROM Parameter")).field(0).toInt();
    }
};

TEST(ParameterColumns, EveryColumnOfTheTableIsCarriedOnceAndOnlyTheReadOnlyOnesAreNotSaved)
{
    const TableDef* table = findTable(QStringLiteral("Parameter"));
    ASSERT_NE(table, nullptr);
    QSet<QString> inTable;
    for (const ColumnDef& c : table->columns)
        inTable.insert(QString::fromLatin1(c.name));

    QSet<QString> mapped;
    QSet<QString> notSaved;
    for (const Column& c : clsParameters::columns()) {
        const QString name = QString::fromLatin1(c.column);
        EXPECT_FALSE(mapped.contains(name)) << c.column << " is mapped twice";
        EXPECT_TRUE(c.use & Loaded) << c.column;
        mapped.insert(name);
        if (!isSaved(c))
            notSaved.insert(name);
    }
    EXPECT_EQ(mapped, inTable);
    EXPECT_EQ(notSaved, (QSet<QString>{QStringLiteral("TaxCaption"), QStringLiteral("InterfacedWebfleet"),
                                       QStringLiteral("InterfacedBlackbee"), QStringLiteral("Version")}));
}

TEST(ParameterColumns, IndexedPropertiesReachTheirNumberedColumns)
{
    struct Indexed {
        const char* prefix;
        int first;  // the index of column 1
        int count;
        void (clsParameters::*set)(int, const QString&);
        QString (clsParameters::*get)(int) const;
    };
    const Indexed properties[] = {
        {"Address", 1, 5, &clsParameters::setAddress, &clsParameters::Address},
        {"UDFDesc", 0, 5, &clsParameters::setUDFDesc, &clsParameters::UDFDesc},
        {"ItemUDFDesc", 0, 5, &clsParameters::setItemUDFDesc, &clsParameters::ItemUDFDesc},
        {"RatesUDFDesc", 0, 5, &clsParameters::setRatesUDFDesc, &clsParameters::RatesUDFDesc},
        {"SupplierUDFDesc", 0, 5, &clsParameters::setSupplierUDFDesc, &clsParameters::SupplierUDFDesc},
        {"ItemUDFReminderDesc", 0, 2, &clsParameters::setItemUDFReminderDesc, &clsParameters::ItemUDFReminderDesc},
    };
    for (const Indexed& property : properties) {
        SCOPED_TRACE(property.prefix);
        clsParameters p;
        for (int n = 1; n <= property.count; ++n)
            (p.*property.set)(property.first + n - 1, QStringLiteral(" text %1 ").arg(n));
        int checked = 0;
        for (const Column& c : clsParameters::columns()) {
            const QString name = QString::fromLatin1(c.column);
            const QString number = name.mid(qstrlen(property.prefix));
            if (!name.startsWith(QLatin1String(property.prefix)) || number.size() != 1 || !number[0].isDigit())
                continue;
            EXPECT_EQ(columnText(p, c), QStringLiteral(" text %1 ").arg(number)) << c.column;
            ++checked;
        }
        EXPECT_EQ(checked, property.count);
        // Captions read back trimmed; the address as it was set.
        const QString first = (p.*property.get)(property.first);
        EXPECT_EQ(first, property.first == 1 ? QStringLiteral(" text 1 ") : QStringLiteral("text 1"));
        EXPECT_THROW((p.*property.get)(property.first - 1), Error);
        EXPECT_THROW((p.*property.set)(property.first + property.count, QString()), Error);
    }
}

TEST_P(Parameters, SaveWritesEverySavedColumnAndLeavesTheOthersAsStored)
{
    for (int round = 0; round < 2; ++round) {
        SCOPED_TRACE(round);
        clsParameters source;
        fill(source, round);
        storeDirectly(source, columnsWhere([](const Column& c) { return !isSaved(c); }));

        clsParameters saved(connection(), captions);
        fill(saved, round);
        saved.Save();

        const clsParameters stored = storedRow();
        for (const Column& c : clsParameters::columns())
            EXPECT_EQ(columnText(stored, c), columnText(source, c)) << c.column;

        // Loading gives the stored values, except where a load rule changes them.
        clsParameters expected = saved;
        for (const Column& c : clsParameters::columns())
            if (c.loadRule)
                c.loadRule(expected, c);
        const clsParameters loaded(connection(), captions);
        for (const Column& c : clsParameters::columns())
            EXPECT_EQ(columnText(loaded, c), columnText(expected, c)) << c.column;
        EXPECT_EQ(rowCount(), 1);
    }
}

QString loaded(const clsParameters& p, const char* column)
{
    for (const Column& c : clsParameters::columns())
        if (qstrcmp(c.column, column) == 0)
            return columnText(p, c);
    ADD_FAILURE() << column << " is not mapped";
    return {};
}

struct RuleCase {
    const char* name;
    std::vector<std::pair<const char*, QVariant>> stored;
    const char* column;
    const char* expected;
};

TEST_P(Parameters, LoadRulesCorrectStoredValues)
{
    const QVariant null;
    const QString empty = QStringLiteral("");
    const RuleCase cases[] = {
        {"CustInvDate 7 loads as 0", {{"CustInvDate", 7}}, "CustInvDate", "0"},
        {"CustInvDate 2 stays", {{"CustInvDate", 2}}, "CustInvDate", "2"},
        {"SuppInvDate -1 loads as 0", {{"SuppInvDate", -1}}, "SuppInvDate", "0"},
        {"CommissionInvDate 3 loads as 0", {{"CommissionInvDate", 3}}, "CommissionInvDate", "0"},
        {"CommissionInvDate 1 stays", {{"CommissionInvDate", 1}}, "CommissionInvDate", "1"},
        {"ExchangeToPound 0 loads as 1", {{"ExchangeToPound", 0}}, "ExchangeToPound", "1.0000"},
        {"ExchangeToPound null loads as 1", {{"ExchangeToPound", null}}, "ExchangeToPound", "1.0000"},
        {"ExchangeToPound 0.0001 stays", {{"ExchangeToPound", QStringLiteral("0.0001")}}, "ExchangeToPound", "0.0001"},
        {"ChargesUpdateMethod 255 takes CustInvDate 2",
         {{"CustInvDate", 2}, {"ChargesUpdateMethod", 255}},
         "ChargesUpdateMethod",
         "2"},
        {"ChargesUpdateMethod 255 takes CustInvDate after its own rule",
         {{"CustInvDate", 7}, {"ChargesUpdateMethod", 255}},
         "ChargesUpdateMethod",
         "0"},
        {"ChargesUpdateMethod 1 stays", {{"CustInvDate", 2}, {"ChargesUpdateMethod", 1}}, "ChargesUpdateMethod", "1"},
        {"empty UDFDesc3", {{"UDFDesc3", empty}}, "UDFDesc3", "User Defined Field 3"},
        {"blank SupplierUDFDesc5",
         {{"SupplierUDFDesc5", QStringLiteral("   ")}},
         "SupplierUDFDesc5",
         "User Defined Field 5"},
        {"null RatesUDFDesc1", {{"RatesUDFDesc1", null}}, "RatesUDFDesc1", "User Defined Field 1"},
        {"ItemUDFDesc2 trimmed", {{"ItemUDFDesc2", QStringLiteral(" Colour ")}}, "ItemUDFDesc2", "Colour"},
        {"empty ItemUDFReminderDesc1",
         {{"ItemUDFReminderDesc1", empty}},
         "ItemUDFReminderDesc1",
         "Vehicle User Defined Reminder 1"},
        {"null ItemUDFReminderDesc2",
         {{"ItemUDFReminderDesc2", null}},
         "ItemUDFReminderDesc2",
         "Vehicle User Defined Reminder 2"},
        {"CustInterfaceMode loads on", {{"CustInterfaceMode", false}}, "CustInterfaceMode", "True"},
        {"SuppInterfaceMode loads on", {{"SuppInterfaceMode", false}}, "SuppInterfaceMode", "True"},
    };
    for (const RuleCase& rule : cases) {
        SCOPED_TRACE(rule.name);
        for (const auto& [column, value] : rule.stored)
            connection().ExecuteSql(QStringLiteral("UPDATE Parameter SET %1 = ?").arg(QLatin1String(column)), {value});
        EXPECT_EQ(loaded(clsParameters(connection(), captions), rule.column), QString::fromLatin1(rule.expected));
    }
}

TEST_P(Parameters, CompanyNameWithApostrophesRoundTrips)
{
    const QString name = QStringLiteral("O'Brien's Hire ' Sons");
    clsParameters p(connection(), captions);
    p.CompanyName = name;
    p.Save();
    EXPECT_EQ(connection().OpenRecordset(QStringLiteral("SELECT CompanyName FROM Parameter")).field(0).toString(),
              name);
    p.CompanyName.clear();
    p.Refresh();
    EXPECT_EQ(p.CompanyName, name);
}

TEST_P(Parameters, MissingRowKeepsValuesUntilSaveAddsIt)
{
    connection().ExecuteSql(QStringLiteral("DELETE FROM Parameter"));
    clsParameters p(connection(), captions);
    EXPECT_EQ(p.CompanyName, QString());
    EXPECT_EQ(p.UDFDesc(0), QString());  // no defaults without a row
    EXPECT_TRUE(p.ExchangeToPound.isZero());
    EXPECT_FALSE(p.CustInterfaceMode);

    p.CompanyName = QStringLiteral("Kept");
    p.Refresh();
    EXPECT_EQ(p.CompanyName, QStringLiteral("Kept"));

    p.Save();
    p.Save();
    EXPECT_EQ(rowCount(), 1);
    EXPECT_EQ(clsParameters(connection(), captions).CompanyName, QStringLiteral("Kept"));
}

TEST_P(Parameters, ContextLoadsCaptionsThenParametersAndReleasesThemWithTheDatabase)
{
    connection().ExecuteSql(QStringLiteral("UPDATE Parameter SET OdometerUnit = ?, CompanyName = ?"),
                            {QStringLiteral("km"), QStringLiteral("Ravlon Hire")});
    Context context;
    context.openDatabase(database().location());
    context.loadCaptionsAndParameters(*context.gConnection);
    ASSERT_TRUE(context.gCaptions && context.gParameters);
    EXPECT_EQ(context.gCaptions->OdometerUnit(), QStringLiteral("km"));
    EXPECT_EQ(context.gParameters->CompanyName, QStringLiteral("Ravlon Hire"));
    EXPECT_EQ(context.gParameters->ItemUDFReminderDesc(0), QStringLiteral("Vehicle User Defined Reminder 1"));

    context.closeDatabase();
    EXPECT_FALSE(context.gCaptions || context.gParameters);
}

RVH_INSTANTIATE_DATABASE_TEST(Parameters);

}  // namespace
}  // namespace rvh
