/*
 * Edits which users a supervisor oversees, using two sorted lists: available users on the left and
 * supervised users on the right. Each item keeps its user ID under kIdRole. Users move between the
 * lists through Add and Remove or a double click, and removing first asks UserHasOpenShift.
 * Nothing is written until OK, when save passes the IDs on the right to SaveSupervisorChildren and
 * accepts; Cancel discards the moves.
 */
#include "frmSelectSuperShiftUsrs.h"

#include "CashieringWidgets.h"
#include "Context.h"
#include "Errors.h"
#include "cashiering/Shifts.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

namespace rvh {

namespace {

// The item data role that holds each user's ID.
constexpr int kIdRole = Qt::UserRole;

QListWidget* userList(QWidget* parent, const char* name)
{
    auto* list = new QListWidget(parent);
    list->setObjectName(QString::fromLatin1(name));
    // Extended selection lets several users move in one step.
    list->setSelectionMode(QAbstractItemView::ExtendedSelection);
    // Sorting keeps each list in order as items move between them.
    list->setSortingEnabled(true);
    return list;
}

void fill(QListWidget* list, const std::vector<SupervisedUser>& users)
{
    for (const SupervisedUser& u : users) {
        auto* item = new QListWidgetItem(u.Shown, list);
        item->setData(kIdRole, u.UserId);
    }
}

}  // namespace

frmSelectSuperShiftUsrs::frmSelectSuperShiftUsrs(Context& context, qint64 supervisorId, QWidget* parent)
    : QDialog(parent), m_context(context), m_supervisorId(supervisorId), m_available(userList(this, "lstAvailable")),
      m_selected(userList(this, "lstSelected"))
{
    setWindowTitle(QStringLiteral("Supervisor Shift Users"));
    resize(560, 380);
    try {
        // If loading fails the error is shown, and the lists keep whatever was filled before the
        // failure.
        std::vector<SupervisedUser> available = AvailableSupervisedUsers(context);
        // A supervisor does not supervise their own shift.
        std::erase_if(available, [&](const SupervisedUser& u) { return u.UserId == supervisorId; });
        fill(m_available, available);
        // The right list starts with the users already saved for this supervisor.
        fill(m_selected, SupervisorChildren(context, supervisorId));
    } catch (const Error& e) {
        showError(context.interaction(), e);
    }
    // A double click moves the whole selection, which includes the clicked item, because both
    // slots act on selectedItems.
    connect(m_available, &QListWidget::itemDoubleClicked, this, &frmSelectSuperShiftUsrs::addSelected);
    connect(m_selected, &QListWidget::itemDoubleClicked, this, &frmSelectSuperShiftUsrs::removeSelected);

    QPushButton* add = cashieringButton(this, "cmdAdd", QStringLiteral("&Add >"));
    QPushButton* remove = cashieringButton(this, "cmdRemove", QStringLiteral("< &Remove"));
    QPushButton* ok = cashieringButton(this, "cmdOK", QStringLiteral("&OK"));
    QPushButton* cancel = cashieringButton(this, "cmdCancel", QStringLiteral("&Cancel"));
    connect(add, &QPushButton::clicked, this, &frmSelectSuperShiftUsrs::addSelected);
    connect(remove, &QPushButton::clicked, this, &frmSelectSuperShiftUsrs::removeSelected);
    connect(ok, &QPushButton::clicked, this, &frmSelectSuperShiftUsrs::save);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);

    auto* middle = new QVBoxLayout;
    middle->addStretch();
    middle->addWidget(add);
    middle->addWidget(remove);
    middle->addStretch();
    auto* lists = new QGridLayout;
    lists->addWidget(new QLabel(QStringLiteral("Available users :"), this), 0, 0);
    lists->addWidget(new QLabel(QStringLiteral("Supervised users :"), this), 0, 2);
    lists->addWidget(m_available, 1, 0);
    lists->addLayout(middle, 1, 1);
    lists->addWidget(m_selected, 1, 2);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(ok);
    buttons->addWidget(cancel);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(lists);
    layout->addLayout(buttons);
}

void frmSelectSuperShiftUsrs::addSelected()
{
    // selectedItems returns a list taken before the loop, so taking items out does not disturb the
    // iteration; each taken item is then added to the other list.
    for (QListWidgetItem* item : m_available->selectedItems())
        m_selected->addItem(m_available->takeItem(m_available->row(item)));
}

void frmSelectSuperShiftUsrs::removeSelected()
{
    for (QListWidgetItem* item : m_selected->selectedItems()) {
        try {
            // A user with an open shift stays supervised and gets a message of its own, while the
            // rest of the selection still moves.
            if (UserHasOpenShift(m_context, item->data(kIdRole).toLongLong())) {
                m_context.interaction().inform(kRemoveUserWithOpenShift, kAppTitle, Interaction::Icon::Exclamation);
                continue;
            }
        } catch (const Error& e) {
            // A failed check stops the removal, and users already moved in this loop stay moved.
            showError(m_context.interaction(), e);
            return;
        }
        m_available->addItem(m_selected->takeItem(m_selected->row(item)));
    }
}

void frmSelectSuperShiftUsrs::save()
{
    std::vector<qint64> users;
    // The IDs are read from the right list in the order it shows them.
    for (int i = 0; i < m_selected->count(); ++i)
        users.push_back(m_selected->item(i)->data(kIdRole).toLongLong());
    try {
        // On failure the error is shown and the window stays open, so OK can be tried again.
        SaveSupervisorChildren(m_context, m_supervisorId, users);
    } catch (const Error& e) {
        showError(m_context.interaction(), e);
        return;
    }
    accept();
}

}  // namespace rvh
