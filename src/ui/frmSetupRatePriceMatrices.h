#pragma once

#include "pricing/PriceMatrices.h"

#include <QDialog>
#include <memory>

class QComboBox;
class QLineEdit;
class QTableWidget;

namespace rvh {

class Context;
class ctlNumericEdit;

// Fixed prices of rates per special, per customer and per customer category.
class frmSetupRatePriceMatrices : public QDialog {
    Q_OBJECT
public:
    enum Matrix { SpecialPrices = 0, CustomerPrices = 1, CustomerCategoryPrices = 2 };

    explicit frmSetupRatePriceMatrices(Context& context, QWidget* parent = nullptr);

    clsPriceMatricesMaster& Matrices() { return *m_matrices; }

protected:
    void reject() override;

private:
    void matrixChosen();
    void showPrices();
    void priceChosen();
    void rateChosen();
    void exclEdited();
    void inclEdited();
    // The rate, prices and key the editor describes; false after telling the user what is wrong.
    bool edited(QString& rate, Money& excl, Money& incl);
    void addPrice();
    void updatePrice();
    void removePrice();
    bool save();

    Context& m_context;
    std::unique_ptr<clsPriceMatricesMaster> m_matrices;
    collRates m_rates;
    QComboBox* m_matrix;
    QComboBox* m_key;
    QTableWidget* m_prices;
    QComboBox* m_rate;
    ctlNumericEdit* m_excl;
    ctlNumericEdit* m_incl;
};

}  // namespace rvh
