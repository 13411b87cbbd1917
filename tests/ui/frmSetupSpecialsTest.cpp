/*
 * Tests the specials window: a list of specials, each with a description and a grid of schedule
 * lines built from a type, a day and a from/to time. Saving writes the special and its schedule
 * items. A new special left unsaved is offered for saving on close, and a refused save keeps the
 * window open. Deleting asks for confirmation through the queued answers.
 */
#include "PricingWindowTest.h"
#include "frmSetupSpecials.h"

#include <QComboBox>
#include <QLineEdit>
#include <QListWidget>
#include <QSpinBox>
#include <QTimeEdit>

namespace rvh {
namespace {

class SpecialsWindow : public PricingWindowTest {};

TEST_P(SpecialsWindow, KeepsASpecialWithItsScheduleAndOffersToSaveEditsLeftBehind)
{
    frmSetupSpecials form(*context);
    form.show();
    auto* list = child<QListWidget>(form, "lstSpecials");
    auto* description = child<QLineEdit>(form, "txtDescription");
    auto* schedule = child<QTableWidget>(form, "grdSchedule");
    EXPECT_EQ(list->count(), 0);

    click(form, "cmdNew");
    QTest::keyClicks(description, QStringLiteral("Happy Hour"));
    // Monthly type with day 11 gives a line that runs on the 11th of each month between the two
    // times.
    child<QComboBox>(form, "cboType")->setCurrentIndex(ScheduleMonthly);
    child<QSpinBox>(form, "txtDay")->setValue(11);
    child<QTimeEdit>(form, "tmeFrom")->setTime(QTime(17, 0));
    child<QTimeEdit>(form, "tmeTo")->setTime(QTime(18, 0));
    click(form, "cmdAddLine");
    ASSERT_EQ(schedule->rowCount(), 1);
    EXPECT_EQ(cell(schedule, 0, 0), QStringLiteral("11st (Monthly)"));
    click(form, "cmdSave");
    // The schedule line is stored with the day of the month, 11, in its Detail column.
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM SpecialScheduleItems s INNER JOIN Specials p "
                                   "ON s.SpecialId = p.Id WHERE p.Description = 'Happy Hour' AND s.Detail = 11")),
              1);

    // A line that ends before it starts is refused.
    child<QTimeEdit>(form, "tmeFrom")->setTime(QTime(19, 0));
    click(form, "cmdAddLine");
    EXPECT_EQ(interaction.log().last().message,
              QStringLiteral("The end of a schedule line must not lie before its start."));

    click(form, "cmdNew");
    // "Happy hour" differs from the saved "Happy Hour" only in the case of one letter.
    QTest::keyClicks(description, QStringLiteral("Happy hour"));
    interaction.answer(true);
    // Closing with unsaved changes asks whether to save; the queued yes tries the save, which is
    // refused because the description is a duplicate.
    click(form, "cmdClose");
    EXPECT_EQ(interaction.log()[interaction.log().size() - 2].message,
              QStringLiteral("Do you wish to save the changes to Happy hour ?"));
    EXPECT_EQ(interaction.log().last().message, QStringLiteral("Another special already has this description."));
    // The special could not be saved, so the window stays open.
    EXPECT_TRUE(form.isVisible());

    // A no is queued before moving to another row; afterwards only the first special is listed and
    // stored, so the second was never saved.
    interaction.answer(false);
    list->setCurrentRow(0);
    EXPECT_EQ(list->count(), 1);
    EXPECT_EQ(description->text(), QStringLiteral("Happy Hour"));
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM Specials")), 1);
}

TEST_P(SpecialsWindow, DeletingAsksFirst)
{
    db().ExecuteSql(QStringLiteral("INSERT INTO Specials (Description) VALUES ('Old')"));
    frmSetupSpecials form(*context);
    ASSERT_EQ(child<QListWidget>(form, "lstSpecials")->count(), 1);
    // A no to the confirmation leaves the special in place; the yes that follows removes it from
    // both the list and the table.
    interaction.answer(false);
    click(form, "cmdDelete");
    EXPECT_EQ(interaction.log().last().message, QStringLiteral("Are you sure you want to delete the special Old ?"));
    interaction.answer(true);
    click(form, "cmdDelete");
    EXPECT_EQ(child<QListWidget>(form, "lstSpecials")->count(), 0);
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM Specials")), 0);
}

RVH_INSTANTIATE_DATABASE_TEST(SpecialsWindow);

}  // namespace
}  // namespace rvh
