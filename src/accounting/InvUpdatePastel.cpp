/*
 * Builds package documents from reservations, groups and sub-hires and files them with the
 * package, with the in-house invoicer m_ravlon supplying invoice dates and recording the numbers.
 * Each Update method passes RunFiledInvoicing a callback that copies the source into an optional
 * working copy, re-reads its stored invoiced marks, builds the document and calls
 * fileSourceInvoice. Inside ImportDocument's callback, fileSourceInvoice refuses a number already
 * held and otherwise records it. The working copy is moved back into the caller's object
 * afterwards. TransferCommission files a two-line journal instead, and PackageCreditNotes rebuilds
 * the original invoice from its source to make credit or debit notes.
 */
#include "accounting/InvUpdatePastel.h"

#include "Context.h"
#include "DataAccess.h"
#include "Errors.h"
#include "accounting/PackageConnector.h"
#include "accounting/PastelParameter.h"
#include "customers/Customer.h"
#include "fleet/Item.h"
#include "fleet/Supplier.h"
#include "reservations/Group.h"
#include "reservations/Reservation.h"
#include "reservations/ReservationStatus.h"
#include "reservations/Subhire.h"

#include <QUuid>
#include <optional>

namespace rvh {

namespace {

QString cut(const QString& text, int width)
{
    // Trims before cutting, so surrounding spaces use no width: "  ABC  " cut to 2 gives "AB".
    return text.trimmed().left(width);
}

QString day(const QDate& date)
{
    // Two-digit day and month, four-digit year, separated by slashes.
    return date.toString(QStringLiteral("dd/MM/yyyy"));
}

QString ratePastelCode(Connection& connection, const QString& rateCode)
{
    // LIKE treats wildcard characters in the rate code as patterns; the first matching row wins,
    // and no match gives an empty code.
    Recordset rs =
        connection.OpenRecordset(QStringLiteral("SELECT PastelCode FROM Rates WHERE Code LIKE ?"), {rateCode});
    return rs.eof() ? QString() : rs.field(0).toString().trimmed();
}

void addNote(PastelDocumentHeader& document, const QString& text)
{
    // WrapNote splits the text into note-sized lines, each added as its own remark.
    for (const QString& line : WrapNote(text))
        document.AddRemark(line);
}

// One item line per charged cost; a text-only cost becomes note lines.
void addCostLines(PastelDocumentHeader& document, Connection& connection, const AddCostTable& costs,
                  const QString& costCode)
{
    for (const clsAddCost& cost : costs) {
        if (cost.IsRemarkLine()) {
            // Note costs prefer Remarks over the description, the reverse of item lines below.
            addNote(document, cost.Remarks.isEmpty() ? cost.Description() : cost.Remarks);
            continue;
        }
        PastelDocumentLine line;
        line.Code = ratePastelCode(connection, cost.RateCode());
        line.Description =
            cut(cost.Description().isEmpty() ? cost.Remarks : cost.Description(), kPastelLineDescriptionLength);
        // A line without a quantity is charged once at its amount.
        line.Qty = cost.Qty() == 0 ? 1 : cost.Qty();
        // Per-unit prices come from dividing the totals by the quantity: an amount of 300 with
        // quantity 3 gives 100 each, and quantity 0 becomes 1 so the division is defined.
        line.InclPrice = cost.Amount() / line.Qty;
        line.ExclPrice = cost.Excl() / line.Qty;
        line.PasTaxCode = cost.TaxCode();
        line.CostCode = costCode;
        document.AddLines(line);
    }
}

// Checks the source table's InvoiceNum and the history table's Inv_Id, both trimmed and compared
// case-insensitively; a match in either throws a Refusal with DuplicateInvoiceMessage.
void refuseDuplicate(Connection& connection, const QString& number, const char* sourceTable, const char* historyTable)
{
    const auto count = [&](const QString& sql) {
        Recordset rs = connection.OpenRecordset(sql, {number.trimmed()});
        // An empty result counts as no match.
        return rs.eof() ? 0 : rs.field(0).toLong();
    };
    if (count(QStringLiteral("SELECT COUNT(*) FROM ") + QLatin1String(sourceTable) +
              QStringLiteral(" WHERE UCase(Trim(InvoiceNum)) = UCase(?)")) > 0 ||
        count(QStringLiteral("SELECT COUNT(*) FROM ") + QLatin1String(historyTable) +
              QStringLiteral(" WHERE UCase(Trim(Inv_Id)) = UCase(?)")) > 0)
        throw Refusal(DuplicateInvoiceMessage());
}

// The stored marks (number, invoiced flag), read afresh inside the transaction: a source
// gone or invoiced meanwhile is refused. A group is invoiced once it holds a number.
void refuseInvoiced(Connection& connection, const QString& sql, qint64 number, const QString& word,
                    bool numberMarks = false)
{
    // Field 0 is the stored number and field 1 the invoiced flag, by the column order of each
    // caller's SELECT.
    Recordset rs = connection.OpenRecordset(sql, {number});
    if (rs.eof())
        throw Refusal(QStringLiteral("This ") + word + QStringLiteral(" has not been saved and cannot be invoiced."));
    // With numberMarks set, a non-blank stored number counts as invoiced even when the flag is
    // false.
    if (rs.field(1).toBool() || (numberMarks && !rs.field(0).toString().trimmed().isEmpty()))
        throw Refusal(QStringLiteral("This ") + word + QStringLiteral(" has already been invoiced (invoice ") +
                      rs.field(0).toString().trimmed() + QStringLiteral(")."));
}

// The invoice of one stored source (a reservation in Bookings, a group in Groups, a
// sub-hire in Subhires) handed to the package: numbered there, refused when that number is already used here,
// recorded by `record`, and for Xero locked until the package calls back. Returns the number.
QString fileSourceInvoice(PackageConnector& package, PackageFilings& filings, Connection& connection,
                          PastelDocumentHeader& document, bool xero, const char* table, const char* keyColumn,
                          qint64 key, const char* historyTable, const std::function<void(const QString&)>& record)
{
    // A fresh GUID is made per filing only when xero is set; otherwise the callback GUID is empty.
    const QString guid = xero ? QUuid::createUuid().toString() : QString();
    document.XeroCallbackGUID = guid;
    // The callback gets the package's number; the duplicate check runs before record, so a
    // duplicate records nothing, and a throw here leaves ImportDocument.
    document.ImportDocument(package, [&](const QString& number) {
        refuseDuplicate(connection, number, table, historyTable);
        record(number);
        // Table and key column are spliced into the SQL text, while the GUID and key are bound as
        // parameters.
        if (xero)
            connection.ExecuteSql(QStringLiteral("UPDATE %1 SET XeroInvoiceLocked = True, XeroCallbackGUID = ? "
                                                 "WHERE %2 = ?")
                                      .arg(QLatin1String(table), QLatin1String(keyColumn)),
                                  {guid, key});
    });
    // Registers the filed document with filings under its type name and number.
    filings.filed(DocumentTypeName(document.DocumentType), document.DocumentNumber);
    return document.DocumentNumber;
}

}  // namespace

QString DuplicateInvoiceMessage()
{
    // Used as the Refusal text when refuseDuplicate finds a match.
    return QStringLiteral("An invoice with the same invoice number has already been ") + QLatin1Char('\n') +
           QStringLiteral("by Ravlon Vehicle Hire. Be advised that this transaction will not ") +
           QStringLiteral("be recorded in the history records of Ravlon Vehicle Hire.");
}

// m_ravlon shares the context and supplies invoice dates and the recording of numbers.
clsInvUpdatePastel::clsInvUpdatePastel(Context& context, PackageConnector& package)
    : m_context(context), m_package(package), m_ravlon(context)
{
}

// Fills the address from the customer's five lines; a non-blank udfAddress replaces them, keeping
// at most five of its newline-separated lines. Only trailing blank lines are dropped. An unknown
// customer still gets its code, with no contact details.
void clsInvUpdatePastel::customerHeader(PastelDocumentHeader& document, const QString& customerCode,
                                        const QString& udfAddress)
{
    document.DataPath = m_package.DataPath();
    document.CustCode = customerCode.trimmed();
    clsCustomer customer(m_context);
    if (customer.LoadFromId(document.CustCode)) {
        for (int i = 0; i < 5; ++i)
            document.Address << cut(customer.Address(i), kPastelAddressLineLength);
        document.Telephone = cut(customer.Telephone, kPastelPhoneLength);
        document.Contact = cut(customer.Contact, kPastelPhoneLength);
        document.Fax = cut(customer.Fax, kPastelPhoneLength);
    }
    if (!udfAddress.trimmed().isEmpty()) {
        document.Address.clear();
        for (const QString& line : udfAddress.split(QLatin1Char('\n')))
            if (document.Address.size() < 5)
                document.Address << cut(line, kPastelAddressLineLength);
    }
    while (!document.Address.isEmpty() && document.Address.back().isEmpty())
        document.Address.removeLast();
    // The same three-line message goes on every customer document built here.
    document.Message = {QStringLiteral("Thank you for your support."), QStringLiteral("Please keep this invoice as"),
                        QStringLiteral("proof of purchase.")};
}

void clsInvUpdatePastel::addReservationLines(PastelDocumentHeader& document, clsReservation& reservation)
{
    // The one cost code is applied to the hire line and every additional-cost line.
    const QString costCode =
        reservation.OverrideCostCode ? reservation.ResCostCode.trimmed() : reservation.LinkedPastelCostCode().trimmed();
    PastelDocumentLine hire;
    hire.Code = reservation.LinkedPastelItemCode().trimmed();
    const QString description = reservation.Item().Description.trimmed();
    // A blank item description falls back to the item code.
    hire.Description = cut(description.isEmpty() ? reservation.ItemCode : description, kPastelLineDescriptionLength);
    hire.Qty = 1;
    hire.InclPrice = reservation.ItemPrice;
    hire.ExclPrice = reservation.ExclItemPrice();
    hire.PasTaxCode = int(reservation.TaxCode);
    hire.CostCode = costCode;
    document.AddLines(hire);
    addCostLines(document, m_context.connection(), reservation.AddCosts(), costCode);
}

PastelDocumentHeader clsInvUpdatePastel::ReservationInvoice(clsReservation& r)
{
    PastelDocumentHeader document;
    {
        // Parameters are loaded only to decide whether the item's first user-defined field is the
        // invoice address.
        clsPastelParameter parameters = PastelParameterFor(m_context);
        parameters.Load();
        customerHeader(document, r.ClientCode,
                       parameters.UseItemUDFAsInvoiceAddress ? r.Item().UserDefined(0) : QString());
    }
    document.OrderNumber = r.OrderNum.trimmed();
    document.InvoiceDate = m_ravlon.InvoiceDate(r);
    document.JobCode = r.OverrideCostCode ? r.ResCostCode.trimmed() : r.LinkedPastelCostCode().trimmed();
    addReservationLines(document, r);

    document.AddRemark(QStringLiteral("RAVLON NOTE:"));
    addNote(document,
            QStringLiteral("Booking was generated by Ravlon Vehicle Hire - NR : ") + QString::number(r.BookingNumber));
    document.AddRemark(QStringLiteral("Date Out : ") + day(r.ArrivalDate));
    document.AddRemark(QStringLiteral("Time Out : ") + r.ArrivalTime.toString(QStringLiteral("HH:mm")));
    document.AddRemark(QStringLiteral("Date In : ") + day(r.DepartureDate));
    document.AddRemark(QStringLiteral("Time In : ") + r.DepartureTime.toString(QStringLiteral("HH:mm")));
    // For example, KMOut 1000, KMIn 1350 and KMFree 200 give a total of 350 and 150 charged; the
    // max keeps the charged figure at 0 when the free allowance exceeds the distance.
    const qint64 distance = r.KMIn - r.KMOut;
    document.AddRemark(QStringLiteral("Km's Out : ") + QString::number(r.KMOut));
    document.AddRemark(QStringLiteral("Km's In : ") + QString::number(r.KMIn));
    document.AddRemark(QStringLiteral("Total Distance : ") + QString::number(distance));
    document.AddRemark(QStringLiteral("Distance Free : ") + QString::number(r.KMFree));
    document.AddRemark(QStringLiteral("Distance Charged : ") +
                       QString::number(std::max<qint64>(0, distance - r.KMFree)));
    if (!r.OrderNum.trimmed().isEmpty())
        addNote(document, QStringLiteral("Order NR : ") + r.OrderNum.trimmed());
    // Index driver - 1 into these arrays, while DriverDesc and DriverLicence take the 1-based
    // driver number.
    const QString ids[] = {r.Driver1IDNum, r.Driver2IDNum, r.Driver3IDNum};
    const QString passports[] = {r.Driver1Passport, r.Driver2Passport, r.Driver3Passport};
    for (int driver = 1; driver <= 3; ++driver) {
        const QString name = r.DriverDesc(driver).trimmed();
        const QString licence = r.DriverLicence(driver).trimmed();
        const QString id = ids[driver - 1].trimmed();
        const QString passport = passports[driver - 1].trimmed();
        // A driver with all four fields blank gets no notes; otherwise the name line is always
        // written and the rest only when present.
        if (name.isEmpty() && licence.isEmpty() && id.isEmpty() && passport.isEmpty())
            continue;
        addNote(document, QStringLiteral("Driver %1 : ").arg(driver) + name);
        if (!licence.isEmpty())
            addNote(document, QStringLiteral("Lic : ") + licence);
        if (!id.isEmpty())
            addNote(document, QStringLiteral("ID : ") + id);
        if (!passport.isEmpty())
            addNote(document, QStringLiteral("Pass : ") + passport);
    }
    return document;
}

PastelDocumentHeader clsInvUpdatePastel::GroupInvoice(clsGroupReservation& group)
{
    PastelDocumentHeader document;
    customerHeader(document, group.ClientCode, QString());
    document.InvoiceDate = m_ravlon.InvoiceDate(group);
    // Only members whose Status is not "C" add lines; the group's own costs follow with an empty
    // cost code.
    for (clsReservation& member : group.Reservations())
        if (member.Status() != QLatin1String("C"))
            addReservationLines(document, member);
    addCostLines(document, m_context.connection(), group.AddCosts(), QString());
    document.AddRemark(QStringLiteral("RAVLON NOTE:"));
    addNote(document, QStringLiteral("Group reservation was generated by Ravlon Vehicle Hire - Group NR : ") +
                          QString::number(group.Number));
    return document;
}

PastelDocumentHeader clsInvUpdatePastel::SubhireInvoice(clsSubhire& subhire)
{
    PastelDocumentHeader document;
    // A supplier invoice: supplier address lines skip blanks, unlike customerHeader, and the
    // contact comes from the sub-hire.
    document.DocumentType = PastelDocumentType::SupplierInvoice;
    document.DataPath = m_package.DataPath();
    document.CustCode = subhire.SupplierCode.trimmed();
    clsSupplier supplier(m_context);
    if (supplier.LoadFromId(document.CustCode)) {
        for (int i = 0; i < 5; ++i)
            if (const QString line = cut(supplier.Address(i), kPastelAddressLineLength); !line.isEmpty())
                document.Address << line;
        document.Telephone = cut(supplier.Telephone, kPastelPhoneLength);
        document.Fax = cut(supplier.Fax, kPastelPhoneLength);
    }
    document.Contact = cut(subhire.Contact, kPastelPhoneLength);
    document.OrderNumber = subhire.OrderNum.trimmed();
    document.InvoiceDate = m_ravlon.InvoiceDate(subhire);

    clsItem& item = subhire.Item();
    PastelDocumentLine hire;
    hire.Code = item.PastelCode.trimmed();
    // A blank item description falls back to OwnItem.
    hire.Description =
        cut(item.Description.isEmpty() ? subhire.OwnItem() : item.Description, kPastelLineDescriptionLength);
    hire.Qty = 1;
    hire.InclPrice = subhire.Price;
    hire.ExclPrice = subhire.PriceExcl();
    hire.PasTaxCode = int(subhire.TaxCode);
    hire.CostCode = item.PastelCostCode.trimmed();
    document.AddLines(hire);
    addCostLines(document, m_context.connection(), subhire.AddCosts(), hire.CostCode);
    if (!subhire.OrderNum.trimmed().isEmpty())
        addNote(document, QStringLiteral("Order NR : ") + subhire.OrderNum.trimmed());
    if (!subhire.InvNum.trimmed().isEmpty())
        addNote(document, QStringLiteral("Supplier Invoice NR: ") + subhire.InvNum.trimmed());
    return document;
}

void clsInvUpdatePastel::UpdateReservation(clsReservation& reservation)
{
    // Lower-cased caption used in refusal messages.
    const QString word = m_context.captions().ReservationCaption().toLower();
    const bool xero = m_context.gAccountingInterface == AccountingInterface::Xero;
    std::optional<clsReservation> work;
    RunFiledInvoicing(
        m_package, m_context.connection(), clsInvUpdateRavlon::CustomerInvoiceTurns(), DocumentNumber, ErrorDescription,
        [&](PackageFilings& filings) {
            // Emplacing inside the callback means each run starts from the caller's unchanged
            // object; the caller's object is replaced only after RunFiledInvoicing returns, so a
            // throw leaves it untouched.
            work.emplace(reservation);
            Connection& connection = m_context.connection();
            refuseInvoiced(connection,
                           QStringLiteral("SELECT InvoiceNum, Invoiced FROM Bookings WHERE BookingNumber = ?"),
                           reservation.BookingNumber, word);
            PastelDocumentHeader document = ReservationInvoice(*work);
            return fileSourceInvoice(m_package, filings, connection, document, xero, "Bookings", "BookingNumber",
                                     work->BookingNumber, "History",
                                     [&](const QString& number) { m_ravlon.RecordReservation(*work, number); });
        });
    reservation = std::move(*work);
    // Reloads to pick up the lock and GUID written straight to Bookings by fileSourceInvoice.
    if (xero)
        reservation.Reload();
}

void clsInvUpdatePastel::UpdateGroup(clsGroupReservation& group)
{
    std::optional<clsGroupReservation> work;
    RunFiledInvoicing(
        m_package, m_context.connection(), clsInvUpdateRavlon::CustomerInvoiceTurns(), DocumentNumber, ErrorDescription,
        [&](PackageFilings& filings) {
            work.emplace(group);
            Connection& connection = m_context.connection();
            // Uses the XeroInvoiced flag with numberMarks set, so any stored InvoiceNum also
            // refuses the group.
            refuseInvoiced(connection, QStringLiteral("SELECT InvoiceNum, XeroInvoiced FROM Groups WHERE [Number] = ?"),
                           group.Number, QStringLiteral("group"), true);
            RefuseMembersInvoicedAlone(connection, group.Number, m_context.captions().ReservationCaption().toLower());
            PastelDocumentHeader document = GroupInvoice(*work);
            // Groups have no Xero lock columns.
            return fileSourceInvoice(m_package, filings, connection, document, false, "Groups", "[Number]",
                                     work->Number, "History",
                                     [&](const QString& number) { m_ravlon.RecordGroup(*work, number); });
        });
    group = std::move(*work);
}

void clsInvUpdatePastel::UpdateSubhire(clsSubhire& subhire)
{
    const QString word = m_context.captions().SubhireCaption();
    const bool xero = m_context.gAccountingInterface == AccountingInterface::Xero;
    std::optional<clsSubhire> work;
    RunFiledInvoicing(m_package, m_context.connection(), clsInvUpdateRavlon::SupplierInvoiceTurns(), DocumentNumber,
                      ErrorDescription, [&](PackageFilings& filings) {
                          work.emplace(subhire);
                          Connection& connection = m_context.connection();
                          refuseInvoiced(connection,
                                         QStringLiteral("SELECT InvoiceNum, Invoiced FROM Subhires WHERE [Number] = ?"),
                                         subhire.Number, word.toLower());
                          // Refused before any document is built or sent.
                          if (work->GetInvoiceInclTotal() <= Money())
                              throw Refusal(QStringLiteral("A ") + word +
                                            QStringLiteral(" Invoice with a total of 0 or less cannot be updated."));
                          PastelDocumentHeader document = SubhireInvoice(*work);
                          // Duplicates are checked against SupplierHistory rather than History.
                          return fileSourceInvoice(
                              m_package, filings, connection, document, xero, "Subhires", "[Number]", work->Number,
                              "SupplierHistory", [&](const QString& number) { m_ravlon.RecordSubhire(*work, number); });
                      });
    subhire = std::move(*work);
}

void clsInvUpdatePastel::TransferCommission(clsSubhire& subhire)
{
    const QString word = m_context.captions().SubhireCaption().toLower();
    // Loaded once outside the callback; the account check runs after CommissionToTransfer, so that
    // call's refusals come first.
    clsPastelParameter parameters = PastelParameterFor(m_context);
    parameters.Load();
    std::optional<clsSubhire> work;
    RunFiledInvoicing(m_package, m_context.connection(), clsInvUpdateRavlon::CommissionTurns(), DocumentNumber,
                      ErrorDescription, [&](PackageFilings& filings) {
                          work.emplace(subhire);
                          const Money amount = m_ravlon.CommissionToTransfer(*work);
                          if (parameters.CommissionControlAcc.trimmed().isEmpty() ||
                              parameters.CommissionIncomeAcc.trimmed().isEmpty())
                              throw Refusal(
                                  QStringLiteral("The commission control and income accounts must be set in the "
                                                 "accounting parameters before commission can be transferred."));
                          JournalLine line;
                          line.Date = m_ravlon.CommissionDate(*work);
                          line.EntryType = parameters.ETCommissionTransfer.trimmed();
                          line.Reference = CommissionReference(work->Number);
                          line.Description = cut(
                              QStringLiteral("Commission ") + word + QLatin1Char(' ') + QString::number(work->Number),
                              kPastelLineDescriptionLength);
                          // Both lines share the date, entry type, reference and description and
                          // carry the same amount, so the journal balances: with 50, the control
                          // account is debited 50 and income credited 50.
                          JournalLine debit = line;
                          debit.Account = parameters.CommissionControlAcc.trimmed();
                          debit.Debit = amount;
                          JournalLine credit = line;
                          credit.Account = parameters.CommissionIncomeAcc.trimmed();
                          credit.Credit = amount;
                          // The package's batch number is filed as a journal, then recorded with
                          // the amount.
                          QString number = m_package.ImportJournal({debit, credit});
                          filings.filed(kJournalFilingKind, number);
                          m_ravlon.RecordCommission(*work, number, amount);
                          return number;
                      });
    subhire = std::move(*work);
}

PackageCreditNotes::PackageCreditNotes(Context& context, std::shared_ptr<PackageConnector> package)
    : m_context(context), m_package(std::move(package))
{
}

PastelDocumentHeader PackageCreditNotes::invoiceOf(const CreditNote& note)
{
    // Each call reloads the source by number through a fresh invoicer; a source that fails to load
    // throws an Error.
    clsInvUpdatePastel invoices(m_context, *m_package);
    switch (note.source) {
    case CreditNote::Source::Reservation: {
        clsReservation reservation(m_context);
        if (reservation.LoadFromId(note.sourceNumber))
            return invoices.ReservationInvoice(reservation);
        break;
    }
    case CreditNote::Source::Group: {
        clsGroupReservation group(m_context);
        if (group.LoadFromId(note.sourceNumber))
            return invoices.GroupInvoice(group);
        break;
    }
    case CreditNote::Source::Subhire: {
        clsSubhire subhire(m_context);
        if (subhire.LoadFromId(note.sourceNumber))
            return invoices.SubhireInvoice(subhire);
        break;
    }
    }
    throw Error(QStringLiteral("The invoiced record %1 no longer exists.").arg(note.sourceNumber));
}

QString PackageCreditNotes::SendCreditNote(const CreditNote& note)
{
    const PastelDocumentHeader invoice = invoiceOf(note);
    // A copy, so the original invoice's lines can still be filtered after document.Lines is
    // cleared.
    PastelDocumentHeader document = invoice;
    // Debit notes become supplier debit notes and everything else customer credit notes;
    // WithdrawCreditNote uses the same choice.
    document.DocumentType =
        note.isDebitNote() ? PastelDocumentType::SupplierDebitNote : PastelDocumentType::CustomerCreditNote;
    document.CustCode = note.accountCode;
    document.InvoiceDate = note.date;
    // The invoice's own notes describe the hire; the note names what it reverses.
    document.Lines.clear();
    // Only item lines are carried over; the invoice's other lines are dropped before the note's
    // remarks are added.
    for (const PastelDocumentLine& line : invoice.Lines)
        if (line.LineType == PastelLineType::Item)
            document.AddLines(line);
    for (const QString& remark : note.remarks)
        document.AddRemark(remark);
    // Imported without a numbering callback, so nothing is checked or recorded here; the package's
    // number is returned.
    document.ImportDocument(*m_package);
    return document.DocumentNumber;
}

void PackageCreditNotes::WithdrawCreditNote(const CreditNote& note, const QString& number)
{
    m_package->Withdraw(DocumentTypeName(note.isDebitNote() ? PastelDocumentType::SupplierDebitNote
                                                            : PastelDocumentType::CustomerCreditNote),
                        number);
}

}  // namespace rvh
