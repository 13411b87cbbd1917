/*
 * Renders report HTML through QTextDocument, either into a PDF file or onto a printer picked in
 * the print dialog. It also shows cashiering reports in a dialog with print, save-as-PDF and close
 * buttons. OfferToPrintSlip ties these together: after a Yes, it builds the receipt HTML for a
 * transaction and opens the report dialog, titled with the document number and preset to the
 * front-desk printer. The dialog keeps the HTML it was given, so printing and saving use that text
 * rather than what the browser widget holds.
 */
#include "CashieringPrinting.h"

#include "Context.h"
#include "Errors.h"
#include "Interaction.h"
#include "WindowParts.h"
#include "cashiering/ReceiptDocument.h"
#include "cashiering/TransactionData.h"

#include <QFileDialog>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QPrintDialog>
#include <QPrinter>
#include <QPrinterInfo>
#include <QPushButton>
#include <QTextBrowser>
#include <QTextDocument>
#include <QVBoxLayout>

namespace rvh {

namespace {

// QTextDocument lays the HTML out onto the printer's pages; the printer decides whether the output
// is paper or a file.
void printOn(const QString& html, QPrinter& printer)
{
    QTextDocument document;
    document.setHtml(html);
    document.print(&printer);
}

}  // namespace

void PrintHtmlToPdf(const QString& html, const QString& pdfPath)
{
    // HighResolution uses the printer's resolution instead of the screen's; the PDF format sends
    // the output to the named file.
    QPrinter printer(QPrinter::HighResolution);
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(pdfPath);
    printOn(html, printer);
    // Printing returns nothing to check here, so the result is checked on disk: a missing or empty
    // file becomes an Error naming the path.
    if (!QFileInfo(pdfPath).isFile() || QFileInfo(pdfPath).size() == 0)
        throw Error(QStringLiteral("The report could not be written to %1.").arg(pdfPath));
}

bool PrintHtml(const QString& html, QWidget* parent, const QString& printerName)
{
    QPrinter printer(QPrinter::HighResolution);
    // A name the system does not know is ignored and the dialog starts on the default printer. An
    // empty name does the same.
    if (!printerName.isEmpty() && !QPrinterInfo::printerInfo(printerName).isNull())
        printer.setPrinterName(printerName);
    QPrintDialog dialog(&printer, parent);
    // Cancelling prints nothing and gives false.
    if (dialog.exec() != QDialog::Accepted)
        return false;
    printOn(html, printer);
    return true;
}

void OfferToPrintSlip(Context& context, const clsTransaction& transaction, const QString& saved, QWidget* parent)
{
    Interaction& interaction = context.interaction();
    // A No answer ends the call without building or showing the slip.
    if (!interaction.askYesNo(saved + QStringLiteral("\n\nDo you wish to print it ?")))
        return;
    frmCashieringReport slip(interaction, transaction.DocumentNum(), ReceiptHtml(context, transaction), parent);
    slip.usePrinterOf(context, kFrontDeskPrinter);
    slip.exec();
}

frmCashieringReport::frmCashieringReport(Interaction& interaction, const QString& title, const QString& html,
                                         QWidget* parent)
    : QDialog(parent), m_interaction(interaction), m_html(html), m_view(new QTextBrowser(this))
{
    setWindowTitle(title);
    resize(720, 640);
    m_view->setObjectName(QStringLiteral("txtReport"));
    m_view->setHtml(html);

    QPushButton* print = button(this, "cmdPrint", QStringLiteral("&Print..."));
    QPushButton* pdf = button(this, "cmdSavePdf", QStringLiteral("Save as P&DF..."));
    QPushButton* close = button(this, "cmdClose", QStringLiteral("&Close"));
    // m_printer is read when the button is clicked, so a usePrinterOf call made after construction
    // still applies. The result of PrintHtml is dropped, so cancelling simply returns to the
    // report.
    connect(print, &QPushButton::clicked, this, [this] { PrintHtml(m_html, this, m_printer); });
    connect(pdf, &QPushButton::clicked, this, &frmCashieringReport::saveAsPdf);
    connect(close, &QPushButton::clicked, this, &QDialog::accept);

    auto* buttons = new QHBoxLayout;
    buttons->addWidget(print);
    buttons->addWidget(pdf);
    buttons->addStretch();
    buttons->addWidget(close);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(m_view);
    layout->addLayout(buttons);
}

void frmCashieringReport::usePrinterOf(Context& context, const QString& key)
{
    // Reads the printer name from the workstation's General settings under the key. An empty or
    // unknown name leaves printing on the default printer.
    m_printer = workstationValue(context, QStringLiteral("General"), key);
}

void frmCashieringReport::saveAsPdf()
{
    // The suggested file name is the window title plus ".pdf", which for a slip is its document
    // number.
    QString path =
        QFileDialog::getSaveFileName(this, QStringLiteral("Save as PDF"), windowTitle() + QStringLiteral(".pdf"),
                                     QStringLiteral("PDF files (*.pdf)"));
    if (path.isEmpty())
        return;
    // Adds the extension when it is missing: "slip" becomes "slip.pdf", while "SLIP.PDF" is kept
    // as it is.
    if (!path.endsWith(QLatin1String(".pdf"), Qt::CaseInsensitive))
        path += QStringLiteral(".pdf");
    try {
        PrintHtmlToPdf(m_html, path);
    } catch (const Error& e) {
        showError(m_interaction, e);
    }
}

}  // namespace rvh
