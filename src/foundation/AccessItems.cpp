/*
 * Builds the table of 18 access rights. A right's number is its position in the rows array and its
 * bit is 1 shifted by that number, so the order must stay in step with the AccessRight values.
 * Offered and OfferedMask filter the table by the offered flag. ToBin and ToDec convert masks to
 * and from the text of base-2 digits that Users.Permission holds.
 */
#include "AccessItems.h"

namespace rvh {

bool IsSupervisorMask(qint64 mask)
{
    // A user counts as supervisor with the Supervisor Cashup bit, or when the mask's base-2 text
    // equals the stored supervisor permission exactly.
    return (mask & kSupervisorCashup) != 0 || ToBin(mask) == kSupervisorPermission;
}

void clsAccessItems::Build(const UserCaptions& captions)
{
    using K = AccessKind;
    struct Row {
        QString name;
        K kind;
        bool offered;
    };
    const Row rows[] = {
        {QStringLiteral("Edit ") + captions.ItemCaptionPlural, K::Setup, true},
        {QStringLiteral("Edit Branches"), K::Setup, true},
        {QStringLiteral("Edit ") + captions.RateCaptionPlural, K::Setup, true},
        {QStringLiteral("Edit Categories"), K::Setup, true},
        {QStringLiteral("Update Invoices"), K::Setup, true},
        {QStringLiteral("Select Ravlon Database"), K::Setup, true},
        {QStringLiteral("3rd Party Interface"), K::Setup, true},
        {QStringLiteral("Users Setup"), K::Setup, true},
        {QStringLiteral("Edit In ") + captions.ReservationCaption + QStringLiteral(" Details"), K::Setup, true},
        {QStringLiteral("Item Grid"), K::Module, true},
        {captions.RestaurantCaption, K::Module, false},
        {QStringLiteral("Bar"), K::Module, false},
        // Offered, so that a user can be made a supervisor in the user window.
        {QStringLiteral("Supervisor Cashup"), K::Module, true},
        {QStringLiteral("Shop"), K::Module, false},
        {QStringLiteral("Unupdate Invoices"), K::Setup, true},
        {QStringLiteral("Issue Credit Notes"), K::Setup, false},
        {QStringLiteral("Negative Receipts"), K::Setup, false},
        {QStringLiteral("Show Financial Info on Reports"), K::Setup, true},
    };
    // Clearing first lets Build be called again with new captions without doubling the table.
    m_items.clear();
    int number = 0;
    for (const Row& r : rows) {
        // Number 12, Supervisor Cashup, gets bit 1 << 12 = 4096, which matches kSupervisorCashup.
        m_items.push_back({number, r.name, qint64(1) << number, r.kind, r.offered});
        ++number;
    }
}

std::vector<AccessItem> clsAccessItems::Offered(AccessKind kind) const
{
    std::vector<AccessItem> offered;
    for (const AccessItem& item : m_items)
        if (item.offered && item.kind == kind)
            offered.push_back(item);
    return offered;
}

qint64 clsAccessItems::OfferedMask() const
{
    qint64 mask = 0;
    // Combines the bits of every offered right, of both kinds.
    for (const AccessItem& item : m_items)
        if (item.offered)
            mask |= item.bit;
    return mask;
}

QString ToBin(qint64 mask)
{
    return QString::number(mask, 2);
}

qint64 ToDec(const QString& digits)
{
    qint64 value = 0;
    // Any character other than '1' counts as a 0 digit, so "101" and "1x1" both give 5.
    // Surrounding spaces are trimmed first.
    for (const QChar c : digits.trimmed())
        value = value * 2 + (c == QLatin1Char('1') ? 1 : 0);
    return value;
}

}  // namespace rvh
