#pragma once

#include <QDialog>

class QListWidget;

namespace rvh {

class Context;

// The branch the user works for in this session, chosen at login.
class frmSelectBranch : public QDialog {
    Q_OBJECT
public:
    frmSelectBranch(Context& context, QWidget* parent = nullptr);

    // 0 when no branch was chosen.
    int SelectedBranch() const;

    QListWidget* lstBranches;
};

}  // namespace rvh
