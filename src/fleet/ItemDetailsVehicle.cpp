/*
 * Reads and writes a vehicle's details row in ItemDetailsVehicle, keyed by the item's code. The
 * column map drives both loadColumns and saveRow. The m_IsNew flag picks insert or update:
 * NewDetails sets it, and LoadFromRs or a successful Save clears it.
 */
#include "ItemDetailsVehicle.h"

#include "Context.h"
#include "DataAccess.h"
#include "Errors.h"
#include "TextSizes.h"

namespace rvh {

clsItemDetailsVehicle::clsItemDetailsVehicle(Context& context) : m_context(&context)
{
    // Calling NewDetails here means a fresh object already holds today's licence date and counts
    // as new.
    NewDetails();
}

std::span<const ColumnMap<clsItemDetailsVehicle>> clsItemDetailsVehicle::columns()
{
    using D = clsItemDetailsVehicle;
    // Code is read on load and written only on insert, so an update never moves the row to another
    // key.
    static const ColumnMap<D> map[] = {
        {"Code", &D::m_Code, Loaded | Inserted},
        {"FirstMaintenance", &D::FirstMaintenance},
        {"RecurringMaintenanceValue", &D::RecurringMaintenanceValue},
        {"CurrentKM", &D::CurrentKM},
        {"NextServiceKM", &D::NextServiceKM},
        {"IsRecurringMaintenance", &D::IsRecurringMaintenance},
        {"Tyre", &D::Tyre},
        {"Spare", &D::Spare},
        {"Battery", &D::Battery},
        {"License", &D::License},
        {"DateSold", &D::DateSold},
    };
    return map;
}

void clsItemDetailsVehicle::NewDetails()
{
    const QDate today = m_context->clock().today();
    FirstMaintenance = 0;
    RecurringMaintenanceValue = 0;
    CurrentKM = 0;
    NextServiceKM = 0;
    IsRecurringMaintenance = false;
    Tyre.clear();
    Spare.clear();
    Battery.clear();
    License = today;
    // Empty until the vehicle is sold.
    DateSold = QDate();
    m_IsNew = true;
}

void clsItemDetailsVehicle::setCode(const QString& code)
{
    m_Code = code;
    if (code.isEmpty()) {
        NewDetails();
        return;
    }
    // The code goes to LIKE as given, and only the recordset's current, first row is read.
    Recordset rs = m_context->connection().OpenRecordset(
        QStringLiteral("SELECT * FROM ItemDetailsVehicle WHERE Code LIKE ?"), {code});
    if (rs.eof())
        NewDetails();
    else
        LoadFromRs(rs);
}

void clsItemDetailsVehicle::LoadFromRs(const Recordset& rs)
{
    loadColumns(*this, rs, columns());
    // A vehicle not sold has no sale date (a null date would read as today).
    if (rs.hasField(QStringLiteral("DateSold")) && rs.field(QStringLiteral("DateSold")).isNull())
        DateSold = QDate();
    m_IsNew = false;
}

void clsItemDetailsVehicle::Save(const QString& code)
{
    if (code.trimmed().isEmpty())
        throw Error(QStringLiteral("Vehicle details need the code of their item."));
    Connection& connection = m_context->connection();
    // The write works on a copy, so a refusal or a failed transaction leaves this object's code
    // and new flag untouched; they change only after the write succeeds.
    clsItemDetailsVehicle saved = *this;
    saved.m_Code = code;
    refuseOverlongText(QStringLiteral("ItemDetailsVehicle"), saved, columns());
    runInTransaction(connection,
                     [&] { saveRow(connection, QStringLiteral("ItemDetailsVehicle"), saved, columns(), m_IsNew); });
    m_Code = code;
    m_IsNew = false;
}

}  // namespace rvh
