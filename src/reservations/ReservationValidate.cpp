/*
 * Refuses a reservation that has no item code or no customer code, naming the missing one by the
 * context's caption in lower case.
 */
#include "Context.h"
#include "Errors.h"
#include "Reservation.h"

namespace rvh {

void clsReservation::Validate() const
{
    const clsCaptions& captions = m_context->captions();
    if (ItemCode.isEmpty())
        throw Refusal(QStringLiteral("Please select a ") + captions.ItemCaption().toLower() + QStringLiteral("."));
    if (ClientCode.isEmpty())
        throw Refusal(QStringLiteral("Please select a ") + captions.CustomerCaption().toLower() + QStringLiteral("."));
}

}  // namespace rvh
