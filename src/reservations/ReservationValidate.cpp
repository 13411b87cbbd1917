#include "Reservation.h"

#include "fleet/FleetRefusal.h"

namespace rvh {

void clsReservation::Validate() const
{
    const clsCaptions& captions = fleet::captionsOf(*m_context);
    if (ItemCode.isEmpty())
        throw Refusal(QStringLiteral("Please select a ") + captions.ItemCaption().toLower() +
                                 QStringLiteral("."));
    if (ClientCode.isEmpty())
        throw Refusal(QStringLiteral("Please select a ") + captions.CustomerCaption().toLower() +
                                 QStringLiteral("."));
}

}  // namespace rvh
