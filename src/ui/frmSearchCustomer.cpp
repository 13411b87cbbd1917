/*
 * Builds the customer search window on the shared account search base. It adds an active/inactive
 * filter to the search row and a Delete button beside Notes. It supplies the base with the
 * customer list, the rows to show and the editor. Refresh makes the base call loadAccounts and
 * then matchingRows. Switching the filter only re-runs showMatches over the accounts already
 * loaded, while delete and edit read the accounts again through Refresh. Notes and the editor open
 * modally for the current code, and both carry UserID.
 */
#include "frmSearchCustomer.h"

#include "Context.h"
#include "Errors.h"
#include "WindowParts.h"
#include "customers/Customer.h"
#include "frmAddCustomer.h"
#include "frmCustomerNotes.h"

#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTableWidget>

namespace rvh {

frmSearchCustomer::frmSearchCustomer(Context& context, QWidget* parent)
    : frmSearchAccount(context,
                       {QStringLiteral("Code"), QStringLiteral("Name"), QStringLiteral("Telephone"),
                        QStringLiteral("Cellphone"), QStringLiteral("E-mail")},
                       QStringLiteral("N&otes"), parent),
      grdCustomers(m_grid), btnNotes(m_extraButton), m_customers(context)
{
    const QString caption = customerCaption(context);
    // The plural title comes from gCaptions when it is set; otherwise the singular caption gets an
    // "s" appended.
    setWindowTitle(context.gCaptions ? context.gCaptions->CustomerCaptionPlural() : caption + QStringLiteral("s"));
    resize(680, 420);
    optActive = new QRadioButton(QStringLiteral("&Active"), this);
    optInActive = new QRadioButton(QStringLiteral("&Inactive"), this);
    // Active starts checked, so the window opens on active customers; both radio buttons have this
    // window as parent, which makes them exclusive.
    optActive->setChecked(true);
    m_searchRow->addWidget(optActive);
    m_searchRow->addWidget(optInActive);
    // Tab reaches the filter right after the search text.
    setTabOrder(txtSearch, optActive);
    setTabOrder(optActive, optInActive);

    // Delete stands beside Notes.
    btnDelete = new QPushButton(QStringLiteral("&Delete"), this);
    btnDelete->setObjectName(QStringLiteral("btnDelete"));
    // Each horizontal layout under the window is checked for Notes, and Delete is inserted just
    // after Notes in the layout that holds it.
    for (QHBoxLayout* row : findChildren<QHBoxLayout*>())
        if (const int at = row->indexOf(btnNotes); at >= 0)
            row->insertWidget(at + 1, btnDelete);
    setTabOrder(btnNotes, btnDelete);
    connect(btnDelete, &QPushButton::clicked, this, &frmSearchCustomer::deleteCurrent);

    // Only optActive's toggled signal is watched, since switching the pair always changes
    // optActive; the grid is filtered again without reading the accounts.
    connect(optActive, &QRadioButton::toggled, this, &frmSearchCustomer::showMatches);
    connect(btnNotes, &QPushButton::clicked, this, [this] {
        // With no current row there is no code, so no notes window opens.
        if (currentCode().isEmpty())
            return;
        frmCustomerNotes notes(m_context, currentCode(), UserID, this);
        notes.exec();
    });
    // Refresh runs only here, after optInActive exists, because matchingRows reads it.
    Refresh();
    keepSortColumn(m_context, m_grid, QStringLiteral("Customers"), QStringLiteral("SearchIndex"));
    txtSearch->setFocus();
}

void frmSearchCustomer::loadAccounts()
{
    m_customers.LoadAllCustomers();
}

QList<QStringList> frmSearchCustomer::matchingRows(const QString& wanted) const
{
    // A customer is shown only when its inactive flag equals the filter, so each customer appears
    // under exactly one of the two settings.
    const bool inactive = optInActive->isChecked();
    QList<QStringList> rows;
    for (const clsCustomer& c : m_customers)
        if (c.IsInActive == inactive && matches(wanted, c.Number, c.Description))
            rows.append({c.Number, c.Description, c.Telephone, c.CellPhone, c.Email()});
    return rows;
}

void frmSearchCustomer::deleteCurrent()
{
    const QString code = currentCode();
    if (code.isEmpty())
        return;
    Interaction& ui = m_context.interaction();
    const QString caption = customerCaption(m_context);
    // The question names the code; for code C001 and caption Customer it reads "Are you sure you
    // want to delete the customer C001 ?".
    if (!ui.askYesNo(QStringLiteral("Are you sure you want to delete the ") + caption.toLower() + QStringLiteral(" ") +
                         code + QStringLiteral(" ?"),
                     QStringLiteral("Delete ") + caption, Interaction::Icon::Question))
        return;
    try {
        // Any Error from the delete is shown and the grid is left as it was; only a successful
        // delete reads the list again.
        DeleteCustomer(m_context, code);
    } catch (const Error& e) {
        showError(ui, e);
        return;
    }
    Refresh();
}

void frmSearchCustomer::edit(const QString& code)
{
    frmAddCustomer editor(m_context, this);
    editor.UserID = UserID;
    // A non-empty code that fails to load stops here, so neither the editor nor a refresh happens;
    // an empty code opens the editor on a new customer.
    if (!code.isEmpty() && !editor.LoadCustomer(code))
        return;
    editor.exec();
    // Refresh runs once the editor closes, whether or not it saved, so the grid follows any
    // change.
    Refresh();
}

}  // namespace rvh
