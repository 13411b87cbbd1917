#pragma once

#include "FieldBindings.h"
#include "contracts/DepositParameter.h"

#include <QDialog>

class QTableWidget;

namespace rvh {

class Context;

// The accounts and entry types deposits are posted with, for the accounting package in use.
class frmDepositParameter : public QDialog {
    Q_OBJECT
public:
    explicit frmDepositParameter(Context& context, QWidget* parent = nullptr);

    // Saves the settings and closes; false (after telling the user) when refused.
    bool save();

    // The standard forfeit costs: rate, quantity, amount and remarks per line.
    QTableWidget* grdForfeitCosts;

private:
    void showForfeitCosts();
    void addForfeitCost();
    void removeForfeitCost();
    // The grid's lines into the settings; false (the user told which cell) when one is no number.
    bool readForfeitCosts(clsDepositParameter& settings);

    Context& m_context;
    clsDepositParameter m_settings;
    FieldBindings<clsDepositParameter> m_fields;
};

}  // namespace rvh
