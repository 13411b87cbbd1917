/*
 * Loads the deposit interest rates into a three-column grid (percentage, start date, end date) and
 * lets the user add, remove and edit rows freely. On Save it parses every row into a fresh
 * collection and saves that collection as a whole, then closes. Parsing stops at the first cell it
 * cannot read, which is selected and reported, and nothing is saved in that case. A load failure
 * is shown, and the grid then holds whatever the collection contains.
 */
#include "frmDepositInterestRates.h"

#include "Context.h"
#include "Errors.h"
#include "PricingWindows.h"
#include "contracts/InterestRates.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

namespace rvh {

using namespace pricingui;

namespace {

// The same format is used for showing and for parsing dates, so a loaded date reads back unchanged
// when saved.
const QString kDateFormat = QStringLiteral("dd/MM/yyyy");

}  // namespace

frmDepositInterestRates::frmDepositInterestRates(Context& context, QWidget* parent)
    : QDialog(parent), m_context(context)
{
    setWindowTitle(QStringLiteral("Deposit Interest Rates"));
    resize(520, 380);
    auto* info = new QLabel(QStringLiteral("The yearly interest paid on contract deposits. Dates as dd/mm/yyyy; "
                                           "leave the end date empty for a rate that runs on."),
                            this);
    info->setWordWrap(true);
    m_rates = grid(this, "grdRates",
                   {QStringLiteral("Percentage"), QStringLiteral("Start Date"), QStringLiteral("End Date")});
    // Any trigger, including simply typing, starts editing a cell.
    m_rates->setEditTriggers(QAbstractItemView::AllEditTriggers);
    // Cells are selected one at a time because refusals point the user at one cell.
    m_rates->setSelectionBehavior(QAbstractItemView::SelectItems);

    collInterestRates rates;
    try {
        rates.Load(context);
    } catch (const Error& e) {
        showError(context.interaction(), e);
    }
    // An end date that is not valid becomes an empty cell, which save reads back as a rate with no
    // end.
    for (const clsInterestRate& rate : rates)
        addRow(rate.Percentage.format(true), rate.StartDate.toString(kDateFormat), rate.EndDate.toString(kDateFormat));

    QPushButton* add = button(this, "cmdAdd", QStringLiteral("&Add"));
    QPushButton* remove = button(this, "cmdRemove", QStringLiteral("&Remove"));
    QPushButton* saveButton = button(this, "cmdSave", QStringLiteral("&Save"));
    QPushButton* cancel = button(this, "cmdCancel", QStringLiteral("&Cancel"));
    connect(add, &QPushButton::clicked, this, [this] {
        // The new row goes at the end with a zero percentage and empty dates, and editing of its
        // percentage starts at once. Saving before filling it in stops at its start date.
        addRow(QStringLiteral("0.0000"), QString(), QString());
        m_rates->setCurrentCell(m_rates->rowCount() - 1, 0);
        m_rates->editItem(m_rates->item(m_rates->rowCount() - 1, 0));
    });
    connect(remove, &QPushButton::clicked, this, [this] {
        // Without a current row nothing is removed.
        if (m_rates->currentRow() >= 0)
            m_rates->removeRow(m_rates->currentRow());
    });
    connect(saveButton, &QPushButton::clicked, this, &frmDepositInterestRates::save);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);

    auto* buttons = new QHBoxLayout;
    buttons->addWidget(add);
    buttons->addWidget(remove);
    buttons->addStretch();
    buttons->addWidget(saveButton);
    buttons->addWidget(cancel);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(info);
    layout->addWidget(m_rates, 1);
    layout->addLayout(buttons);
}

void frmDepositInterestRates::addRow(const QString& percentage, const QString& start, const QString& end)
{
    const int row = m_rates->rowCount();
    m_rates->insertRow(row);
    setCell(m_rates, row, 0, percentage, true);
    setCell(m_rates, row, 1, start);
    setCell(m_rates, row, 2, end);
}

bool frmDepositInterestRates::save()
{
    collInterestRates rates;
    // Reports the problem, moves to the offending cell and returns false, so that each check can
    // end save with a single return.
    const auto refuse = [this](int row, int column, const QString& text) {
        m_context.interaction().inform(text, QStringLiteral("Invalid Input"), Interaction::Icon::Exclamation);
        m_rates->setCurrentCell(row, column);
        return false;
    };
    for (int row = 0; row < m_rates->rowCount(); ++row) {
        // Every row is made by addRow, so each of the three cells has an item to read.
        const std::optional<Money> percentage = Money::parse(m_rates->item(row, 0)->text().trimmed());
        if (!percentage)
            return refuse(row, 0, QStringLiteral("Only numeric values can be entered into this field"));
        const QDate start = QDate::fromString(m_rates->item(row, 1)->text().trimmed(), kDateFormat);
        if (!start.isValid())
            return refuse(row, 1, QStringLiteral("Please enter the start date as dd/mm/yyyy."));
        const QString endText = m_rates->item(row, 2)->text().trimmed();
        // Empty end text gives an invalid date, which is accepted as an open end. Only text that
        // is present but unreadable, such as "soon", is refused.
        const QDate end = QDate::fromString(endText, kDateFormat);
        if (!endText.isEmpty() && !end.isValid())
            return refuse(row, 2, QStringLiteral("Please enter the end date as dd/mm/yyyy, or leave it empty."));
        // Rows are added in grid order.
        rates.Add(*percentage, start, end);
    }
    // The whole list is saved at once. On failure the dialog stays open with the rows as typed.
    try {
        rates.Save(m_context);
    } catch (const Error& e) {
        showError(m_context.interaction(), e);
        return false;
    }
    accept();
    return true;
}

}  // namespace rvh
