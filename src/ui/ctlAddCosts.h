#pragma once

#include "Money.h"
#include "reservations/AddCost.h"

#include <QWidget>
#include <functional>
#include <vector>

class QComboBox;
class QDoubleSpinBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QTableWidget;

namespace rvh {

class Context;

// Adds, changes and removes the lines of any list of charge lines. A line is
// priced at the best price of the price matrices when there is one, else at its
// rate's price. The list is written when its owner is saved.
class ctlAddCosts : public QWidget {
    Q_OBJECT
public:
    explicit ctlAddCosts(Context& context, QWidget* parent = nullptr);

    // The list to edit; null shows nothing. The list must outlive the control's use of it.
    void setList(ICollAddCosts* list);
    // The best unit price (with tax) of a rate for the customer at hand, or -1 for none.
    void setBestPrice(std::function<Money(const QString& rateCode)> bestPrice);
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
    std::function<Money(const QString&)> m_bestPrice;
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
