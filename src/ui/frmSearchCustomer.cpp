#include "frmSearchCustomer.h"

#include "Context.h"
#include "Errors.h"
#include "frmAddCustomer.h"
#include "frmCustomerNotes.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTableWidget>
#include <QVBoxLayout>

namespace rvh {

frmSearchCustomer::frmSearchCustomer(Context& context, QWidget* parent)
    : QDialog(parent), m_context(context), m_customers(context)
{
    const QString caption = customerCaption(context);
    setWindowTitle(context.gCaptions ? context.gCaptions->CustomerCaptionPlural() : caption + QStringLiteral("s"));
    resize(680, 420);
    txtSearch = new QLineEdit(this);
    txtSearch->setPlaceholderText(QStringLiteral("Code or name"));
    auto* searchLabel = new QLabel(QStringLiteral("&Find:"), this);
    searchLabel->setBuddy(txtSearch);
    optActive = new QRadioButton(QStringLiteral("&Active"), this);
    optInActive = new QRadioButton(QStringLiteral("&Inactive"), this);
    optActive->setChecked(true);
    grdCustomers = new QTableWidget(0, 5, this);
    grdCustomers->setHorizontalHeaderLabels({QStringLiteral("Code"), QStringLiteral("Name"),
                                             QStringLiteral("Telephone"), QStringLiteral("Cellphone"),
                                             QStringLiteral("E-mail")});
    grdCustomers->setSelectionBehavior(QAbstractItemView::SelectRows);
    grdCustomers->setSelectionMode(QAbstractItemView::SingleSelection);
    grdCustomers->setEditTriggers(QAbstractItemView::NoEditTriggers);
    grdCustomers->verticalHeader()->hide();
    grdCustomers->horizontalHeader()->setStretchLastSection(true);
    btnNew = new QPushButton(QStringLiteral("&New"), this);
    btnEdit = new QPushButton(QStringLiteral("&Edit"), this);
    btnNotes = new QPushButton(QStringLiteral("N&otes"), this);
    btnSelect = new QPushButton(QStringLiteral("&Select"), this);
    btnClose = new QPushButton(QStringLiteral("Close"), this);
    btnSelect->hide();

    auto* top = new QHBoxLayout;
    top->addWidget(searchLabel);
    top->addWidget(txtSearch, 1);
    top->addWidget(optActive);
    top->addWidget(optInActive);
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(btnNew);
    buttons->addWidget(btnEdit);
    buttons->addWidget(btnNotes);
    buttons->addStretch();
    buttons->addWidget(btnSelect);
    buttons->addWidget(btnClose);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(top);
    layout->addWidget(grdCustomers);
    layout->addLayout(buttons);

    connect(txtSearch, &QLineEdit::textChanged, this, &frmSearchCustomer::showMatches);
    connect(txtSearch, &QLineEdit::returnPressed, this, &frmSearchCustomer::chooseCurrent);
    connect(optActive, &QRadioButton::toggled, this, &frmSearchCustomer::showMatches);
    connect(grdCustomers, &QTableWidget::cellActivated, this, &frmSearchCustomer::chooseCurrent);
    connect(btnNew, &QPushButton::clicked, this, [this] { edit(QString()); });
    connect(btnEdit, &QPushButton::clicked, this, [this] {
        if (!currentCode().isEmpty())
            edit(currentCode());
    });
    connect(btnNotes, &QPushButton::clicked, this, [this] {
        if (currentCode().isEmpty())
            return;
        frmCustomerNotes notes(m_context, currentCode(), UserID, this);
        notes.exec();
    });
    connect(btnSelect, &QPushButton::clicked, this, &frmSearchCustomer::chooseCurrent);
    connect(btnClose, &QPushButton::clicked, this, &QDialog::reject);
    Refresh();
    txtSearch->setFocus();
}

void frmSearchCustomer::setSelectMode(bool select)
{
    m_selectMode = select;
    btnSelect->setVisible(select);
    btnSelect->setDefault(select);
}

void frmSearchCustomer::Refresh()
{
    try {
        m_customers.LoadAllCustomers();
    } catch (const Error& e) {
        m_context.interaction().inform(QStringLiteral("The following error occurred: ") + e.message(), kAppTitle,
                                       Interaction::Icon::Critical);
    }
    showMatches();
}

void frmSearchCustomer::showMatches()
{
    const QString wanted = txtSearch->text().trimmed();
    const bool inactive = optInActive->isChecked();
    grdCustomers->setRowCount(0);
    for (const clsCustomer& c : m_customers) {
        if (c.IsInActive != inactive)
            continue;
        if (!wanted.isEmpty() && !c.Number.contains(wanted, Qt::CaseInsensitive) &&
            !c.Description.contains(wanted, Qt::CaseInsensitive))
            continue;
        const int row = grdCustomers->rowCount();
        grdCustomers->insertRow(row);
        const QString cells[] = {c.Number, c.Description, c.Telephone, c.CellPhone, c.Email()};
        for (int col = 0; col < 5; ++col)
            grdCustomers->setItem(row, col, new QTableWidgetItem(cells[col]));
    }
    if (grdCustomers->rowCount() > 0)
        grdCustomers->selectRow(0);
}

QString frmSearchCustomer::currentCode() const
{
    const int row = grdCustomers->currentRow();
    return row < 0 ? QString() : grdCustomers->item(row, 0)->text();
}

void frmSearchCustomer::edit(const QString& code)
{
    frmAddCustomer editor(m_context, this);
    editor.UserID = UserID;
    if (!code.isEmpty() && !editor.LoadCustomer(code))
        return;
    editor.exec();
    Refresh();
}

void frmSearchCustomer::chooseCurrent()
{
    const QString code = currentCode();
    if (code.isEmpty())
        return;
    if (!m_selectMode) {
        edit(code);
        return;
    }
    SelectedCode = code;
    accept();
}

}  // namespace rvh
