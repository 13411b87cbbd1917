#pragma once

// A damage found on a hired item (table Damages), recorded against the reservation it
// was found on.

#include "Money.h"
#include "RecordMapping.h"

#include <QDate>
#include <QString>
#include <span>
#include <vector>

namespace rvh {

class Context;
class clsReservation;

class clsDamage {
public:
    explicit clsDamage(Context& context);

    bool LoadFromId(qint64 number);
    void LoadFromRs(const Recordset& rs);
    // Refuses (Refusal, with the field) a damage without a description or date, and a
    // rate code that is not a rate.
    void Validate() const;

    static std::span<const ColumnMap<clsDamage>> columns();

    qint64 Number = 0;  // 0 until recorded
    QString Rate;       // the rate that charges for it; may be empty
    qint64 ResNum = 0;
    QString ItemCode;
    QDate DamageDate;
    QString Description;
    qint64 UserId = 0;

    // Filled by DamagesOfReservation from the damage's costs (MaintenanceCosts).
    Money Cost;
    qint64 SubhireCharged = 0;  // the sub-hire that bears the cost; 0 for the customer

private:
    Context* m_context;
};

// Who pays for a damage: the customer, on the reservation's additional costs, or the
// supplier of the reservation's sub-hire (its damages, counted by the sub-hire's
// maintenance total).
enum class DamageChargedTo { Customer, Subhire };

// Records the damage on the reservation's item with the next damage number, by the
// logged-in user, and its cost when there is one: a MaintenanceCosts row of the damage
// (with the sub-hire's number when the sub-hire bears it) and, for the customer, an
// additional cost of the damage's rate. A cost needs a rate, is not below 0, and goes to
// a sub-hire only when the reservation has one (Refusal). One transaction. Returns the number.
qint64 RecordDamage(Context& context, const clsReservation& reservation, clsDamage damage, Money cost = {},
                    DamageChargedTo chargedTo = DamageChargedTo::Customer);

// The damages recorded on a reservation, by number, with their costs.
std::vector<clsDamage> DamagesOfReservation(Context& context, qint64 bookingNumber);

}  // namespace rvh
