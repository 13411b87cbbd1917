#pragma once

#include <QDialog>

class QPushButton;

namespace rvh {

class Context;
class ctlFilteredList;

// The categories with their prices; adds, edits and deletes them.
class frmSetupCategory : public QDialog {
    Q_OBJECT
public:
    explicit frmSetupCategory(Context& context, QWidget* parent = nullptr);

    // Reads the list again and makes the named category current.
    void refresh(const QString& current = {});

    ctlFilteredList* lstCategories;
    QPushButton* cmdAdd;
    QPushButton* cmdEdit;
    QPushButton* cmdDelete;
    QPushButton* cmdClose;

private:
    void edit(const QString& name);
    void deleteCurrent();

    Context& m_context;
};

}  // namespace rvh
