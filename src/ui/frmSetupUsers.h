#pragma once

#include <QDialog>

class QTableWidget;

namespace rvh {

class Context;
class Error;

// The list of users, with add, edit and delete.
class frmSetupUsers : public QDialog {
    Q_OBJECT
public:
    explicit frmSetupUsers(Context& context, QWidget* parent = nullptr);

    void Refresh();

private:
    qint64 selectedUserId() const;
    void addUser();
    void editUser();
    void deleteUser();

    Context& m_context;
    QTableWidget* m_users;
};

}  // namespace rvh
