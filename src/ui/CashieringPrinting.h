#pragma once

#include <QDialog>
#include <QString>

class QTextBrowser;

namespace rvh {

class Context;
class Interaction;
class clsTransaction;

// Prints a report's HTML as a vector PDF (QTextDocument + QPrinter). Throws Error when the file cannot be written.
void PrintHtmlToPdf(const QString& html, const QString& pdfPath);
// Prints on a printer chosen in the print dialog, which offers the named printer first when
// there is one of that name; false when cancelled.
bool PrintHtml(const QString& html, QWidget* parent, const QString& printerName = {});

// The printers this workstation keeps for its stations (the INI file's General section).
inline const QString kFrontDeskPrinter = QStringLiteral("FrontDeskPrinter");
inline const QString kSupervisorPrinter = QStringLiteral("SupervisorPrinter");

// Tells the cashier the money document was saved ("<saved>\n\nDo you wish to print it ?")
// and, on Yes, shows its slip (the receipt layout) to print or save.
void OfferToPrintSlip(Context& context, const clsTransaction& transaction, const QString& saved, QWidget* parent);

// A cashiering report on screen, with print and save as PDF.
class frmCashieringReport : public QDialog {
    Q_OBJECT
public:
    frmCashieringReport(Interaction& interaction, const QString& title, const QString& html, QWidget* parent = nullptr);

    const QString& html() const { return m_html; }
    // Print offers the workstation's printer of the key (kFrontDeskPrinter, ...) first.
    void usePrinterOf(Context& context, const QString& key);
    const QString& printerName() const { return m_printer; }

private:
    void saveAsPdf();

    Interaction& m_interaction;
    QString m_html;
    QString m_printer;
    QTextBrowser* m_view;
};

}  // namespace rvh
