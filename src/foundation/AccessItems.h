#pragma once

#include <QString>
#include <array>
#include <vector>

namespace rvh {

// The caption texts that the rights' names and the audit log's texts use. The
// start-up fills them from the caption object; the defaults are the
// vehicle-hire wording.
struct UserCaptions {
    QString ItemCaptionPlural = QStringLiteral("Vehicles");
    QString RateCaptionPlural = QStringLiteral("Rates");
    QString ReservationCaption = QStringLiteral("Reservation");
    QString RestaurantCaption;
    // The reservation status table's captions, by index.
    std::array<QString, 13> StatusCaption = {QStringLiteral("Cancelled"),     QStringLiteral("Provisional"),
                                             QStringLiteral("Confirmed"),     QStringLiteral("On Rent"),
                                             QStringLiteral("Termed"),        QStringLiteral("Non Rev"),
                                             QStringLiteral("On Notice"),     QString(),
                                             QStringLiteral("Paid"),          QStringLiteral("Non Rev Return"),
                                             QStringLiteral("Supplier Paid"), QStringLiteral("Pax Container"),
                                             QStringLiteral("Replaced")};
};

// Right bits: right number i has the bit 2^i.
enum AccessRight : qint64 {
    kEditItems = 1,
    kEditBranches = 2,
    kEditRates = 4,
    kEditCategories = 8,
    kUpdateInvoices = 16,
    kSelectDatabase = 32,
    kThirdPartyInterface = 64,
    kUsersSetup = 128,
    kEditReservationDetails = 256,
    kItemGrid = 512,
    kRestaurant = 1024,
    kBar = 2048,
    kSupervisorCashup = 4096,
    kShop = 8192,
    kUnupdateInvoices = 16384,
    kIssueCreditNotes = 32768,
    kNegativeReceipts = 65536,
    kShowFinancialInfo = 131072,
};

// Rights 0-9 and 14; a user is an administrator when the mask is exactly this.
inline constexpr qint64 kAdministratorMask = 17407;
// Rights 0-9, 14 and 17, as stored in Users.Permission.
inline const QString kSupervisorPermission = QStringLiteral("100100001111111111");
// Rights 0-9 and 14-17: the user of a database without users.
inline constexpr qint64 kDefaultUserMask = 246783;

enum class AccessKind { Setup, Module };

struct AccessItem {
    int number = 0;
    QString name;
    qint64 bit = 0;
    AccessKind kind = AccessKind::Setup;
    bool offered = false;  // shown in the user windows
};

// The table of the 18 rights (gAccessItems).
class clsAccessItems {
public:
    explicit clsAccessItems(const UserCaptions& captions = UserCaptions()) { Build(captions); }

    // Names the rights with the captions of the running system.
    void Build(const UserCaptions& captions);

    int Count() const { return int(m_items.size()); }
    const AccessItem& Item(int number) const { return m_items.at(size_t(number)); }
    const std::vector<AccessItem>& items() const { return m_items; }
    // The offered rights of one kind, in number order.
    std::vector<AccessItem> Offered(AccessKind kind) const;
    // Every offered right's bit.
    qint64 OfferedMask() const;

private:
    std::vector<AccessItem> m_items;
};

// The mask in base 2, most significant digit first, without leading zeros ("0" for 0).
QString ToBin(qint64 mask);
// Reads such digits back: the last character weighs 1, each one to the left twice as much.
qint64 ToDec(const QString& digits);

}  // namespace rvh
