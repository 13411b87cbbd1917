#pragma once

#include "FieldBindings.h"
#include "Parameters.h"

#include <QDialog>
#include <QHash>

class QPushButton;
class QTabWidget;

namespace rvh {

class Context;

// The company's settings: every saved column of the Parameter row, grouped in tabs.
// Each field is named after its column. Saving needs the "Users Setup" right; without
// it the window only shows the settings.
class frmSetupCompany : public QDialog {
    Q_OBJECT
public:
    explicit frmSetupCompany(Context& context, QWidget* parent = nullptr);

    // The field of a column; null when the column is not edited here.
    QWidget* field(const QString& column) const { return m_fieldOf.value(column); }

    QTabWidget* tabCompany;
    QPushButton* cmdTaxTypes;
    QPushButton* cmdSave;
    QPushButton* cmdCancel;

private:
    void build();
    // This workstation's settings of the INI file's General section, when it has the file.
    void addWorkstationTab();
    // Moves a field's Alt+letter that the tab bar, the buttons or an earlier field of its page
    // already answers to.
    void resolveMnemonics();
    // False (having said why) when the INI file could not be written.
    bool saveWorkstation();
    void save();

    Context& m_context;
    clsParameters m_parameters;
    FieldBindings<clsParameters> m_fields;
    QHash<QString, QWidget*> m_fieldOf;
    // The General section's key of each workstation field.
    QHash<QString, QWidget*> m_workstationFields;
};

}  // namespace rvh
