#pragma once

#include "FieldBindings.h"
#include "accounting/PastelParameter.h"

#include <QDialog>

class QTableWidget;

namespace rvh {

class Context;

// The accounts, entry types and switches of the accounting package in use (Pastel
// Partner, Evolution or Xero), headed by the set's own heading.
class frmPastelParameter : public QDialog {
    Q_OBJECT
public:
    explicit frmPastelParameter(Context& context, QWidget* parent = nullptr);

    // Saves the settings and closes; false (after telling the user) when refused.
    bool save();

private:
    Context& m_context;
    clsPastelParameter m_settings;
    FieldBindings<clsPastelParameter> m_fields;
};

// The Evolution code of each of the system's transaction types. While none is stored
// the window offers the default codes.
class frmEvoTransactionTypes : public QDialog {
    Q_OBJECT
public:
    explicit frmEvoTransactionTypes(Context& context, QWidget* parent = nullptr);

    bool save();

private:
    Context& m_context;
    QTableWidget* grdTypes;
};

}  // namespace rvh
