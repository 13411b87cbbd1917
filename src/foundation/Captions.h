#pragma once

// The words windows and messages use for the business nouns, and the table of
// reservation statuses with their captions and colours.

#include <QString>
#include <array>

namespace rvh {

class Connection;

// Positions in the status table. Code refers to a status by position, so the
// order is fixed.
enum StatusIndex : int {
    StatusCancelled = 0,  // "C"
    StatusProvisional,    // "P"
    StatusConfirmed,      // "D"
    StatusOnRent,         // "L"
    StatusTermed,         // "A"
    StatusNonRev,         // "N"
    StatusOnNotice,       // "O"
    StatusS,              // "S": a code without caption or colour
    StatusPaid,           // "Q"
    StatusNonRevReturn,   // "B"
    StatusSupplierPaid,   // "F"
    StatusPaxContainer,   // "X": container reservation of daily trips
    StatusReplaced,       // "R"
    StatusCount
};

// The stored status codes, in the order of StatusIndex.
inline constexpr char kStatusCodes[StatusCount + 1] = "CPDLANOSQBFXR";

constexpr QLatin1String statusCodeAt(StatusIndex index)
{
    return QLatin1String(kStatusCodes + index, 1);
}

inline constexpr QLatin1String kStatusCancelled = statusCodeAt(StatusCancelled);
inline constexpr QLatin1String kStatusProvisional = statusCodeAt(StatusProvisional);
inline constexpr QLatin1String kStatusConfirmed = statusCodeAt(StatusConfirmed);
inline constexpr QLatin1String kStatusOnRent = statusCodeAt(StatusOnRent);
inline constexpr QLatin1String kStatusTermed = statusCodeAt(StatusTermed);
inline constexpr QLatin1String kStatusNonRev = statusCodeAt(StatusNonRev);
inline constexpr QLatin1String kStatusOnNotice = statusCodeAt(StatusOnNotice);
inline constexpr QLatin1String kStatusS = statusCodeAt(StatusS);
inline constexpr QLatin1String kStatusPaid = statusCodeAt(StatusPaid);
inline constexpr QLatin1String kStatusNonRevReturn = statusCodeAt(StatusNonRevReturn);
inline constexpr QLatin1String kStatusSupplierPaid = statusCodeAt(StatusSupplierPaid);
inline constexpr QLatin1String kStatusPaxContainer = statusCodeAt(StatusPaxContainer);
inline constexpr QLatin1String kStatusReplaced = statusCodeAt(StatusReplaced);

struct ReservationStatus {
    QString Code;  // as stored in Bookings.Status
    QString Caption;
    int Colour = 0;  // Windows 0x00BBGGRR
};

using StatusTable = std::array<ReservationStatus, StatusCount>;

class clsCaptions {
public:
    // The status table and captions; the distance unit stays empty.
    clsCaptions();
    // Also reads the distance unit from the Parameter row (empty when there is none).
    explicit clsCaptions(Connection& connection);

    const StatusTable& statuses() const { return m_statuses; }
    // Throws Error for an index outside the table.
    const ReservationStatus& status(int index) const;
    // The entry of a stored code, compared without regard to case; null when unknown.
    const ReservationStatus* findStatus(const QString& code) const;

    QString CustomerCaption() const { return QStringLiteral("Customer"); }
    QString CustomerCaptionPlural() const { return QStringLiteral("Customers"); }
    QString SupplierCaption() const { return QStringLiteral("Supplier"); }
    QString SupplierCaptionPlural() const { return QStringLiteral("Suppliers"); }
    QString ItemCaption() const { return QStringLiteral("Vehicle"); }
    QString ItemCaptionPlural() const { return QStringLiteral("Vehicles"); }
    QString RateCaption() const { return QStringLiteral("Rate"); }
    QString RateCaptionPlural() const { return QStringLiteral("Rates"); }
    QString CategoryCaption() const { return QStringLiteral("Category"); }
    QString CategoryCaptionPlural() const { return QStringLiteral("Categories"); }
    QString MaintenanceCaption() const { return QStringLiteral("Damage"); }
    QString MaintenanceCaptionPlural() const { return QStringLiteral("Damages"); }
    QString MaintenanceItemCaption() const { return QStringLiteral("Damaged Part"); }
    QString MaintenanceTypeCaption() const { return QStringLiteral("Damage Type"); }
    QString ReservationCaption() const { return QStringLiteral("Reservation"); }
    QString ReservationCaptionPlural() const { return QStringLiteral("Reservations"); }
    QString SubhireCaption() const { return QStringLiteral("Subhire"); }
    QString SubhireCaptionPlural() const { return QStringLiteral("Subhires"); }
    QString SubhireAbbrv() const { return QStringLiteral("SH"); }
    QString TagCaption() const { return QStringLiteral("Key"); }
    QString UpdateCaption() const { return QStringLiteral("Update"); }
    QString UpdateVerbCaption() const { return QStringLiteral("Updating"); }
    QString UpdatePastTenseCaption() const { return QStringLiteral("Updated"); }
    QString UnupdateCaption() const { return QStringLiteral("Unupdate"); }
    QString ActionStart() const { return QStringLiteral("Delivery"); }
    QString ActionStartPlural() const { return QStringLiteral("Deliveries"); }
    QString ActionEnd() const { return QStringLiteral("Collection"); }
    QString ActionEndPlural() const { return QStringLiteral("Collections"); }
    QString FormalAppTitle() const { return QStringLiteral("AUTO RENTAL / VEHICLE HIRE"); }
    QString serialNumber() const { return QStringLiteral("Registration Number"); }
    QString RestaurantCaption() const { return QString(); }
    QString ThirdPartyCaption() const { return QString(); }

    // The distance unit, "KM" while the company has left it empty; set again after the
    // company settings change.
    QString OdometerUnit() const;
    void setOdometerUnit(const QString& unit) { m_odometerUnit = unit.trimmed(); }

    // Refusal of a status change whose odometer reading out exceeds the reading in.
    QString odometerOutAboveInMessage(int targetStatus) const;
    // A reservation's accounting update that failed inside a larger operation.
    QString linkedUpdateFailedMessage() const;

private:
    StatusTable m_statuses;
    QString m_odometerUnit;
};

}  // namespace rvh
