/*
 * Records damages found on hired items and reads them back with their costs. clsDamage maps a row
 * of Damages through its column map: LoadFromId and LoadFromRs fill it, and Validate refuses a
 * damage without a description or date, or with an unknown rate. RecordDamage checks the request
 * first, then in one transaction numbers and saves the damage, writes its MaintenanceCosts row
 * and, when the customer pays, adds a charge to the reservation. DamagesOfReservation loads a
 * reservation's damages and then sums each one's cost rows onto it.
 */
#include "Damage.h"

#include "Context.h"
#include "DataAccess.h"
#include "Reservation.h"
#include "ReservationAddCosts.h"
#include "Users.h"

namespace rvh {

namespace {

// The turn named in the Turns that RecordDamage's transaction runs with, around drawing the next
// damage number.
const QString kDamageNumbersTurn = QStringLiteral("Damages numbers");

}  // namespace

clsDamage::clsDamage(Context& context) : m_context(&context) {}

std::span<const ColumnMap<clsDamage>> clsDamage::columns()
{
    using D = clsDamage;
    // Built once and shared by every call. Cost and SubhireCharged have no column here, so the
    // column map neither loads nor saves them; only DamagesOfReservation fills them.
    static const ColumnMap<D> map[] = {
        {"Number", &D::Number},         {"Rate", &D::Rate},
        {"ResNum", &D::ResNum},         {"ItemCode", &D::ItemCode},
        {"DamageDate", &D::DamageDate}, {"Description", &D::Description},
        {"UserId", &D::UserId},
    };
    return map;
}

bool clsDamage::LoadFromId(qint64 number)
{
    // When no row matches, false is returned and the fields keep what they held.
    Recordset rs =
        m_context->connection().OpenRecordset(QStringLiteral("SELECT * FROM Damages WHERE Number = ?"), {number});
    if (rs.eof())
        return false;
    LoadFromRs(rs);
    return true;
}

void clsDamage::LoadFromRs(const Recordset& rs)
{
    loadColumns(*this, rs, columns());
}

void clsDamage::Validate() const
{
    if (Description.trimmed().isEmpty())
        throw Refusal(QStringLiteral("Please describe the damage."), kAppTitle, Interaction::Icon::Exclamation,
                      QStringLiteral("Description"));
    if (!DamageDate.isValid())
        throw Refusal(QStringLiteral("Please enter the date the damage was found."), kAppTitle,
                      Interaction::Icon::Exclamation, QStringLiteral("DamageDate"));
    // An empty rate passes. A given rate is trimmed and matched against Rates.Code with LIKE.
    if (!Rate.trimmed().isEmpty() &&
        m_context->connection()
            .OpenRecordset(QStringLiteral("SELECT Code FROM Rates WHERE Code LIKE ?"), {Rate.trimmed()})
            .eof())
        throw Refusal(QStringLiteral("There is no rate with the code '%1'.").arg(Rate.trimmed()), kAppTitle,
                      Interaction::Icon::Exclamation, QStringLiteral("Rate"));
}

qint64 RecordDamage(Context& context, const clsReservation& reservation, clsDamage damage, Money cost,
                    DamageChargedTo chargedTo)
{
    // The damage takes the reservation's number as its ResNum, so an unsaved reservation, still
    // numbered 0, is refused.
    if (reservation.BookingNumber == 0)
        throw Refusal(QStringLiteral("Save the reservation before recording a damage on it."));
    // The trimmed rate and description are what get stored, and the rate must be trimmed for the
    // empty-rate test below.
    damage.Rate = damage.Rate.trimmed();
    damage.Description = damage.Description.trimmed();
    damage.Validate();
    // A cost of exactly 0.00 records the damage alone and needs no rate.
    if (cost < Money())
        throw Refusal(QStringLiteral("The cost of a damage cannot be below 0.00."), kAppTitle,
                      Interaction::Icon::Exclamation, QStringLiteral("Cost"));
    if (cost > Money() && damage.Rate.isEmpty())
        throw Refusal(QStringLiteral("Please choose the damage type that charges for the cost."), kAppTitle,
                      Interaction::Icon::Exclamation, QStringLiteral("Rate"));
    // For the customer the sub-hire number is 0, and that 0 is what the MaintenanceCosts row
    // stores.
    const qint64 subhire = chargedTo == DamageChargedTo::Subhire ? reservation.SubhireNum : 0;
    if (chargedTo == DamageChargedTo::Subhire && subhire == 0)
        throw Refusal(
            QStringLiteral("Reservation %1 has no sub-hire to charge the damage to.").arg(reservation.BookingNumber));
    damage.ResNum = reservation.BookingNumber;
    damage.ItemCode = reservation.ItemCode;
    damage.UserId = context.gUser ? context.gUser->UserId : 0;
    Connection& c = context.connection();
    return runInTransaction(c, Turns{{kDamageNumbersTurn}, {}}, [&] {
        clsDamage row = damage;  // each attempt draws its number afresh
        // One above the current highest number, so a highest of 41 gives 42.
        row.Number = c.GetMaxValue(QStringLiteral("Damages"), QStringLiteral("Number")) + 1;
        saveRow(c, QStringLiteral("Damages"), row, clsDamage::columns(), true);
        if (cost > Money()) {
            // This cost line is used only to get the tax code of the damage's rate for the
            // MaintenanceCosts row.
            clsAddCost line(context);
            line.setRateCode(row.Rate);
            c.ExecuteSql(QStringLiteral("INSERT INTO MaintenanceCosts (DamageID, SubHireNum, Amount, TaxCode) "
                                        "VALUES (?, ?, ?, ?)"),
                         {row.Number, subhire, QVariant::fromValue(cost), line.TaxCode()});
            if (chargedTo == DamageChargedTo::Customer) {
                collReservationAddCosts costs(context);
                costs.LoadForReservation(reservation.BookingNumber);
                // The charge carries at most 200 characters of the description, for example
                // "Damage 42: Scratched door". Its amount is then set to the cost, and it is saved
                // with the reservation's other additional costs.
                clsAddCost& charged = costs.Add(
                    row.Rate, 1, QStringLiteral("Damage %1: %2").arg(row.Number).arg(row.Description.left(200)));
                charged.setAmount(cost);
                costs.Save(reservation.BookingNumber);
            }
        }
        return row.Number;
    });
}

std::vector<clsDamage> DamagesOfReservation(Context& context, qint64 bookingNumber)
{
    std::vector<clsDamage> damages;
    Recordset rs = context.connection().OpenRecordset(
        QStringLiteral("SELECT * FROM Damages WHERE ResNum = ? ORDER BY Number"), {bookingNumber});
    for (; !rs.eof(); rs.moveNext()) {
        clsDamage d(context);
        d.LoadFromRs(rs);
        damages.push_back(d);
    }
    rs.close();
    // Each cost row is added to the damage with the same number. A damage with several rows sums
    // their amounts and keeps the sub-hire of the last row read. A damage with no rows keeps a
    // zero cost.
    Recordset costs = context.connection().OpenRecordset(
        QStringLiteral("SELECT MC.DamageID, MC.SubHireNum, MC.Amount FROM MaintenanceCosts MC "
                       "INNER JOIN Damages D ON MC.DamageID = D.Number WHERE D.ResNum = ?"),
        {bookingNumber});
    for (; !costs.eof(); costs.moveNext())
        for (clsDamage& d : damages)
            if (d.Number == costs.field(0).toLong()) {
                d.Cost += costs.field(2).toMoney();
                d.SubhireCharged = costs.field(1).toLong();
            }
    return damages;
}

}  // namespace rvh
