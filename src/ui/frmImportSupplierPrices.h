#pragma once

#include <QDialog>

class QLineEdit;
class QPlainTextEdit;
class QPushButton;

namespace rvh {

class Context;

// Supplier costs from a spreadsheet saved as CSV (CATEGORY, SUPPLIER, SUPPCOST).
class frmImportSupplierPrices : public QDialog {
    Q_OBJECT
public:
    explicit frmImportSupplierPrices(Context& context, QWidget* parent = nullptr);

    QLineEdit* txtFile;
    QPushButton* btnBrowse;
    QPushButton* btnExample;
    QPlainTextEdit* txtExample;
    QPushButton* btnImport;
    QPushButton* btnClose;

    // True when the file was stored; otherwise the user has been told why.
    bool ImportFile();

private:
    Context& m_context;
};

}  // namespace rvh
