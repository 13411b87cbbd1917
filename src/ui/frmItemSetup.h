#pragma once

#include <QDialog>

class QCheckBox;
class QPushButton;

namespace rvh {

class Context;
class ctlFilteredList;

// The hire items: a list that sorts and searches, from which items are added and edited.
class frmItemSetup : public QDialog {
    Q_OBJECT
public:
    explicit frmItemSetup(Context& context, QWidget* parent = nullptr);

    // Reads the list again and makes the item with the code current.
    void refresh(const QString& current = {});

    ctlFilteredList* lstItems;
    QCheckBox* chkShowDisposed;
    QPushButton* cmdAdd;
    QPushButton* cmdEdit;
    QPushButton* cmdClose;

private:
    void edit(const QString& code);

    Context& m_context;
};

}  // namespace rvh
