/*
 * Tests the season setup window, where seasons follow one another without gaps. A new season
 * starts the day after the last one ends and its start can't be edited, and moving one season's
 * end moves the next one's start. Every apply or delete goes through a question answered from the
 * queue of interaction answers, and both the log of messages and SQL counts are checked. Only
 * seasons still marked "Provisional" can be changed or removed.
 */
#include "PricingWindowTest.h"
#include "frmSetupSeason.h"

#include <QDateEdit>
#include <QLineEdit>

namespace rvh {
namespace {

class SeasonWindow : public PricingWindowTest {};

TEST_P(SeasonWindow, AddsSeasonsOneAfterTheOtherAfterConfirmation)
{
    frmSetupSeason form(*context);
    auto* grid = child<QTableWidget>(form, "grdSeasons");
    auto* description = child<QLineEdit>(form, "txtDescription");
    auto* start = child<QDateEdit>(form, "dtpStart");
    auto* end = child<QDateEdit>(form, "dtpEnd");
    // With no seasons yet, the start date begins at 2024-03-15 and can be edited, since there is
    // no earlier season to follow.
    EXPECT_EQ(start->date(), QDate(2024, 3, 15));
    EXPECT_TRUE(start->isEnabled());

    interaction.answer(true);
    // An empty description is refused with a message.
    click(form, "cmdApply");
    EXPECT_EQ(interaction.log().last().message, QStringLiteral("Enter a Description for Season"));

    description->setText(QStringLiteral("Autumn"));
    start->setDate(QDate(2024, 4, 1));
    end->setDate(QDate(2024, 5, 31));
    interaction.answer(true);
    click(form, "cmdApply");
    // The confirmation comes first and the success message second, so these are the last two
    // entries of the log.
    EXPECT_EQ(interaction.log()[interaction.log().size() - 2].message, QStringLiteral("Apply Changes?"));
    EXPECT_EQ(interaction.log().last().message, QStringLiteral("Changes made successfully."));
    ASSERT_EQ(grid->rowCount(), 1);
    EXPECT_EQ(cell(grid, 0, 0), QStringLiteral("Autumn"));
    // A season that hasn't begun yet shows "Provisional" in its status column.
    EXPECT_EQ(cell(grid, 0, 3), QStringLiteral("Provisional"));

    click(form, "cmdNew");
    // Autumn ends on 2024-05-31, so the next season starts the following day, 2024-06-01, and the
    // start field is locked.
    EXPECT_EQ(start->date(), QDate(2024, 6, 1));
    EXPECT_FALSE(start->isEnabled());
    description->setText(QStringLiteral("Winter"));
    // An end equal to the start gives a season of zero days, which is refused.
    end->setDate(QDate(2024, 6, 1));
    interaction.answer(true);
    click(form, "cmdApply");
    EXPECT_EQ(interaction.log().last().message, QStringLiteral("A Season must be at least one day in length"));
    EXPECT_EQ(interaction.log().last().title, QStringLiteral("Invalid Season Length"));
    end->setDate(QDate(2024, 8, 31));
    interaction.answer(true);
    click(form, "cmdApply");
    ASSERT_EQ(grid->rowCount(), 2);

    // Moving the first season's end moves the second's start.
    grid->selectRow(0);
    EXPECT_EQ(description->text(), QStringLiteral("Autumn"));
    // Winter started on 2024-06-01; moving Autumn's end to 2024-06-15 should push Winter's start
    // to 2024-06-16, which the count below checks.
    end->setDate(QDate(2024, 6, 15));
    interaction.answer(true);
    click(form, "cmdApply");
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM Seasons WHERE DateStart = ?"), {QDate(2024, 6, 16)}), 1);

    grid->selectRow(1);
    interaction.answer(true);
    click(form, "cmdDelete");
    // The delete question names the season being removed.
    EXPECT_EQ(interaction.log().last().message, QStringLiteral("Delete Season: Winter ?"));
    EXPECT_EQ(grid->rowCount(), 1);
}

TEST_P(SeasonWindow, ASeasonAlreadyStartedCannotChange)
{
    // This season covers March 2024 around the window's current date, so the grid shows it as
    // "Started".
    db().ExecuteSql(QStringLiteral("INSERT INTO Seasons (Description, DateStart, DateEnd) VALUES ('Now', ?, ?)"),
                    {QDate(2024, 3, 1), QDate(2024, 3, 31)});
    frmSetupSeason form(*context);
    auto* grid = child<QTableWidget>(form, "grdSeasons");
    ASSERT_EQ(grid->rowCount(), 1);
    EXPECT_EQ(cell(grid, 0, 3), QStringLiteral("Started"));
    grid->selectRow(0);
    child<QLineEdit>(form, "txtDescription")->setText(QStringLiteral("Changed"));
    interaction.answer(true);
    click(form, "cmdApply");
    // Changing a started season is refused, and the count at the end shows the row kept its
    // description.
    EXPECT_EQ(interaction.log().last().message, QStringLiteral("Only Provisional Seasons may be Edit"));
    click(form, "cmdDelete");
    // Deleting it is refused as well, with its own title.
    EXPECT_EQ(interaction.log().last().message, QStringLiteral("Only Provisional Seasons may be Deleted"));
    EXPECT_EQ(interaction.log().last().title, QStringLiteral("Unable to Delete"));
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM Seasons WHERE Description = 'Now'")), 1);
}

RVH_INSTANTIATE_DATABASE_TEST(SeasonWindow);

}  // namespace
}  // namespace rvh
