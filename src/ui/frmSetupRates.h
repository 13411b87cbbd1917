#pragma once

#include <QDialog>

class QLineEdit;
class QTableWidget;

namespace rvh {

class Context;

// The list of rates, with add, edit and delete.
class frmSetupRates : public QDialog {
    Q_OBJECT
public:
    explicit frmSetupRates(Context& context, QWidget* parent = nullptr);

    void Refresh();

    QLineEdit* txtSearch;

private:
    // Shows the rows whose code or description holds the search text.
    void showMatches();
    QString selectedCode() const;
    void addRate();
    void editRate();
    void deleteRate();

    Context& m_context;
    QTableWidget* m_rates;
};

}  // namespace rvh
