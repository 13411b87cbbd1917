/*
 * Tests deriveForSave, the step of a save that sets fields in memory before anything is written,
 * without a database. Each case sets the status and the item's subhire and daily hire flags, and
 * states whether the status notes and the cost code override survive. In every case the stamp
 * comes from the passed time, cut to whole seconds. The card number is masked and the CVV cleared.
 */
#include "Clock.h"
#include "Context.h"
#include "TestCases.h"
#include "reservations/Reservation.h"

#include <gtest/gtest.h>
#include <ostream>

namespace rvh {
namespace {

// What a save sets in memory before it writes, without a database.
struct DeriveCase {
    const char* name;
    QLatin1String status;
    bool subhireItem;
    bool dailyHireItem;
    // Whether StatusNotes survive; among these cases only the cancelled ones keep them.
    bool keepsNotes;
    // Whether OverrideCostCode and ResCostCode survive; here only subhire items that are not daily
    // hire items keep them.
    bool keepsCostCode;
};

// Lets gtest print a case by its name in failure messages.
void PrintTo(const DeriveCase& c, std::ostream* os)
{
    *os << c.name;
}

class ReservationDerive : public ::testing::TestWithParam<DeriveCase> {};

TEST_P(ReservationDerive, SetsTheStampCardNotesAndCostCode)
{
    const DeriveCase& c = GetParam();
    // The clock's time differs from the time passed below, showing that the stamp is taken from
    // the argument.
    Context context(std::make_unique<FixedClock>(QDateTime(QDate(2024, 3, 15), QTime(10, 0))));
    clsItem item(context);
    item.SubhireItem = c.subhireItem;
    item.DailyHireItem = c.dailyHireItem;
    clsReservation r(context);
    r.setStatus(c.status);
    r.StatusNotes = QStringLiteral("Customer called");
    r.OverrideCostCode = true;
    r.ResCostCode = QStringLiteral("CC9");
    r.DCCCNumber = QStringLiteral("4111 1111 1111 1234");
    r.CVVNum = QStringLiteral("987");

    r.deriveForSave(QDateTime(QDate(2024, 5, 2), QTime(14, 30, 15, 750)), item);

    // The 750 milliseconds are dropped.
    EXPECT_EQ(r.LastModified, QDateTime(QDate(2024, 5, 2), QTime(14, 30, 15)));
    // Only the last four digits stay, behind twelve asterisks.
    EXPECT_EQ(r.DCCCNumber, QStringLiteral("************1234"));
    EXPECT_TRUE(r.CVVNum.isEmpty());
    EXPECT_EQ(r.StatusNotes.isEmpty(), !c.keepsNotes);
    EXPECT_EQ(r.OverrideCostCode, c.keepsCostCode);
    EXPECT_EQ(r.ResCostCode.isEmpty(), !c.keepsCostCode);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, ReservationDerive,
    ::testing::Values(DeriveCase{"ProvisionalOwnItem", kStatusProvisional, false, false, false, false},
                      DeriveCase{"CancelledKeepsItsNotes", kStatusCancelled, false, false, true, false},
                      DeriveCase{"SubhireItemKeepsItsCostCode", kStatusConfirmed, true, false, false, true},
                      DeriveCase{"DailyHireSubhireItem", kStatusTermed, true, true, false, false},
                      DeriveCase{"CancelledSubhire", kStatusCancelled, true, false, true, true}),
    caseName<DeriveCase>);

}  // namespace
}  // namespace rvh
