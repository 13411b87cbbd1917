/*
 * Tests RecordDamage, which numbers each damage, checks its fields and throws a Refusal that names
 * the first bad field. It passes a cost either to the reservation's additional costs or to the
 * sub-hire's maintenance total. Each test builds an item, rates and a saved reservation through
 * the ReservationTest helpers. It then reads the result back through DamagesOfReservation, the
 * cost and sub-hire classes, and row counts.
 */
#include "ReservationTestSupport.h"
#include "reservations/Damage.h"
#include "reservations/Reservation.h"
#include "reservations/ReservationAddCosts.h"
#include "reservations/Subhire.h"

namespace rvh {
namespace {

class Damages : public ReservationTest {
protected:
    // The damage is built unsaved, dated today, with an empty rate unless one is given. Tests
    // change its fields before passing it to RecordDamage.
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

    // The description is stored trimmed. The rate keeps the case it was given in ("scratch"), even
    // though it was added as "SCRATCH".
    EXPECT_EQ(
        RecordDamage(*context, r, damage(QStringLiteral("  Scratch on the left door "), QStringLiteral("scratch"))), 1);
    // Numbers count up from 1, so the second damage recorded gets 2.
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
    addRate(QStringLiteral("DENT"), QStringLiteral("100"));
    clsDamage undated = damage(QStringLiteral("Dent"));
    // A null QDate makes the damage undated.
    undated.DamageDate = QDate();
    // Each case holds the damage, its cost as text, who bears the cost, and the field name the
    // Refusal must carry.
    const struct {
        clsDamage d;
        const char* cost;
        DamageChargedTo to;
        const char* field;
    } cases[] = {
        {damage(QStringLiteral("   ")), "0", DamageChargedTo::Customer, "Description"},
        {undated, "0", DamageChargedTo::Customer, "DamageDate"},
        {damage(QStringLiteral("Dent"), QStringLiteral("NOSUCH")), "0", DamageChargedTo::Customer, "Rate"},
        {damage(QStringLiteral("Dent")), "80", DamageChargedTo::Customer, "Rate"},  // a cost needs its rate
        {damage(QStringLiteral("Dent"), QStringLiteral("DENT")), "-1", DamageChargedTo::Customer, "Cost"},
        {damage(QStringLiteral("Dent"), QStringLiteral("DENT")), "80", DamageChargedTo::Subhire, ""},  // none
    };
    // A call that returns instead of throwing is logged with the field that got through. The last
    // case expects an empty field name, and the reservation in this test has no sub-hire.
    for (const auto& c : cases) {
        try {
            RecordDamage(*context, r, c.d, *Money::parse(QString::fromLatin1(c.cost)), c.to);
            ADD_FAILURE() << c.field << " accepted";
        } catch (const Refusal& e) {
            EXPECT_EQ(e.field(), QString::fromLatin1(c.field));
        }
    }
    // Both tables stay empty, so a refused damage leaves neither a damage row nor a maintenance
    // cost behind.
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM Damages")), 0);
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM MaintenanceCosts")), 0);
}

// The customer pays through the reservation's additional costs; the supplier of a
// sub-hire through the sub-hire's damages. The list shows each cost and who bears it.
TEST_P(Damages, ACostIsChargedToTheCustomerOrToTheSubhire)
{
    addItem(QStringLiteral("CAR1"));
    addRate(QStringLiteral("DENT"), QStringLiteral("100"));
    const qint64 number = saved(QStringLiteral("CAR1"), today(), today().addDays(3));
    // Sub-hire 31 is inserted and linked through SubhireNum before the reservation is loaded, so r
    // is loaded already carrying it.
    db().ExecuteSql(QStringLiteral("INSERT INTO Subhires (Number, ReservationNum) VALUES (31, ?)"), {number});
    db().ExecuteSql(QStringLiteral("UPDATE Bookings SET SubhireNum = 31 WHERE BookingNumber = ?"), {number});
    clsReservation r(*context);
    ASSERT_TRUE(r.LoadFromId(number));

    const qint64 customer = RecordDamage(*context, r, damage(QStringLiteral("Dented door"), QStringLiteral("DENT")),
                                         *Money::parse(QStringLiteral("80")), DamageChargedTo::Customer);
    const qint64 supplier = RecordDamage(*context, r, damage(QStringLiteral("Cracked mirror"), QStringLiteral("DENT")),
                                         *Money::parse(QStringLiteral("45.50")), DamageChargedTo::Subhire);
    // A damage with no cost adds no additional cost and no sub-hire charge, yet it is still
    // listed, with a zero cost.
    RecordDamage(*context, r, damage(QStringLiteral("Seat stain")));  // no cost: nothing charged

    collReservationAddCosts costs(*context);
    costs.LoadForReservation(number);
    ASSERT_EQ(costs.Count(), 1) << "only the customer's cost is billed with the hire";
    EXPECT_EQ(costs.Item(0).RateCode(), QStringLiteral("DENT"));
    EXPECT_EQ(costs.Item(0).InclAmount(), *Money::parse(QStringLiteral("80")));
    // If the customer's damage got number 1, the remark reads "Damage 1: Dented door".
    EXPECT_EQ(costs.Item(0).Remarks, QStringLiteral("Damage %1: Dented door").arg(customer));

    clsSubhire subhire(*context);
    ASSERT_TRUE(subhire.LoadFromId(31));
    // The 45.50 charged to the sub-hire shows up in its maintenance total, not in the
    // reservation's costs.
    EXPECT_EQ(subhire.GetMaintenanceTotal(), *Money::parse(QStringLiteral("45.50")));

    const std::vector<clsDamage> listed = DamagesOfReservation(*context, number);
    ASSERT_EQ(listed.size(), 3u);
    // The list comes back in the order the damages were recorded. SubhireCharged is 0 for the
    // customer's cost and 31 for the supplier's.
    EXPECT_EQ(listed[0].Cost, *Money::parse(QStringLiteral("80")));
    EXPECT_EQ(listed[0].SubhireCharged, 0);
    EXPECT_EQ(listed[1].Number, supplier);
    EXPECT_EQ(listed[1].Cost, *Money::parse(QStringLiteral("45.50")));
    EXPECT_EQ(listed[1].SubhireCharged, 31);
    EXPECT_TRUE(listed[2].Cost.isZero());
}

RVH_INSTANTIATE_DATABASE_TEST(Damages);

}  // namespace
}  // namespace rvh
