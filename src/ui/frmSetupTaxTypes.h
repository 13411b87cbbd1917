#pragma once

#include <QDialog>

class QCheckBox;
class QComboBox;
class QTableWidget;

namespace rvh {

class Context;

// The tax types (code, description, percentage) and the company's default one.
// Start-up opens it once when tax is charged and the default types are not set.
class frmSetupTaxTypes : public QDialog {
    Q_OBJECT
public:
    explicit frmSetupTaxTypes(Context& context, QWidget* parent = nullptr);

private:
    void addRow(int code, const QString& description, const QString& percentage);
    void addType();
    void removeType();
    void refreshDefaults();
    void save();

    Context& m_context;
    QTableWidget* m_types;
    QComboBox* m_default;
    QCheckBox* m_apply;
};

}  // namespace rvh
