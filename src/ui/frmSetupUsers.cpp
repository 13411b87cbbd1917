/*
 * Lists the users in a read-only grid with single-row selection, and opens frmAddUser to add or
 * edit one. Every cell of a row carries the user's id under kIdRole, which selectedUserId reads
 * from the first column. An id of 0 means no selection and makes edit and delete do nothing.
 * Refresh reloads the users ordered by user name after each accepted add, each accepted edit and
 * each successful delete. It keeps the previously selected user selected when that user is still
 * listed.
 */
#include "frmSetupUsers.h"

#include "Context.h"
#include "Errors.h"
#include "UserMaintenance.h"
#include "Users.h"
#include "WindowParts.h"
#include "frmAddUser.h"

#include <QHeaderView>
#include <QPushButton>
#include <QTableWidget>

namespace rvh {

namespace {

// Item data role under which each cell stores its user's id.
constexpr int kIdRole = Qt::UserRole;

}  // namespace

frmSetupUsers::frmSetupUsers(Context& context, QWidget* parent)
    : QDialog(parent), m_context(context), m_users(new QTableWidget(0, 4, this))
{
    setWindowTitle(QStringLiteral("Users Setup"));
    resize(560, 380);
    m_users->setObjectName(QStringLiteral("grdUsers"));
    m_users->setHorizontalHeaderLabels(
        {QStringLiteral("Users"), QStringLiteral("First Name"), QStringLiteral("Last Name"), QStringLiteral("Group")});
    m_users->horizontalHeader()->setStretchLastSection(true);
    m_users->verticalHeader()->hide();
    m_users->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_users->setSelectionMode(QAbstractItemView::SingleSelection);
    m_users->setEditTriggers(QAbstractItemView::NoEditTriggers);
    // A double-click edits the selected user, the same as the Edit button.
    connect(m_users, &QTableWidget::cellDoubleClicked, this, &frmSetupUsers::editUser);

    QPushButton* add = button(this, "cmdAdd", QStringLiteral("&Add"));
    QPushButton* edit = button(this, "cmdEdit", QStringLiteral("&Edit"));
    QPushButton* remove = button(this, "cmdDelete", QStringLiteral("&Delete"));
    QPushButton* close = button(this, "cmdClose", QStringLiteral("&Close"));
    connect(add, &QPushButton::clicked, this, &frmSetupUsers::addUser);
    connect(edit, &QPushButton::clicked, this, &frmSetupUsers::editUser);
    connect(remove, &QPushButton::clicked, this, &frmSetupUsers::deleteUser);
    // Close accepts the dialog rather than rejecting it.
    connect(close, &QPushButton::clicked, this, &QDialog::accept);

    layOutListWithCommands(this, m_users, {add, edit, remove}, close, Qt::Horizontal);

    Refresh();
}

void frmSetupUsers::Refresh()
{
    // Read before the grid is repopulated, so the same user can be selected again afterwards.
    const qint64 selected = selectedUserId();
    collUsers users(m_context);
    try {
        // A load failure is shown, and the grid is then sized to whatever the collection holds.
        users.Load(QString(), QStringLiteral("UserName"));
    } catch (const Error& e) {
        showError(m_context.interaction(), e);
    }
    m_users->setRowCount(users.Count());
    int row = 0;
    for (const clsUser& u : users) {
        const QStringList cells{u.UserName, u.FirstName, u.LastName, u.ProfileDescription()};
        for (int column = 0; column < cells.size(); ++column) {
            auto* cell = new QTableWidgetItem(cells[column]);
            cell->setData(kIdRole, u.UserId);
            m_users->setItem(row, column, cell);
        }
        // Reselects the user who was selected before the reload.
        if (u.UserId == selected)
            m_users->selectRow(row);
        ++row;
    }
    // When no row ended up current, the first row is selected so that Edit and Delete have a
    // target.
    if (m_users->currentRow() < 0 && row > 0)
        m_users->selectRow(0);
}

qint64 frmSetupUsers::selectedUserId() const
{
    const int row = m_users->currentRow();
    // Returns 0 when no row is current or the row has no first-column item.
    return row < 0 || !m_users->item(row, 0) ? 0 : m_users->item(row, 0)->data(kIdRole).toLongLong();
}

void frmSetupUsers::addUser()
{
    try {
        // Adding passes 0 as the id, whereas editUser passes the selected user's id.
        frmAddUser form(m_context, 0, this);
        // The first user of a database must be able to set up the others.
        form.setForceAdministrator(!HasAdministrator(m_context));
        if (form.exec() == QDialog::Accepted)
            Refresh();
    } catch (const Error& e) {
        showError(m_context.interaction(), e);
    }
}

void frmSetupUsers::editUser()
{
    const qint64 id = selectedUserId();
    if (id == 0)
        return;
    try {
        frmAddUser form(m_context, id, this);
        if (form.exec() == QDialog::Accepted)
            Refresh();
    } catch (const Error& e) {
        showError(m_context.interaction(), e);
    }
}

void frmSetupUsers::deleteUser()
{
    const qint64 id = selectedUserId();
    if (id == 0)
        return;
    try {
        // The list is refreshed only when DeleteUser returns true.
        if (DeleteUser(m_context, id))
            Refresh();
    } catch (const Error& e) {
        showError(m_context.interaction(), e);
    }
}

}  // namespace rvh
