#pragma once

#include "pricing/Rate.h"

#include <QDialog>

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QSpinBox;

namespace rvh {

class Context;
class ctlNumericEdit;

// Adding or editing a rate: its price, tax, flags and user fields. The core
// refuses a taken code, description or barcode and a scale item's letters.
class frmAddRate : public QDialog {
    Q_OBJECT
public:
    // An empty code adds a new rate.
    frmAddRate(Context& context, const QString& code = QString(), QWidget* parent = nullptr);

    const clsRate& Rate() const { return m_rate; }

private:
    void fillTaxTypes(QComboBox* box, int code);
    void showPriceExcl();
    bool collect();
    void save();

    Context& m_context;
    clsRate m_rate;
    bool m_isNew;

    QLineEdit* m_code;
    QLineEdit* m_description;
    QLabel* m_priceLabel;
    ctlNumericEdit* m_price;
    QLineEdit* m_priceExcl;
    QCheckBox* m_allowTax;
    QComboBox* m_taxCode;
    QComboBox* m_suppTaxCode;
    QLineEdit* m_barcode;
    QLineEdit* m_pastelCode;
    QLineEdit* m_posCategory;
    QLineEdit* m_linkedMenuItem;
    QSpinBox* m_physicalQty;
    std::vector<std::pair<QCheckBox*, bool clsRate::*>> m_flags;
    std::vector<QLineEdit*> m_userFields;
};

}  // namespace rvh
