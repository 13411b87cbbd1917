#pragma once

// One document handed to the accounting package (an invoice, a credit note, a
// supplier invoice or a debit note) and its lines. The package takes only what
// fits its fields, so a document is checked against those limits before it is sent.

#include "Money.h"

#include <QDate>
#include <QString>
#include <QStringList>
#include <functional>
#include <vector>

namespace rvh {

class PackageConnector;

enum class PastelDocumentType { CustomerInvoice, CustomerCreditNote, SupplierInvoice, SupplierDebitNote };
// The name the package files a document kind under ("CustomerInvoice", ...).
QString DocumentTypeName(PastelDocumentType type);

enum class PastelLineType { Item, Note };

class PastelDocumentLine {
public:
    // Refuses (Refusal) the first field longer than the package holds.
    void Validate() const;

    Money CostPrice;
    double Qty = 0;
    Money ExclPrice;  // of one unit
    Money InclPrice;
    QString Unit;
    int PasTaxCode = 0;
    int DiscountType = 0;
    Money DiscountPerc;
    QString Code;  // the package's inventory code
    QString Description;
    PastelLineType LineType = PastelLineType::Item;
    int MultiStore = 0;
    QString CostCode;
    qint64 XeroTrackingCategoryID = 0;
    qint64 XeroTrackingCategoryOptionID = 0;
};

// The most a field of a document holds.
inline constexpr int kPastelCodeLength = 15;
inline constexpr int kPastelLineDescriptionLength = 40;
inline constexpr int kPastelMessageLineLength = 30;
inline constexpr int kPastelAddressLineLength = 30;
inline constexpr int kPastelCustomerCodeLength = 6;
inline constexpr int kPastelOrderNumberLength = 25;
inline constexpr int kPastelAgentCodeLength = 5;
inline constexpr int kPastelCostCodeLength = 5;
inline constexpr int kPastelPhoneLength = 16;

class PastelDocumentHeader {
public:
    // Refuses (Refusal) the first header field, then the first line field, longer
    // than the package holds, with the package's wording.
    void Validate() const;

    // Appends the line and returns it as kept.
    PastelDocumentLine& AddLines(const PastelDocumentLine& line);
    // Appends a note line of the text.
    PastelDocumentLine& AddRemark(const QString& text);

    // Checks the document and hands it to the package, which numbers it. accept
    // is called with that number before the package keeps the document; when it
    // throws, the package keeps nothing and the exception passes on. Afterwards
    // DocumentNumber holds the number; on any failure ErrorDescription holds the
    // text (a limit's message or the package's error) and the error is thrown.
    void ImportDocument(PackageConnector& package, const std::function<void(const QString&)>& accept = {});

    PastelDocumentType DocumentType = PastelDocumentType::CustomerInvoice;

    QString DataPath;
    QString DocumentNumber;
    QString Deleted;
    QString PrintStatus;
    QString CustCode;  // the customer's, or for supplier documents the supplier's, account
    QDate InvoiceDate;
    QString OrderNumber;
    QString InclExcl = QStringLiteral("I");  // "I": line prices include tax
    Money Discount;
    QStringList Message;
    QStringList Address;
    QString AgentCode;
    int TermsCode = 0;
    QString JobCode;
    QDate ClosingDate;
    QString Telephone;
    QString Contact;
    QString Fax;
    double ExchangeRate = 1;
    QString ErrorDescription;
    std::vector<PastelDocumentLine> Lines;

    QString XeroRavlonSourceOperationType;
    qint64 XeroRavlonSourceOperationID = 0;
    qint64 XeroRavlonSourceLogID = 0;
    qint64 XeroRavlonSourceContractID = 0;
    QString XeroRavlonSourceContactCode;
    bool XeroCashupInvoice = false;
    qint64 XeroInvoiceHeaderID = 0;
    QString XeroCallbackGUID;
    QString XeroExternalDocRef;
};

// Splits a note into lines of at most the width, between words where it can.
QStringList WrapNote(const QString& text, int width = kPastelLineDescriptionLength);

}  // namespace rvh
