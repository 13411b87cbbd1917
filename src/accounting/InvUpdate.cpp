/*
 * Routes each invoicing request to one of two targets chosen at construction: in-house numbering
 * when the accounting interface is None, otherwise the package invoicer, but only if a
 * PackageConnector service is registered. Every public operation goes through onTarget, which
 * clears DocumentNumber and ErrorDescription, runs the operation on whichever target exists,
 * copies that target's number back, and on an Error stores its message and rethrows.
 * UpdateReservation also walks back along the Bookings ReplacedBy chain, invoicing earlier
 * reservations. SelectAccounting and SelectReservationAccounting register the package, journal,
 * credit-note and reservation-accounting services on the context.
 */
#include "accounting/InvUpdate.h"

#include "Context.h"
#include "DataAccess.h"
#include "Errors.h"
#include "accounting/InvUpdatePastel.h"
#include "accounting/PackageConnector.h"
#include "reservations/Group.h"
#include "reservations/Reservation.h"
#include "reservations/ReservationAccounting.h"
#include "reservations/Subhire.h"

#include <algorithm>
#include <vector>

namespace rvh {

namespace {

// The reservation's invoice is posted after On Rent and Confirmed, once, to the interface's target.
class InvoicingReservationAccounting final : public ReservationAccounting {
public:
    explicit InvoicingReservationAccounting(Context& context) : m_context(context) {}
    // Each call builds a fresh clsInvUpdate, so the target follows the context's interface and
    // services at the time of the call; errors propagate to the caller.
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

// Every interface other than None counts as linked to a package.
bool NumbersInvoicesInHouse(AccountingInterface accountingInterface)
{
    return accountingInterface == AccountingInterface::None;
}

// With a linked interface but no registered PackageConnector, both pointers stay null and every
// operation throws a Refusal from onTarget.
clsInvUpdate::clsInvUpdate(Context& context) : m_context(context)
{
    if (NumbersInvoicesInHouse(context.gAccountingInterface)) {
        m_ravlon = std::make_unique<clsInvUpdateRavlon>(context);
        return;
    }
    const std::shared_ptr<PackageConnector> package = context.service<PackageConnector>();
    if (package)
        m_pastel = std::make_unique<clsInvUpdatePastel>(context, *package);
}

// The operation is a generic lambda taking auto&, so one body serves both target types; a throw
// leaves DocumentNumber empty, and only Error exceptions set ErrorDescription.
template <typename F>
void clsInvUpdate::onTarget(F&& operation)
{
    DocumentNumber.clear();
    ErrorDescription.clear();
    try {
        if (m_ravlon) {
            operation(*m_ravlon);
            DocumentNumber = m_ravlon->DocumentNumber;
        } else if (m_pastel) {
            operation(*m_pastel);
            DocumentNumber = m_pastel->DocumentNumber;
        } else {
            throw Refusal(
                QStringLiteral("Invoices cannot be sent to the accounting package: "
                               "no connection to it has been set up."));
        }
    } catch (const Error& e) {
        ErrorDescription = e.message();
        throw;
    }
}

void clsInvUpdate::UpdateReservation(clsReservation& reservation)
{
    onTarget([&](auto& target) {
        target.UpdateReservation(reservation);
        // Saved because invoicing each earlier reservation below overwrites the target's
        // DocumentNumber.
        const QString number = target.DocumentNumber;
        // The reservations this one replaced at change-overs, back along the chain.
        Connection& connection = m_context.connection();
        // Holds every booking visited, starting with the given one. For example, if 100 replaced
        // 90 and 90 replaced 80, walked grows to [100, 90, 80], and the loop ends when the query
        // for 80 finds nothing.
        std::vector<qint64> walked{reservation.BookingNumber};
        for (;;) {
            qint64 replaced = 0;
            bool invoiced = false;
            {
                // When several live bookings name the same replacement, only the lowest
                // BookingNumber is followed.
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
            // An already invoiced or unloadable link is not invoiced, but its number is in walked,
            // so the walk continues past it.
            if (!invoiced && earlier.LoadFromId(replaced))
                target.UpdateReservation(earlier);
        }
        // The number given to the reservation asked for.
        target.DocumentNumber = number;
    });
}

void clsInvUpdate::UpdateGroup(clsGroupReservation& group)
{
    onTarget([&](auto& target) { target.UpdateGroup(group); });
}

void clsInvUpdate::UpdateSubhire(clsSubhire& subhire)
{
    onTarget([&](auto& target) { target.UpdateSubhire(subhire); });
}

void clsInvUpdate::TransferCommission(clsSubhire& subhire)
{
    onTarget([&](auto& target) { target.TransferCommission(subhire); });
}

void SelectReservationAccounting(Context& context)
{
    // A linked interface without a package leaves no ReservationAccounting, so nothing posts
    // customer invoices.
    if (NumbersInvoicesInHouse(context.gAccountingInterface) || context.service<PackageConnector>())
        context.setService<ReservationAccounting>(std::make_shared<InvoicingReservationAccounting>(context));
    else
        context.setService<ReservationAccounting>(nullptr);
}

void SelectAccounting(Context& context, const std::shared_ptr<PackageConnector>& package)
{
    // For None, all three services are cleared whatever package is passed; the one package object
    // serves as both connector and journal.
    const bool linked = !NumbersInvoicesInHouse(context.gAccountingInterface);
    context.setService<PackageConnector>(linked ? package : nullptr);
    context.setService<AccountingJournal>(linked ? package : nullptr);
    context.setService<CreditNoteSender>(linked && package ? std::make_shared<PackageCreditNotes>(context, package)
                                                           : nullptr);
    // Runs last so it sees the PackageConnector just set.
    SelectReservationAccounting(context);
}

}  // namespace rvh
