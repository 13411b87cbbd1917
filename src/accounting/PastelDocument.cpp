/*
 * Names the document kinds as the package files them, and checks a document's header and line
 * fields against the package's length limits, throwing Refusal at the first one too long. It
 * builds a document's lines and hands the document to a PackageConnector. The document records the
 * number the package returns, or on failure the error text. WrapNote splits free text into
 * word-wrapped pieces that fit a line description.
 */
#include "accounting/PastelDocument.h"

#include "Errors.h"
#include "accounting/PackageConnector.h"

namespace rvh {

namespace {

void refuseLonger(const QString& value, int limit, const QString& message)
{
    // The limit itself is allowed: with a limit of 15, 15 characters pass and 16 are refused. Size
    // counts UTF-16 code units.
    if (value.size() > limit)
        throw Refusal(message);
}

}  // namespace

QString DocumentTypeName(PastelDocumentType type)
{
    switch (type) {
    case PastelDocumentType::CustomerCreditNote:
        return QStringLiteral("CustomerCreditNote");
    case PastelDocumentType::SupplierInvoice:
        return QStringLiteral("SupplierInvoice");
    case PastelDocumentType::SupplierDebitNote:
        return QStringLiteral("SupplierDebitNote");
    case PastelDocumentType::CustomerInvoice:
        break;
    }
    // CustomerInvoice reaches this return, and so does any value the switch does not name.
    return QStringLiteral("CustomerInvoice");
}

void PastelDocumentLine::Validate() const
{
    // The wording states each limit as a number apart from the constant, so changing a constant
    // means changing its message as well.
    refuseLonger(Code, kPastelCodeLength,
                 QStringLiteral("The Pastel Inventory Code ") + QStringLiteral("cannot be longer than 15 characters."));
    refuseLonger(
        Description, kPastelLineDescriptionLength,
        QStringLiteral("The Pastel Line Description ") + QStringLiteral("cannot be longer than 40 characters."));
}

void PastelDocumentHeader::Validate() const
{
    // Checks run in this order, header fields first, and the first failure ends validation, so
    // only one message is reported.
    refuseLonger(Deleted, 1,
                 QStringLiteral("The Deleted flag value cannot be ") + QStringLiteral("longer than 1 character."));
    refuseLonger(PrintStatus, 1,
                 QStringLiteral("The Print Status flag value cannot be ") + QStringLiteral("longer than 1 character."));
    refuseLonger(CustCode, kPastelCustomerCodeLength,
                 QStringLiteral("The Customer Code cannot be ") + QStringLiteral("longer than 6 characters."));
    refuseLonger(OrderNumber, kPastelOrderNumberLength,
                 QStringLiteral("The Order Number cannot be ") + QStringLiteral("longer than 25 characters."));
    refuseLonger(
        InclExcl, 1,
        QStringLiteral("The Inclusive / Exclusive flag value ") + QStringLiteral("cannot be longer than 1 character."));
    // Each message and address line is checked on its own; the number of lines is not limited
    // here.
    for (const QString& line : Message)
        refuseLonger(line, kPastelMessageLineLength,
                     QStringLiteral("A single Message Line ") + QStringLiteral("cannot be longer than 30 characters."));
    for (const QString& line : Address)
        refuseLonger(
            line, kPastelAddressLineLength,
            QStringLiteral("A single Delivery Address Line ") + QStringLiteral("cannot be longer than 30 characters."));
    refuseLonger(AgentCode, kPastelAgentCodeLength,
                 QStringLiteral("The Sales Person Code cannot be ") + QStringLiteral("longer than 5 characters."));
    refuseLonger(JobCode, kPastelCostCodeLength,
                 QStringLiteral("The Cost Code cannot be longer ") + QStringLiteral("than 5 characters."));
    refuseLonger(
        Telephone, kPastelPhoneLength,
        QStringLiteral("The Customer Telephone Number ") + QStringLiteral("cannot be longer than 16 characters."));
    refuseLonger(Contact, kPastelPhoneLength,
                 QStringLiteral("The Customer Contact cannot be ") + QStringLiteral("longer than 16 characters."));
    refuseLonger(Fax, kPastelPhoneLength,
                 QStringLiteral("The Customer Fax Number cannot be ") + QStringLiteral("longer than 16 characters."));
    for (const PastelDocumentLine& line : Lines)
        line.Validate();
}

PastelDocumentLine& PastelDocumentHeader::AddLines(const PastelDocumentLine& line)
{
    Lines.push_back(line);
    // The returned reference points into the vector and becomes invalid on the next append.
    return Lines.back();
}

PastelDocumentLine& PastelDocumentHeader::AddRemark(const QString& text)
{
    PastelDocumentLine note;
    note.LineType = PastelLineType::Note;
    note.Description = text;
    return AddLines(note);
}

void PastelDocumentHeader::ImportDocument(PackageConnector& package, const std::function<void(const QString&)>& accept)
{
    // Both fields are cleared first, so a failed import never leaves a number or error from an
    // earlier attempt.
    DocumentNumber.clear();
    ErrorDescription.clear();
    try {
        Validate();
        DocumentNumber = package.ImportDocument(*this, accept);
    } catch (const Error& e) {
        DocumentNumber.clear();
        // The Error's message is kept on the document and the same exception is rethrown to the
        // caller.
        ErrorDescription = e.message();
        throw;
    }
}

QStringList WrapNote(const QString& text, int width)
{
    QStringList lines;
    QString line;
    // simplified() turns runs of whitespace, newlines included, into single spaces, so line breaks
    // in the note are not kept.
    for (const QString& word : text.simplified().split(QLatin1Char(' '), Qt::SkipEmptyParts)) {
        QString rest = word;
        // A word too long for a line of its own is cut across lines.
        while (rest.size() > width) {
            if (!line.isEmpty())
                lines << line;
            line.clear();
            lines << rest.left(width);
            rest = rest.mid(width);
        }
        if (line.isEmpty())
            line = rest;
        else if (line.size() + 1 + rest.size() <= width)
            line += QLatin1Char(' ') + rest;
        else {
            lines << line;
            line = rest;
        }
    }
    // Empty or all-blank text yields an empty list.
    if (!line.isEmpty())
        lines << line;
    return lines;
}

}  // namespace rvh
