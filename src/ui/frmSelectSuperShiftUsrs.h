#pragma once

#include <QDialog>

class QListWidget;

namespace rvh {

class Context;

// The users a supervisor supervises: users without a supervisor on the left,
// the supervisor's users on the right. A user with an open shift stays.
class frmSelectSuperShiftUsrs : public QDialog {
    Q_OBJECT
public:
    frmSelectSuperShiftUsrs(Context& context, qint64 supervisorId, QWidget* parent = nullptr);

private:
    void addSelected();
    void removeSelected();
    void save();

    Context& m_context;
    qint64 m_supervisorId;
    QListWidget* m_available;
    QListWidget* m_selected;
};

}  // namespace rvh
