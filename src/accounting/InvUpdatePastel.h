#pragma once

// Invoices handed to an accounting package: each reservation, group or sub-hire
// becomes one document the package numbers, and the number is recorded here.

#include "accounting/InvUpdateRavlon.h"
#include "accounting/PastelDocument.h"
#include "accounting/Unupdater.h"

#include <QString>
#include <memory>

namespace rvh {

class Context;
class PackageConnector;
class clsGroupReservation;
class clsReservation;
class clsSubhire;

// What the package gave a number the system already holds: the document is refused
// before the package keeps it, so nothing is sent and nothing recorded.
QString DuplicateInvoiceMessage();

class clsInvUpdatePastel {
public:
    clsInvUpdatePastel(Context& context, PackageConnector& package);

    // Builds the invoice, hands it to the package and, before the package keeps it,
    // records its number: the History row, the number on the source and, for Xero,
    // the invoice lock and callback mark, in one transaction. A number the system
    // already holds is refused (DuplicateInvoiceMessage) and nothing is kept; a document
    // whose transaction does not commit here is withdrawn from the package. A source
    // already invoiced, a document breaking a limit or the package's error throws,
    // with the text in ErrorDescription; DocumentNumber holds the number on success.
    void UpdateReservation(clsReservation& reservation);
    void UpdateGroup(clsGroupReservation& group);
    // A supplier invoice; a total of 0 or less is refused.
    void UpdateSubhire(clsSubhire& subhire);
    // Sends the sub-hire's commission (SubhireCommission) to the package as a journal of
    // the ETCommissionTransfer entry type, from CommissionControlAcc to
    // CommissionIncomeAcc under CommissionReference, and records the batch number as
    // clsInvUpdateRavlon::RecordCommission does, in one transaction: a journal whose
    // transaction does not commit is withdrawn from the package. Refuses as
    // clsInvUpdateRavlon does, and when either account is not set.
    void TransferCommission(clsSubhire& subhire);

    // The documents as they are sent. Texts taken from the customer's record that
    // are longer than the package holds (address, telephone, contact, fax) are cut
    // to fit, as are descriptions; note texts are wrapped across note lines. Codes
    // (account, inventory, cost code) and the order number are sent as they stand,
    // so that a code too long is refused rather than sent as another code.
    PastelDocumentHeader ReservationInvoice(clsReservation& reservation);
    PastelDocumentHeader GroupInvoice(clsGroupReservation& group);
    PastelDocumentHeader SubhireInvoice(clsSubhire& subhire);

    QString DocumentNumber;
    QString ErrorDescription;

private:
    void customerHeader(PastelDocumentHeader& document, const QString& customerCode, const QString& udfAddress);
    void addReservationLines(PastelDocumentHeader& document, clsReservation& reservation);

    Context& m_context;
    PackageConnector& m_package;
    clsInvUpdateRavlon m_ravlon;
};

// Credit and debit notes for the package: each mirrors the item lines of the invoice
// it reverses, rebuilt from the source, followed by the note's remarks.
class PackageCreditNotes final : public CreditNoteSender {
public:
    PackageCreditNotes(Context& context, std::shared_ptr<PackageConnector> package);
    QString SendCreditNote(const CreditNote& note) override;
    void WithdrawCreditNote(const CreditNote& note, const QString& number) override;

private:
    PastelDocumentHeader invoiceOf(const CreditNote& note);

    Context& m_context;
    std::shared_ptr<PackageConnector> m_package;
};

}  // namespace rvh
