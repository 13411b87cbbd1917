#pragma once

// The entry point of invoicing: hands each invoice to the target the
// workstation's accounting interface names.

#include "Context.h"
#include "accounting/InvUpdateRavlon.h"

#include <QString>
#include <memory>

namespace rvh {

class clsReservation;
class clsSubhire;

// True when the system numbers invoices itself (no package linked).
bool NumbersInvoicesInHouse(AccountingInterface accountingInterface);

class clsInvUpdate {
public:
    // The target is fixed by the context's accounting interface.
    explicit clsInvUpdate(Context& context);

    // Invoices the reservation, then each reservation it replaced at a change-over,
    // the one that one replaced and so on, skipping those cancelled or already
    // invoiced. Each invoice is written in its own transaction. Failures throw, with
    // their text also in ErrorDescription; DocumentNumber holds the given
    // reservation's invoice number.
    void UpdateReservation(clsReservation& reservation);
    void UpdateSubhire(clsSubhire& subhire);

    QString DocumentNumber;
    QString ErrorDescription;

private:
    // Throws when the interface sends invoices to a package, which is not connected yet.
    clsInvUpdateRavlon& inHouse();

    Context& m_context;
    std::unique_ptr<clsInvUpdateRavlon> m_ravlon;
};

// Points the context's reservation accounting at the in-house invoicing when the
// interface numbers invoices in-house, else clears it. Call at start-up.
void SelectReservationAccounting(Context& context);

}  // namespace rvh
