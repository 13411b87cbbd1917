#include "accounting/InvUpdate.h"

#include "Context.h"
#include "DataAccess.h"
#include "Errors.h"
#include "reservations/Reservation.h"
#include "reservations/ReservationAccounting.h"
#include "reservations/Subhire.h"

#include <algorithm>
#include <vector>

namespace rvh {

namespace {

// The reservation's invoice is posted after On Rent and Confirmed, once.
class InHouseReservationAccounting final : public ReservationAccounting {
public:
    explicit InHouseReservationAccounting(Context& context) : m_context(context) {}
    void PostCustomerInvoice(clsReservation& reservation) override
    {
        if (reservation.Invoiced)
            return;
        clsInvUpdate update(m_context);
        update.UpdateReservation(reservation);
    }

private:
    Context& m_context;
};

}  // namespace

bool NumbersInvoicesInHouse(AccountingInterface accountingInterface)
{
    return accountingInterface == AccountingInterface::None;
}

clsInvUpdate::clsInvUpdate(Context& context) : m_context(context)
{
    if (NumbersInvoicesInHouse(context.gAccountingInterface))
        m_ravlon = std::make_unique<clsInvUpdateRavlon>(context);
}

clsInvUpdateRavlon& clsInvUpdate::inHouse()
{
    if (!m_ravlon) {
        ErrorDescription = QStringLiteral("Invoices cannot be sent to the accounting package from this workstation.");
        throw Refusal(ErrorDescription);
    }
    return *m_ravlon;
}

void clsInvUpdate::UpdateReservation(clsReservation& reservation)
{
    DocumentNumber.clear();
    ErrorDescription.clear();
    clsInvUpdateRavlon& target = inHouse();
    try {
        target.UpdateReservation(reservation);
        DocumentNumber = target.DocumentNumber;
        // The reservations this one replaced at change-overs, back along the chain.
        Connection& connection = m_context.connection();
        std::vector<qint64> walked{reservation.BookingNumber};
        for (;;) {
            qint64 replaced = 0;
            bool invoiced = false;
            {
                Recordset rs = connection.OpenRecordset(
                    QStringLiteral(
                        "SELECT BookingNumber, Invoiced FROM Bookings WHERE Status <> 'C' AND ReplacedBy = ? "
                        "ORDER BY BookingNumber"),
                    {walked.back()});
                if (rs.eof())
                    break;
                replaced = rs.field(0).toLong();
                invoiced = rs.field(1).toBool();
            }
            // A chain that loops back is walked once.
            if (std::find(walked.begin(), walked.end(), replaced) != walked.end())
                break;
            walked.push_back(replaced);
            clsReservation earlier(m_context);
            if (!invoiced && earlier.LoadFromId(replaced))
                target.UpdateReservation(earlier);
        }
    } catch (const Error& e) {
        ErrorDescription = e.message();
        throw;
    }
}

void clsInvUpdate::UpdateSubhire(clsSubhire& subhire)
{
    DocumentNumber.clear();
    ErrorDescription.clear();
    clsInvUpdateRavlon& target = inHouse();
    try {
        target.UpdateSubhire(subhire);
        DocumentNumber = target.DocumentNumber;
    } catch (const Error& e) {
        ErrorDescription = e.message();
        throw;
    }
}

void SelectReservationAccounting(Context& context)
{
    if (NumbersInvoicesInHouse(context.gAccountingInterface))
        context.setService<ReservationAccounting>(std::make_shared<InHouseReservationAccounting>(context));
    else
        context.setService<ReservationAccounting>(nullptr);
}

}  // namespace rvh
