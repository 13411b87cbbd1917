#pragma once

#include "Money.h"
#include "reservations/AddCost.h"

#include <QWidget>
#include <memory>
#include <vector>

class QComboBox;
class QDoubleSpinBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QTableWidget;

namespace rvh {

class Context;
class clsPriceMatricesMaster;

// Adds, changes and removes the lines of any list of charge lines. A line is
// priced at the best price of the price matrices when there is one, else at its
// rate's price. The list is written when its owner is saved.
class ctlAddCosts : public QWidget {
    Q_OBJECT
public:
    explicit ctlAddCosts(Context& context, QWidget* parent = nullptr);
    ~ctlAddCosts() override;

    // The list to edit; null shows nothing. The list must outlive the control's use of it.
    void setList(ICollAddCosts* list);
    // Lines are priced at the customer's best price of the price matrices (or the
    // specials in effect), whether it is above or below the rate's price.
    void setCustomer(const QString& customerCode);
    // Reads the rates again (after the rates were edited).
    void reloadRates();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

signals:
    // A line was added, changed or removed.
    void changed();

private:
    void refresh();
    void showSelected();
    void addLine();
    void changeLine();
    void removeLine();
    // The line the editors describe; false (the user told why) when they describe none.
    bool lineFromEditors(clsAddCost& line);
    int selectedRow() const;
    void report(const QString& message);

    Context& m_context;
    ICollAddCosts* m_list = nullptr;
    QString m_customerCode;
    std::unique_ptr<clsPriceMatricesMaster> m_matrices;
    std::vector<AddCostRate> m_rates;

    QTableWidget* m_grid;
    QComboBox* m_rate;
    QDoubleSpinBox* m_qty;
    QLineEdit* m_remarks;
    QPushButton* m_add;
    QPushButton* m_change;
    QPushButton* m_remove;
    QLabel* m_totalExcl;
    QLabel* m_totalTax;
    QLabel* m_totalIncl;
};

}  // namespace rvh
