#pragma once

#include "fleet/Branch.h"

#include <QDialog>

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;

namespace rvh {

class Context;

// Adds a branch (id 0) or edits one: city, country, the colour its items are
// drawn in, address and contact data, and whether it is the home branch.
class frmAddBranch : public QDialog {
    Q_OBJECT
public:
    frmAddBranch(Context& context, int branchId = 0, QWidget* parent = nullptr);

    // The colour chosen, as the colour picker sets it.
    void setColour(int windowsColour);
    const clsBranch& branch() const { return m_branch; }

    QLineEdit* txtCity;
    QComboBox* cboCountry;
    QPushButton* cmdColour;
    QLabel* lblColour;
    QLineEdit* txtAddress[clsBranch::kAddressLines];
    QLineEdit* txtTel;
    QLineEdit* txtFax;
    QLineEdit* txtEmail;
    QLineEdit* txtWebsite;
    QCheckBox* chkOurBranch;
    QPushButton* cmdSave;
    QPushButton* cmdCancel;

private:
    void chooseColour();
    void homeBranchTicked(bool ticked);
    void save();

    Context& m_context;
    clsBranch m_branch;
    int m_colour;
};

}  // namespace rvh
