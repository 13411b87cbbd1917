#pragma once

#include "frmGridItem.h"

#include <QString>

namespace rvh {

class Context;
class clsReservation;

struct ChartDocumentText {
    QString title;
    QString html;  // every value escaped
};

// A reservation's document on the company's letterhead, with the document's header and message.
ChartDocumentText ReservationDocument(Context& context, clsReservation& reservation, ChartDocument kind);

}  // namespace rvh
