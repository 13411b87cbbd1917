#include "Captions.h"
#include "Clock.h"
#include "Context.h"
#include "reservations/Reservation.h"

#include <gtest/gtest.h>

namespace rvh {
namespace {

// The hire window's required fields, checked by the reservation itself: the item
// first, then the customer, each named by its caption.
TEST(ReservationValidate, AnItemThenACustomerAreRequired)
{
    Context context{std::make_unique<FixedClock>(QDateTime(QDate(2024, 3, 15), QTime(10, 0)))};
    context.gCaptions = std::make_unique<clsCaptions>();
    const QString item = QStringLiteral("Please select a ") + context.gCaptions->ItemCaption().toLower() + u'.';
    const QString customer = QStringLiteral("Please select a ") + context.gCaptions->CustomerCaption().toLower() + u'.';
    struct Case {
        const char* item;
        const char* client;
        QString refusal;  // empty: accepted
    };
    for (const Case& c :
         {Case{"", "", item}, Case{"", "ACME", item}, Case{"CAR1", "", customer}, Case{"CAR1", "ACME", QString()}}) {
        clsReservation reservation(context);
        reservation.ItemCode = QLatin1String(c.item);
        reservation.ClientCode = QLatin1String(c.client);
        QString refused;
        try {
            reservation.Validate();
        } catch (const Refusal& e) {
            refused = e.message();
        }
        EXPECT_EQ(refused, c.refusal) << c.item << "/" << c.client;
    }
}

}  // namespace
}  // namespace rvh
