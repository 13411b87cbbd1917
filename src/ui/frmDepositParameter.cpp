/*
 * Edits the deposit settings. Text fields and a percentage are bound to members of
 * clsDepositParameter through m_fields, and a grid of forfeit cost lines is kept in step with
 * m_settings.ForfeitCosts by row index. The settings are loaded once in the constructor. save
 * works on a copy, reads the fields and the grid into it, saves it, and only on success replaces
 * m_settings and closes. Removing a cost first reads the grid into m_settings, so that row n of
 * the grid and line n of the list remain the same line.
 */
#include "frmDepositParameter.h"

#include "Context.h"
#include "Errors.h"
#include "WindowParts.h"

#include "Captions.h"

#include <QFormLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

namespace rvh {

namespace {

// Column indexes in the order of the header labels set in the constructor.
enum ForfeitColumn { ColRate, ColQty, ColAmount, ColRemarks };

// A cell that was never given an item reads as empty text, the same as a blank one.
QString cellText(const QTableWidget* grid, int row, int column)
{
    const QTableWidgetItem* c = grid->item(row, column);
    return c ? c->text().trimmed() : QString();
}

}  // namespace

}  // namespace rvh

namespace rvh {

frmDepositParameter::frmDepositParameter(Context& context, QWidget* parent)
    : QDialog(parent), m_context(context), m_settings(context)
{
    setWindowTitle(QStringLiteral("Deposit Settings"));
    auto* form = new QFormLayout;
    // Each text field gets an object name, a 50-character limit and a form row, and is bound to
    // its member so that m_fields.show and m_fields.read move the value in both directions.
    const auto text = [&](const char* name, const QString& label, QString clsDepositParameter::*member) {
        auto* edit = new QLineEdit(this);
        edit->setObjectName(QString::fromLatin1(name));
        edit->setMaxLength(50);
        form->addRow(label, edit);
        m_fields.bind(edit, member);
    };
    text("txtControlAcc", QStringLiteral("Deposit &Control Account :"), &clsDepositParameter::ControlAcc);
    text("txtDueAcc", QStringLiteral("Deposit &Due Account :"), &clsDepositParameter::DueAcc);
    text("txtForfeitAcc", QStringLiteral("&Forfeit Account :"), &clsDepositParameter::ForfeitAcc);
    text("txtForfeitItem", QStringLiteral("Forfeit &Item :"), &clsDepositParameter::ForfeitItem);
    text("txtInterestAcc", QStringLiteral("I&nterest Account :"), &clsDepositParameter::InterestAcc);
    text("txtBankAccount", QStringLiteral("&Bank Account :"), &clsDepositParameter::BankAccount);
    // The default percentage uses the decimal numeric editor and is bound like the text fields.
    auto* percentage = new ctlNumericEdit(ctlNumericEdit::Kind::Decimal, context.interaction(), false, this);
    percentage->setObjectName(QStringLiteral("txtDepositDefaultPerc"));
    form->addRow(QStringLiteral("Default Deposit &% :"), percentage);
    m_fields.bind(percentage, &clsDepositParameter::DepositDefaultPerc);
    text("txtETRaised", QStringLiteral("Entry Type - &Raised :"), &clsDepositParameter::ETRaised);
    text("txtETApplied", QStringLiteral("Entry Type - &Applied :"), &clsDepositParameter::ETApplied);
    text("txtETRefund", QStringLiteral("Entry Type - R&efund :"), &clsDepositParameter::ETRefund);
    text("txtETInterest", QStringLiteral("Entry Type - In&terest :"), &clsDepositParameter::ETInterest);

    // Charged against every forfeited contract deposit.
    grdForfeitCosts = new QTableWidget(0, 4, this);
    grdForfeitCosts->setObjectName(QStringLiteral("grdForfeitCosts"));
    // The first column is headed with the rate caption from the captions.
    grdForfeitCosts->setHorizontalHeaderLabels(
        {context.captions().RateCaption(), QStringLiteral("Qty"), QStringLiteral("Amount"), QStringLiteral("Remarks")});
    grdForfeitCosts->horizontalHeader()->setStretchLastSection(true);
    grdForfeitCosts->verticalHeader()->hide();
    grdForfeitCosts->setSelectionBehavior(QAbstractItemView::SelectRows);
    grdForfeitCosts->setSelectionMode(QAbstractItemView::SingleSelection);
    // Tab leaves the grid instead of moving from cell to cell.
    grdForfeitCosts->setTabKeyNavigation(false);
    grdForfeitCosts->setMinimumHeight(120);
    auto* costsLabel = new QLabel(QStringLiteral("Forfeit C&osts :"), this);
    costsLabel->setBuddy(grdForfeitCosts);
    QPushButton* addCost = button(this, "cmdAddForfeitCost", QStringLiteral("Ne&w Cost"));
    QPushButton* removeCost = button(this, "cmdRemoveForfeitCost", QStringLiteral("Remo&ve Cost"));
    connect(addCost, &QPushButton::clicked, this, &frmDepositParameter::addForfeitCost);
    connect(removeCost, &QPushButton::clicked, this, &frmDepositParameter::removeForfeitCost);
    auto* costButtons = new QHBoxLayout;
    costButtons->addStretch();
    costButtons->addWidget(addCost);
    costButtons->addWidget(removeCost);

    // A load failure is shown; the fields and the grid then show whatever m_settings holds.
    try {
        m_settings.Load();
    } catch (const Error& e) {
        showError(context.interaction(), e);
    }
    m_fields.show(m_settings);
    showForfeitCosts();

    QPushButton* saveButton = button(this, "cmdSave", QStringLiteral("&Save"));
    QPushButton* cancel = button(this, "cmdCancel", QStringLiteral("Cance&l"));
    connect(saveButton, &QPushButton::clicked, this, &frmDepositParameter::save);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(saveButton);
    buttons->addWidget(cancel);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(form);
    layout->addWidget(costsLabel);
    layout->addWidget(grdForfeitCosts, 1);
    layout->addLayout(costButtons);
    layout->addLayout(buttons);
    // The width is fixed and the height comes from the layout's size hint.
    resize(520, sizeHint().height());
}

void frmDepositParameter::showForfeitCosts()
{
    // The grid is rebuilt from scratch, so that row n is line n of the list.
    grdForfeitCosts->setRowCount(0);
    for (const clsContractAddCost& cost : m_settings.ForfeitCosts) {
        const int row = grdForfeitCosts->rowCount();
        grdForfeitCosts->insertRow(row);
        grdForfeitCosts->setItem(row, ColRate, new QTableWidgetItem(cost.Rate));
        grdForfeitCosts->setItem(row, ColQty, new QTableWidgetItem(cost.Qty.format()));
        grdForfeitCosts->setItem(row, ColAmount, new QTableWidgetItem(cost.Amount.format()));
        grdForfeitCosts->setItem(row, ColRemarks, new QTableWidgetItem(cost.Remarks));
    }
}

void frmDepositParameter::addForfeitCost()
{
    const int row = grdForfeitCosts->rowCount();
    grdForfeitCosts->insertRow(row);
    grdForfeitCosts->setItem(row, ColRate, new QTableWidgetItem());
    // A new line starts with quantity 1 and amount 0.00, so it parses as it stands; its rate and
    // remarks are empty.
    grdForfeitCosts->setItem(row, ColQty, new QTableWidgetItem(QStringLiteral("1")));
    grdForfeitCosts->setItem(row, ColAmount, new QTableWidgetItem(QStringLiteral("0.00")));
    grdForfeitCosts->setItem(row, ColRemarks, new QTableWidgetItem());
    grdForfeitCosts->setCurrentCell(row, ColRate);
    grdForfeitCosts->setFocus();
    grdForfeitCosts->editItem(grdForfeitCosts->item(row, ColRate));
}

void frmDepositParameter::removeForfeitCost()
{
    const int row = grdForfeitCosts->currentRow();
    if (row < 0)
        return;
    // The grid is read first so that its rows and the lines stay matched; a stored line
    // is deleted on save.
    if (!readForfeitCosts(m_settings))
        return;
    m_settings.ForfeitCosts.Remove(row);
    grdForfeitCosts->removeRow(row);
}

bool frmDepositParameter::readForfeitCosts(clsDepositParameter& settings)
{
    // Rows beyond the end of the list get a new default line appended, so afterwards the list has
    // at least as many lines as the grid has rows.
    for (int row = 0; row < grdForfeitCosts->rowCount(); ++row) {
        if (row >= settings.ForfeitCosts.Count())
            settings.ForfeitCosts.Add(clsContractAddCost{});
        clsContractAddCost& cost = settings.ForfeitCosts.Item(row);
        // The rate is stored in upper case, so "km" becomes "KM".
        cost.Rate = cellText(grdForfeitCosts, row, ColRate).toUpper();
        cost.Remarks = cellText(grdForfeitCosts, row, ColRemarks);
        // Quantity and amount are parsed the same way, each written through a pointer into the
        // line. The first one that fails stops the read and selects its cell; rows before it have
        // already been written into settings.
        for (const auto& [column, what, into] :
             {std::tuple{ColQty, "quantity", &cost.Qty}, std::tuple{ColAmount, "amount", &cost.Amount}}) {
            const std::optional<Money> value = Money::parse(cellText(grdForfeitCosts, row, column));
            if (!value) {
                m_context.interaction().inform(QStringLiteral("Please enter the ") + QLatin1String(what) +
                                                   QStringLiteral(" of the forfeit cost as a number."),
                                               kAppTitle, Interaction::Icon::Exclamation);
                grdForfeitCosts->setCurrentCell(row, column);
                grdForfeitCosts->setFocus();
                return false;
            }
            *into = *value;
        }
    }
    return true;
}

bool frmDepositParameter::save()
{
    // Working on a copy means a refused or failed save leaves m_settings as it was.
    clsDepositParameter edited = m_settings;
    m_fields.read(edited);
    if (!readForfeitCosts(edited))
        return false;
    try {
        // Both the bound fields and the cost lines are saved together from the copy.
        edited.Save();
    } catch (const Error& e) {
        showError(m_context.interaction(), e);
        return false;
    }
    // The copy becomes the current settings only after a successful save.
    m_settings = edited;
    accept();
    return true;
}

}  // namespace rvh
