/*
 * A dialog that takes a CSV file name, typed or browsed, and imports supplier costs from it
 * through ImportSupplierPrices. A button shows or hides a read-only box explaining the expected
 * columns with an example. Import is the default button and leaves the dialog open, whatever the
 * outcome; Close rejects it.
 */
#include "frmImportSupplierPrices.h"

#include "Context.h"
#include "Errors.h"
#include "fleet/SupplierPriceImport.h"

#include <QFileDialog>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace rvh {

frmImportSupplierPrices::frmImportSupplierPrices(Context& context, QWidget* parent)
    : QDialog(parent), m_context(context)
{
    setWindowTitle(QStringLiteral("Import Supplier Prices"));
    txtFile = new QLineEdit(this);
    auto* fileLabel = new QLabel(QStringLiteral("&File:"), this);
    fileLabel->setBuddy(txtFile);
    btnBrowse = new QPushButton(QStringLiteral("&Browse..."), this);
    btnExample = new QPushButton(QStringLiteral("Show &Example"), this);
    txtExample = new QPlainTextEdit(this);
    txtExample->setReadOnly(true);
    // The example rows come from the import module's own SupplierPriceImportExample().
    txtExample->setPlainText(QStringLiteral("Save the spreadsheet as CSV with a heading row naming the columns "
                                            "CATEGORY, SUPPLIER and SUPPCOST, for example:\n\n") +
                             SupplierPriceImportExample());
    txtExample->hide();
    btnImport = new QPushButton(QStringLiteral("&Import"), this);
    btnClose = new QPushButton(QStringLiteral("Close"), this);
    btnImport->setDefault(true);

    auto* fileRow = new QHBoxLayout;
    fileRow->addWidget(fileLabel);
    fileRow->addWidget(txtFile, 1);
    fileRow->addWidget(btnBrowse);
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(btnExample);
    buttons->addStretch();
    buttons->addWidget(btnImport);
    buttons->addWidget(btnClose);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(fileRow);
    layout->addWidget(txtExample);
    layout->addLayout(buttons);

    // Browsing starts from whatever path is typed; cancelling the file dialog keeps the current
    // text.
    connect(btnBrowse, &QPushButton::clicked, this, [this] {
        const QString file =
            QFileDialog::getOpenFileName(this, QStringLiteral("Import Supplier Prices"), txtFile->text(),
                                         QStringLiteral("CSV files (*.csv *.txt);;All files (*)"));
        if (!file.isEmpty())
            txtFile->setText(file);
    });
    connect(btnExample, &QPushButton::clicked, this, [this] { txtExample->setVisible(!txtExample->isVisible()); });
    connect(btnImport, &QPushButton::clicked, this, &frmImportSupplierPrices::ImportFile);
    connect(btnClose, &QPushButton::clicked, this, &QDialog::reject);
}

// Returns false without importing when no file is named, and moves the focus to the file field. An
// import error is shown and also gives false. The trimmed path is what gets imported.
bool frmImportSupplierPrices::ImportFile()
{
    if (txtFile->text().trimmed().isEmpty()) {
        m_context.interaction().inform(QStringLiteral("Please choose the file to import."), kAppTitle,
                                       Interaction::Icon::Exclamation);
        txtFile->setFocus();
        return false;
    }
    try {
        ImportSupplierPrices(m_context, txtFile->text().trimmed());
    } catch (const Error& e) {
        showError(m_context.interaction(), e);
        return false;
    }
    return true;
}

}  // namespace rvh
