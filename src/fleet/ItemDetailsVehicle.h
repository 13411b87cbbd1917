#pragma once

// The details of a vehicle (service intervals, odometer, tyres, licence), kept
// under the item's code in their own table.

#include "RecordMapping.h"

#include <QDate>
#include <QString>
#include <span>

namespace rvh {

class Context;

class clsItemDetailsVehicle {
public:
    // A new, unsaved details record (NewDetails).
    explicit clsItemDetailsVehicle(Context& context);

    // Zero numbers, empty texts, the licence date today and no sale date; IsNew. The code stays.
    void NewDetails();

    const QString& Code() const { return m_Code; }
    // A code loads that vehicle's details (none stored: NewDetails); an empty code resets.
    void setCode(const QString& code);
    // True until loaded or saved: Save inserts rather than updates.
    bool IsNew() const { return m_IsNew; }

    void LoadFromRs(const Recordset& rs);
    // Inserts when new, else updates the row of the code.
    void Save(const QString& code);

    static std::span<const ColumnMap<clsItemDetailsVehicle>> columns();

    int FirstMaintenance = 0;
    int RecurringMaintenanceValue = 0;
    int CurrentKM = 0;
    int NextServiceKM = 0;
    bool IsRecurringMaintenance = false;
    QString Tyre;
    QString Spare;
    QString Battery;
    QDate License;
    QDate DateSold;

private:
    Context* m_context;
    QString m_Code;
    bool m_IsNew = true;
};

}  // namespace rvh
