#pragma once

#include <QDialog>

class QTableWidget;

namespace rvh {

class Context;

// The list of rates, with add, edit and delete.
class frmSetupRates : public QDialog {
    Q_OBJECT
public:
    explicit frmSetupRates(Context& context, QWidget* parent = nullptr);

    void Refresh();

private:
    QString selectedCode() const;
    void addRate();
    void editRate();
    void deleteRate();

    Context& m_context;
    QTableWidget* m_rates;
};

}  // namespace rvh
