#pragma once

// A damage found on a hired item (table Damages), recorded against the reservation it
// was found on.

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

private:
    Context* m_context;
};

// Records the damage on the reservation's item with the next damage number, by the
// logged-in user. Returns the number.
qint64 RecordDamage(Context& context, const clsReservation& reservation, clsDamage damage);

// The damages recorded on a reservation, by number.
std::vector<clsDamage> DamagesOfReservation(Context& context, qint64 bookingNumber);

}  // namespace rvh
