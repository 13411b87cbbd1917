#pragma once

#include <QDialog>

class QPushButton;

namespace rvh {

class Context;
class ctlFilteredList;

// The branches by city and country, with their colours; adds, edits and deletes them.
class frmSetupBranches : public QDialog {
    Q_OBJECT
public:
    explicit frmSetupBranches(Context& context, QWidget* parent = nullptr);

    // Reads the list again and makes the branch of the id current.
    void refresh(int currentId = 0);

    ctlFilteredList* lstBranches;
    QPushButton* cmdAdd;
    QPushButton* cmdEdit;
    QPushButton* cmdDelete;
    QPushButton* cmdClose;

private:
    void edit(int id);
    void deleteCurrent();

    Context& m_context;
};

}  // namespace rvh
