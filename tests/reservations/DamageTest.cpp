#include "ReservationTestSupport.h"
#include "reservations/Damage.h"
#include "reservations/Reservation.h"

namespace rvh {
namespace {

class Damages : public ReservationTest {
protected:
    clsDamage damage(const QString& description, const QString& rate = QString())
    {
        clsDamage d(*context);
        d.Description = description;
        d.Rate = rate;
        d.DamageDate = today();
        return d;
    }
};

TEST_P(Damages, AreNumberedOnTheReservationsItemByTheUser)
{
    addItem(QStringLiteral("CAR1"));
    addRate(QStringLiteral("SCRATCH"), QStringLiteral("250"));
    clsReservation r(*context);
    ASSERT_TRUE(r.LoadFromId(saved(QStringLiteral("CAR1"), today(), today().addDays(3))));

    EXPECT_EQ(
        RecordDamage(*context, r, damage(QStringLiteral("  Scratch on the left door "), QStringLiteral("scratch"))), 1);
    EXPECT_EQ(RecordDamage(*context, r, damage(QStringLiteral("Chipped windscreen"))), 2);

    const std::vector<clsDamage> recorded = DamagesOfReservation(*context, r.BookingNumber);
    ASSERT_EQ(recorded.size(), 2u);
    EXPECT_EQ(recorded[0].Number, 1);
    EXPECT_EQ(recorded[0].Description, QStringLiteral("Scratch on the left door"));
    EXPECT_EQ(recorded[0].Rate, QStringLiteral("scratch"));
    EXPECT_EQ(recorded[0].ItemCode, QStringLiteral("CAR1"));
    EXPECT_EQ(recorded[0].DamageDate, today());
    EXPECT_EQ(recorded[0].UserId, kUserId);
    EXPECT_EQ(recorded[1].Rate, QString());
}

TEST_P(Damages, AnIncompleteDamageIsRefusedAtItsFieldAndNothingIsWritten)
{
    addItem(QStringLiteral("CAR1"));
    clsReservation r(*context);
    ASSERT_TRUE(r.LoadFromId(saved(QStringLiteral("CAR1"), today(), today().addDays(3))));
    clsDamage undated = damage(QStringLiteral("Dent"));
    undated.DamageDate = QDate();
    const std::pair<clsDamage, const char*> cases[] = {
        {damage(QStringLiteral("   ")), "Description"},
        {undated, "DamageDate"},
        {damage(QStringLiteral("Dent"), QStringLiteral("NOSUCH")), "Rate"},
    };
    for (const auto& [d, field] : cases) {
        try {
            RecordDamage(*context, r, d);
            ADD_FAILURE() << field << " accepted";
        } catch (const Refusal& e) {
            EXPECT_EQ(e.field(), QString::fromLatin1(field));
        }
    }
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM Damages")), 0);
}

RVH_INSTANTIATE_DATABASE_TEST(Damages);

}  // namespace
}  // namespace rvh
