/*
 * Tests FieldBindings<Sample>, which maps each widget to a Sample member through a member pointer
 * or a getter/setter pair; show fills the widgets from a record and read copies the widgets into
 * one. A single window holds one widget of each supported kind, so one show followed by a read
 * into a fresh Sample checks every binding in both directions.
 */
#include "FieldBindings.h"
#include "MoneyTesting.h"
#include "ScriptedInteraction.h"

#include <gtest/gtest.h>

namespace rvh {
namespace {

struct Sample {
    QString Name;
    QString Notes;
    bool Active = false;
    Money Price;
    int Count = 0;
    double Height = 0;
    QDate Day;
    QString Kind;
    int Branch = 0;
    // The levels are reachable only through an index, so they are bound with a pair of lambdas
    // rather than a member pointer.
    Money Level(int index) const { return m_levels[size_t(index)]; }
    void setLevel(int index, Money value) { m_levels[size_t(index)] = value; }

private:
    std::array<Money, 2> m_levels;
};

// One table shows a record in every kind of widget and reads back the same record.
TEST(FieldBindings, ShowingThenReadingGivesTheRecordBack)
{
    ScriptedInteraction interaction;
    QWidget window;
    auto* name = new QLineEdit(&window);
    auto* notes = new QPlainTextEdit(&window);
    auto* active = new QCheckBox(&window);
    // The Amount, Whole and Decimal kinds of ctlNumericEdit are bound to a Money, an int and a
    // double respectively.
    auto* price = new ctlNumericEdit(ctlNumericEdit::Kind::Amount, interaction, false, &window);
    auto* count = new ctlNumericEdit(ctlNumericEdit::Kind::Whole, interaction, false, &window);
    auto* height = new ctlNumericEdit(ctlNumericEdit::Kind::Decimal, interaction, false, &window);
    auto* day = new QDateEdit(&window);
    auto* kind = new QComboBox(&window);
    // Kind is bound by text and lists only Car and Van. Branch is bound by item data, so the value
    // 2 selects South.
    kind->addItems({QStringLiteral("Car"), QStringLiteral("Van")});
    auto* branch = new QComboBox(&window);
    branch->addItem(QStringLiteral("North"), 1);
    branch->addItem(QStringLiteral("South"), 2);
    ctlNumericEdit* levels[] = {new ctlNumericEdit(ctlNumericEdit::Kind::Amount, interaction, false, &window),
                                new ctlNumericEdit(ctlNumericEdit::Kind::Amount, interaction, false, &window)};

    FieldBindings<Sample> fields;
    // Each bind returns the bindings, so the calls chain.
    fields.bind(name, &Sample::Name)
        .bind(notes, &Sample::Notes)
        .bind(active, &Sample::Active)
        .bind(price, &Sample::Price)
        .bind(count, &Sample::Count)
        .bind(height, &Sample::Height)
        .bind(day, &Sample::Day)
        .bindText(kind, &Sample::Kind)
        .bindData(branch, &Sample::Branch);
    // Each lambda captures i by value, so each edit reads and writes its own level.
    for (int i = 0; i < 2; ++i)
        fields.bind(
            levels[i], [i](const Sample& s) { return s.Level(i); },
            [i](Sample& s, Money value) { s.setLevel(i, value); });

    Sample shown;
    shown.Name = QStringLiteral("Alpha");
    shown.Notes = QStringLiteral("two\nlines");
    shown.Active = true;
    shown.Price = money("12.50");
    shown.Count = 7;
    shown.Height = 2.25;
    shown.Day = QDate(2024, 5, 1);
    shown.Kind = QStringLiteral("Truck");  // not listed: added, so that saving keeps it
    shown.Branch = 2;
    // Only level 1 is set; level 0 keeps its default Money and reads back as Money().
    shown.setLevel(1, money("99.99"));
    fields.show(shown);
    // The Amount edit shows the price with two decimals.
    EXPECT_EQ(price->text(), QStringLiteral("12.50"));
    EXPECT_EQ(branch->currentText(), QStringLiteral("South"));
    EXPECT_EQ(kind->currentText(), QStringLiteral("Truck"));

    Sample read;
    // Reading into a default-constructed Sample shows that every value comes from the widgets, not
    // from the shown record.
    fields.read(read);
    EXPECT_EQ(read.Name, shown.Name);
    EXPECT_EQ(read.Notes, shown.Notes);
    EXPECT_TRUE(read.Active);
    EXPECT_EQ(read.Price, shown.Price);
    EXPECT_EQ(read.Count, 7);
    EXPECT_EQ(read.Height, 2.25);
    EXPECT_EQ(read.Day, shown.Day);
    EXPECT_EQ(read.Kind, QStringLiteral("Truck"));
    EXPECT_EQ(read.Branch, 2);
    EXPECT_EQ(read.Level(0), Money());
    EXPECT_EQ(read.Level(1), money("99.99"));
}

}  // namespace
}  // namespace rvh
