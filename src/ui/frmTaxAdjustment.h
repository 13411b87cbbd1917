#pragma once

#include <QDialog>

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;

namespace rvh {

class Context;

// The one-off adjustment of a tax percentage the law changed, with the stored
// prices brought along. Start-up opens it until it is done or declared not needed.
class frmTaxAdjustment : public QDialog {
    Q_OBJECT
public:
    explicit frmTaxAdjustment(Context& context, QWidget* parent = nullptr);

private:
    void showCurrent();
    void adjust();
    void notNeeded();

    Context& m_context;
    QComboBox* m_taxType;
    QLabel* m_current;
    QLineEdit* m_newPercentage;
    QCheckBox* m_keepExcl;
};

}  // namespace rvh
