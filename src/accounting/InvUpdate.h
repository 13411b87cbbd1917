#pragma once

// The entry point of invoicing: hands each invoice to the target the
// workstation's accounting interface names.

#include "Context.h"
#include "accounting/InvUpdatePastel.h"
#include "accounting/InvUpdateRavlon.h"

#include <QString>
#include <memory>

namespace rvh {

class PackageConnector;
class clsGroupReservation;
class clsReservation;
class clsSubhire;

// True when the system numbers invoices itself (no package linked).
bool NumbersInvoicesInHouse(AccountingInterface accountingInterface);

class clsInvUpdate {
public:
    // The target is fixed by the context's accounting interface: in-house numbering,
    // or the package the context's PackageConnector reaches.
    explicit clsInvUpdate(Context& context);

    // Invoices the reservation, then each reservation it replaced at a change-over,
    // the one that one replaced and so on, skipping those cancelled or already
    // invoiced. Each invoice is written in its own transaction. Failures throw, with
    // their text also in ErrorDescription; DocumentNumber holds the given
    // reservation's invoice number.
    void UpdateReservation(clsReservation& reservation);
    void UpdateGroup(clsGroupReservation& group);
    void UpdateSubhire(clsSubhire& subhire);
    // The sub-hire's commission: a journal to the package, or numbered in-house.
    void TransferCommission(clsSubhire& subhire);

    QString DocumentNumber;
    QString ErrorDescription;

private:
    // Runs the operation on the target, keeping its number and error text.
    template <typename F>
    void onTarget(F&& operation);

    Context& m_context;
    std::unique_ptr<clsInvUpdateRavlon> m_ravlon;
    std::unique_ptr<clsInvUpdatePastel> m_pastel;
};

// Points the context's reservation accounting at the invoicing of its accounting
// interface: in-house numbering, or the package the context's PackageConnector
// reaches. Call at start-up, after the package is set.
void SelectReservationAccounting(Context& context);

// Hangs the package on the context for the documents and journals of every
// interface but None (and for the ledgers of those that keep them, SelectLedgers),
// then selects the reservation accounting. Call at start-up.
void SelectAccounting(Context& context, const std::shared_ptr<PackageConnector>& package);

}  // namespace rvh
