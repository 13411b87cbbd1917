/*
 * Tests the access-rights helpers: ToBin and ToDec convert between permission masks and binary
 * digit text, clsAccessItems holds eighteen rights named partly from user captions, and clsUser
 * checks permission masks. MaskDigits runs each BinCase through both conversions, and the other
 * tests compare the rights table and the profile masks against each other.
 */
#include "AccessItems.h"
#include "Context.h"
#include "QtPrinters.h"
#include "Users.h"

#include <gtest/gtest.h>

namespace rvh {
namespace {

struct BinCase {
    qint64 mask;
    const char* digits;
};

// Lets GoogleTest print a case as "mask <-> digits" in failure output instead of raw bytes.
void PrintTo(const BinCase& c, std::ostream* os)
{
    *os << c.mask << " <-> " << c.digits;
}

class MaskDigits : public ::testing::TestWithParam<BinCase> {};

TEST_P(MaskDigits, ConvertBothWays)
{
    EXPECT_EQ(ToBin(GetParam().mask), QString::fromLatin1(GetParam().digits));
    EXPECT_EQ(ToDec(QString::fromLatin1(GetParam().digits)), GetParam().mask);
}

// ToBin writes no leading zeros and writes zero as "0", so each case round-trips exactly.
INSTANTIATE_TEST_SUITE_P(Masks, MaskDigits,
                         ::testing::Values(BinCase{5, "101"}, BinCase{0, "0"}, BinCase{1, "1"},
                                           BinCase{148479, "100100001111111111"}, BinCase{17407, "100001111111111"},
                                           BinCase{246783, "111100001111111111"}));

TEST(StoredMaskText, ReadsLeniently)
{
    // ToDec reads empty text as 0, trims spaces and accepts leading zeros, so " 00101 " gives 5.
    EXPECT_EQ(ToDec(QString()), 0);
    EXPECT_EQ(ToDec(QStringLiteral(" 00101 ")), 5);
}

TEST(AccessItems, HoldTheEighteenRightsNamedWithTheCaptions)
{
    UserCaptions captions;
    captions.RestaurantCaption = QStringLiteral("Restaurant");
    const clsAccessItems items(captions);
    ASSERT_EQ(items.Count(), 18);
    // Right i has number i and bit 1 << i, so right 17 is bit 131072.
    for (int i = 0; i < items.Count(); ++i) {
        EXPECT_EQ(items.Item(i).number, i);
        EXPECT_EQ(items.Item(i).bit, qint64(1) << i);
    }
    EXPECT_EQ(items.Item(0).name, QStringLiteral("Edit Vehicles"));
    EXPECT_EQ(items.Item(2).name, QStringLiteral("Edit Rates"));
    EXPECT_EQ(items.Item(8).name, QStringLiteral("Edit In Reservation Details"));
    // Right 10 takes its name from the restaurant caption, so renaming the caption renames the
    // right.
    EXPECT_EQ(items.Item(10).name, QStringLiteral("Restaurant"));
    EXPECT_EQ(items.Item(17).name, QStringLiteral("Show Financial Info on Reports"));

    QStringList modules;
    for (const AccessItem& item : items.Offered(AccessKind::Module))
        modules << item.name;
    // "Supervisor Cashup" is offered so that a user can be made a supervisor.
    EXPECT_EQ(modules, (QStringList{QStringLiteral("Item Grid"), QStringLiteral("Supervisor Cashup")}));
    // Eleven setup rights are offered.
    EXPECT_EQ(items.Offered(AccessKind::Setup).size(), 11u);
    // The Administrator profile holds every offered right; the old supervisor pattern
    // is every offered right but the cash-up.
    EXPECT_EQ(items.OfferedMask() & kAdministratorProfileMask, items.OfferedMask());
    EXPECT_EQ(ToBin(items.OfferedMask() & ~qint64(kSupervisorCashup)), kSupervisorPermission);
}

TEST(AccessItems, DefaultUserHoldsEverySetupRightAndOfModulesOnlyTheItemGrid)
{
    const clsAccessItems items;
    for (const AccessItem& item : items.items()) {
        // Each right is tested on its own bit: every setup right must be in the default mask, and
        // among modules only the item-grid bit may be.
        const bool held = (kDefaultUserMask & item.bit) != 0;
        if (item.kind == AccessKind::Setup)
            EXPECT_TRUE(held) << item.name.toStdString();
        else
            EXPECT_EQ(held, item.bit == kItemGrid) << item.name.toStdString();
    }
}

TEST(UserRights, CheckPermissionAndAdministrator)
{
    Context context;
    clsUser user(context);
    user.Permission = 0;
    EXPECT_FALSE(user.CheckPermission(kItemGrid));
    EXPECT_FALSE(user.IsAdministrator());

    user.Permission = kAdministratorMask;
    EXPECT_TRUE(user.IsAdministrator());
    EXPECT_TRUE(user.CheckPermission(kItemGrid));
    // With several bits, CheckPermission passes when any of them is held: the administrator mask
    // lacks kShowFinancialInfo, yet the pair passes because kUsersSetup is held.
    EXPECT_TRUE(user.CheckPermission(kUsersSetup | kShowFinancialInfo));
    EXPECT_FALSE(user.CheckPermission(kShowFinancialInfo));

    // Administrator plus the financial right: a supervisor, not an administrator.
    user.Permission = kAdministratorMask | kShowFinancialInfo;
    // Adding the financial right makes the mask no longer count as administrator, and its digits
    // equal the stored supervisor pattern.
    EXPECT_FALSE(user.IsAdministrator());
    EXPECT_EQ(ToBin(user.Permission), kSupervisorPermission);

    // Today's Administrator profile: every right but the other stations, a supervisor too.
    user.Permission = kAdministratorProfileMask;
    EXPECT_TRUE(user.IsAdministrator());
    EXPECT_TRUE(IsSupervisorMask(user.Permission));
    const clsAccessItems rights;
    // The profile holds every right except restaurant, bar and shop.
    for (const AccessItem& item : rights.items())
        EXPECT_EQ(user.CheckPermission(item.bit), item.bit != kRestaurant && item.bit != kBar && item.bit != kShop)
            << item.name.toStdString();
    EXPECT_FALSE(IsSupervisorMask(kAdministratorMask));
    EXPECT_TRUE(IsSupervisorMask(kItemGrid | kSupervisorCashup));

    // With a permission given, the user's own mask does not count.
    user.Permission = 0;
    // The second argument is checked instead of the user's zero mask: the default mask holds the
    // item grid but not the bar.
    EXPECT_TRUE(user.CheckPermission(kItemGrid, kDefaultUserMask));
    EXPECT_FALSE(user.CheckPermission(kBar, kDefaultUserMask));
}

}  // namespace
}  // namespace rvh
