/*
 * A dialog listing every rate in a grid ordered by code, with a search box above it that hides
 * rows whose code and description both lack the typed text. Add and edit open frmAddRate, and
 * delete goes through collRates::DeleteRate. After each successful change, Refresh reloads the
 * whole list, reselects the rate that was current by its code and reapplies the search filter.
 * Errors from loading or changing rates are shown to the user and not passed on.
 */
#include "frmSetupRates.h"

#include "Context.h"
#include "Errors.h"
#include "PricingWindows.h"
#include "frmAddRate.h"
#include "pricing/Rate.h"

#include <QBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>

namespace rvh {

using namespace pricingui;

frmSetupRates::frmSetupRates(Context& context, QWidget* parent) : QDialog(parent), m_context(context)
{
    const clsCaptions& captions = context.captions();
    setWindowTitle(captions.RateCaptionPlural() + QStringLiteral(" Setup"));
    resize(620, 420);
    const bool taxAllow = context.parameters().TaxAllow;
    // The third header reads "Rate Incl" only when the TaxAllow parameter is set, but the cell
    // always shows RateIncl.
    m_rates = grid(this, "grdRates",
                   {QStringLiteral("Code"), QStringLiteral("Description"),
                    taxAllow ? QStringLiteral("Rate Incl") : QStringLiteral("Rate"), QStringLiteral("Blocked")});
    // Double-clicking any cell edits the current row, the same as the Edit button.
    connect(m_rates, &QTableWidget::cellDoubleClicked, this, &frmSetupRates::editRate);

    QPushButton* add = button(this, "cmdAdd", QStringLiteral("&Add"));
    QPushButton* edit = button(this, "cmdEdit", QStringLiteral("&Edit"));
    QPushButton* remove = button(this, "cmdDelete", QStringLiteral("&Delete"));
    QPushButton* close = button(this, "cmdClose", QStringLiteral("&Close"));
    connect(add, &QPushButton::clicked, this, &frmSetupRates::addRate);
    connect(edit, &QPushButton::clicked, this, &frmSetupRates::editRate);
    connect(remove, &QPushButton::clicked, this, &frmSetupRates::deleteRate);
    connect(close, &QPushButton::clicked, this, &QDialog::accept);

    layOutListWithCommands(this, m_rates, {add, edit, remove}, close, Qt::Horizontal);
    // Found by code or description, as the other lists are.
    txtSearch = new QLineEdit(this);
    txtSearch->setObjectName(QStringLiteral("txtSearch"));
    txtSearch->setClearButtonEnabled(true);
    auto* searchLabel = new QLabel(QStringLiteral("&Search:"), this);
    searchLabel->setBuddy(txtSearch);
    auto* searchRow = new QHBoxLayout;
    searchRow->addWidget(searchLabel);
    searchRow->addWidget(txtSearch, 1);
    // The cast relies on layOutListWithCommands having given the dialog a box layout; inserting at
    // index 0 puts the search row above everything that layout already holds.
    static_cast<QBoxLayout*>(layout())->insertLayout(0, searchRow);
    setTabOrder(txtSearch, m_rates);
    connect(txtSearch, &QLineEdit::textChanged, this, &frmSetupRates::showMatches);
    // Refresh runs after the search box exists, because showMatches reads its text.
    Refresh();
    txtSearch->setFocus();
}

void frmSetupRates::Refresh()
{
    // The code is taken before the grid is refilled, so the same rate is reselected afterwards,
    // matched without regard to case.
    const QString selected = selectedCode();
    collRates rates(m_context);
    try {
        rates.Load({}, QStringLiteral("Code"));
    } catch (const Error& e) {
        showError(m_context.interaction(), e);
    }
    const bool fourDecimals = m_context.parameters().Use4Decimals;
    m_rates->setRowCount(rates.Count());
    int row = 0;
    for (const clsRate& r : rates) {
        setCell(m_rates, row, 0, r.Code);
        setCell(m_rates, row, 1, r.Description);
        // Use4Decimals decides how many decimals the rate shows.
        setCell(m_rates, row, 2, r.RateIncl.format(fourDecimals), true);
        setCell(m_rates, row, 3, r.Blocked ? QStringLiteral("Yes") : QString());
        if (r.Code.compare(selected, Qt::CaseInsensitive) == 0)
            m_rates->selectRow(row);
        ++row;
    }
    // The rebuilt rows are filtered again by the search text already in the box.
    showMatches();
}

void frmSetupRates::showMatches()
{
    const QString wanted = txtSearch->text().trimmed();
    int firstShown = -1;
    for (int row = 0; row < m_rates->rowCount(); ++row) {
        // Empty search text shows every row; otherwise a row stays visible when either column
        // contains the text, so "wk" keeps both code "WKEND" and description "Weekly".
        const bool shown = wanted.isEmpty() || m_rates->item(row, 0)->text().contains(wanted, Qt::CaseInsensitive) ||
                           m_rates->item(row, 1)->text().contains(wanted, Qt::CaseInsensitive);
        m_rates->setRowHidden(row, !shown);
        if (shown && firstShown < 0)
            firstShown = row;
    }
    const int current = m_rates->currentRow();
    // Selection moves to the first visible row only when nothing is current or the current row was
    // hidden; when no row matches, selection is left alone.
    if ((current < 0 || m_rates->isRowHidden(current)) && firstShown >= 0)
        m_rates->selectRow(firstShown);
}

QString frmSetupRates::selectedCode() const
{
    const int row = m_rates->currentRow();
    // An empty string means nothing to act on; edit and delete return early on it.
    return row < 0 || !m_rates->item(row, 0) ? QString() : m_rates->item(row, 0)->text();
}

void frmSetupRates::addRate()
{
    try {
        // An empty code opens the form for a new rate.
        frmAddRate form(m_context, QString(), this);
        if (form.exec() == QDialog::Accepted) {
            Refresh();
            // The new rate is found by its code, without regard to case, so it becomes the
            // selected row.
            const auto found = m_rates->findItems(form.Rate().Code, Qt::MatchFixedString);
            if (!found.isEmpty())
                m_rates->selectRow(found.first()->row());
        }
    } catch (const Error& e) {
        showError(m_context.interaction(), e);
    }
}

void frmSetupRates::editRate()
{
    const QString code = selectedCode();
    if (code.isEmpty())
        return;
    try {
        frmAddRate form(m_context, code, this);
        if (form.exec() == QDialog::Accepted)
            Refresh();
    } catch (const Error& e) {
        showError(m_context.interaction(), e);
    }
}

void frmSetupRates::deleteRate()
{
    const QString code = selectedCode();
    if (code.isEmpty())
        return;
    try {
        collRates rates(m_context);
        // The grid is reloaded only when DeleteRate reports true; false leaves it as it was.
        if (rates.DeleteRate(code))
            Refresh();
    } catch (const Error& e) {
        showError(m_context.interaction(), e);
    }
}

}  // namespace rvh
