/*
 * Builds the reservation status table and the user-facing wording built on the business captions.
 * The default constructor takes each status's code from its position in kStatusCodes, then fills
 * captions and colours for every status except StatusS. StatusS keeps an empty caption and colour
 * 0. The Connection constructor starts from that table and adds the distance unit from the
 * Parameter row. The message builders combine captions and the unit into complete sentences.
 */
#include "Captions.h"

#include "Connection.h"
#include "Errors.h"

namespace rvh {

clsCaptions::clsCaptions()
{
    // Codes are fixed by position; captions and colours follow.
    for (int i = 0; i < StatusCount; ++i)
        m_statuses[size_t(i)].Code = statusCodeAt(StatusIndex(i));

    const auto set = [this](StatusIndex index, const QString& caption, int colour) {
        m_statuses[size_t(index)].Caption = caption;
        m_statuses[size_t(index)].Colour = colour;
    };
    set(StatusCancelled, QStringLiteral("Cancelled"), 0xE0E0E0);
    set(StatusProvisional, QStringLiteral("Provisional"), 0xFF8080);
    set(StatusConfirmed, QStringLiteral("Confirmed"), 0xFFFF80);
    set(StatusOnRent, QStringLiteral("On Rent"), 0x8080FF);
    set(StatusTermed, QStringLiteral("Termed"), 0x80FF80);
    set(StatusNonRev, QStringLiteral("Non Rev"), 0x80FFFF);
    set(StatusOnNotice, QStringLiteral("On Notice"), 0x000000);
    set(StatusPaid, QStringLiteral("Paid"), 0x0000C0);
    set(StatusNonRevReturn, QStringLiteral("Non Rev Return"), 0x008000);
    set(StatusSupplierPaid, SupplierCaption() + QStringLiteral(" Paid"), 0xC000C0);
    set(StatusPaxContainer, QStringLiteral("Pax Container"), 0xFF00FF);
    set(StatusReplaced, QStringLiteral("Replaced"), 0x098AFF);
}

clsCaptions::clsCaptions(Connection& connection) : clsCaptions()
{
    Recordset rs = connection.OpenRecordset(QStringLiteral("SELECT OdometerUnit FROM Parameter"));
    // Only the first Parameter row is read. With no row, the unit stays empty and OdometerUnit
    // gives "KM".
    if (!rs.eof())
        setOdometerUnit(rs.field(0).toString());
}

QString clsCaptions::OdometerUnit() const
{
    // A unit that was blank, or only spaces (setOdometerUnit trims), falls back to "KM".
    return m_odometerUnit.isEmpty() ? QStringLiteral("KM") : m_odometerUnit;
}

const ReservationStatus& clsCaptions::status(int index) const
{
    // Checks the index before the array access, so a bad index throws Error instead of reading
    // outside the table.
    if (index < 0 || index >= StatusCount)
        throw Error(QStringLiteral("There is no reservation status %1.").arg(index));
    return m_statuses[size_t(index)];
}

const ReservationStatus* clsCaptions::findStatus(const QString& code) const
{
    for (const ReservationStatus& s : m_statuses)
        if (s.Code.compare(code.trimmed(), Qt::CaseInsensitive) == 0)
            return &s;
    return nullptr;
}

QString clsCaptions::odometerOutAboveInMessage(int targetStatus) const
{
    const QString unit = OdometerUnit().toUpper();
    // status() throws for a bad targetStatus. For example, a unit of "miles" and the On Rent index
    // give "The status cannot be changed to 'On Rent' because the", a line break, then "MILES Out
    // cannot be greater than the MILES In."
    return QStringLiteral("The status cannot be changed to '") + status(targetStatus).Caption +
           QStringLiteral("' because the \n") + unit + QStringLiteral(" Out cannot be greater than the ") + unit +
           QStringLiteral(" In.");
}

QString clsCaptions::linkedUpdateFailedMessage() const
{
    // With the fixed captions this reads "The update of the linked reservation failed."
    return QStringLiteral("The ") + UpdateCaption().toLower() + QStringLiteral(" of the linked ") +
           ReservationCaption().toLower() + QStringLiteral(" failed.");
}

}  // namespace rvh
