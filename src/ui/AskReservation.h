#pragma once

#include <QtGlobal>

namespace rvh {

class Context;

// Asks for a reservation number; 0 when cancelled or not a number (the user is told).
qint64 AskReservationNumber(Context& context);
// Tells the user that no reservation has the number.
void TellReservationNotFound(Context& context);

}  // namespace rvh
