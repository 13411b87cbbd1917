/*
 * Lists the reservations found by FindIncorrectRates and lets the user untick some. The ticked
 * ones can be updated with UpdateIncorrectRates, or the whole list can be written as an HTML
 * report. m_found keeps the last list read by Refresh, and the grid mirrors it row by row. Each
 * first cell stores its reservation number for tickedReservations to collect. After an update the
 * list is read again, so corrected reservations drop out.
 */
#include "frmCheckRates.h"

#include "Context.h"
#include "Errors.h"
#include "PricingWindows.h"

#include <QFileDialog>
#include <QPushButton>
#include <QSaveFile>
#include <QTableWidget>

namespace rvh {

using namespace pricingui;

frmCheckRates::frmCheckRates(Context& context, QWidget* parent) : QDialog(parent), m_context(context)
{
    const clsCaptions& captions = context.captions();
    setWindowTitle(QStringLiteral("Check ") + captions.RateCaptionPlural());
    resize(620, 420);
    m_rates = grid(
        this, "grdRates",
        {captions.ReservationCaption(), captions.RateCaption(), QStringLiteral("Current ") + captions.RateCaption(),
         QStringLiteral("Charged ") + captions.RateCaption()});
    // This is the default chooser, which setReportPathChooser can replace. An empty path from
    // either one cancels the export.
    m_choosePath = [this] {
        return QFileDialog::getSaveFileName(this, QStringLiteral("INCORRECT RATES REPORT"), QString(),
                                            QStringLiteral("HTML files (*.html *.htm)"));
    };

    QPushButton* update = button(this, "cmdUpdate", QStringLiteral("&Update Selected"));
    QPushButton* report = button(this, "cmdReport", QStringLiteral("&Report"));
    QPushButton* refresh = button(this, "cmdRefresh", QStringLiteral("Re&fresh"));
    QPushButton* close = button(this, "cmdClose", QStringLiteral("&Close"));
    connect(update, &QPushButton::clicked, this, &frmCheckRates::updateRates);
    connect(report, &QPushButton::clicked, this, &frmCheckRates::exportReport);
    connect(refresh, &QPushButton::clicked, this, &frmCheckRates::Refresh);
    connect(close, &QPushButton::clicked, this, &QDialog::accept);

    layOutListWithCommands(this, m_rates, {update, report, refresh}, close, Qt::Horizontal);
    Refresh();
}

void frmCheckRates::Refresh()
{
    try {
        m_found = FindIncorrectRates(m_context);
    } catch (const Error& e) {
        // The list is cleared on failure so the grid and a later report hold no stale rows.
        m_found.clear();
        showError(m_context.interaction(), e);
    }
    // Rates are formatted with four decimals or fewer, depending on the Use4Decimals parameter.
    const bool fourDecimals = m_context.parameters().Use4Decimals;
    m_rates->setRowCount(int(m_found.size()));
    for (int row = 0; row < int(m_found.size()); ++row) {
        const IncorrectRate& r = m_found[size_t(row)];
        auto* reservation = new QTableWidgetItem(QString::number(r.ReservationNum));
        reservation->setFlags(reservation->flags() | Qt::ItemIsUserCheckable);
        // Every row starts ticked, so Update Selected acts on the whole list unless rows are
        // unticked.
        reservation->setCheckState(Qt::Checked);
        reservation->setData(Qt::UserRole, r.ReservationNum);
        m_rates->setItem(row, 0, reservation);
        setCell(m_rates, row, 1, r.Code);
        setCell(m_rates, row, 2, r.Rate.format(fourDecimals), true);
        setCell(m_rates, row, 3, r.AddRate.format(fourDecimals), true);
    }
    // This message also shows after an error, because the list was cleared.
    if (m_found.empty())
        m_context.interaction().inform(QStringLiteral("No Reservations with incorrect rates found."), kAppTitle,
                                       Interaction::Icon::Information);
}

QList<qint64> frmCheckRates::tickedReservations() const
{
    QList<qint64> ticked;
    for (int row = 0; row < m_rates->rowCount(); ++row) {
        const QTableWidgetItem* cell = m_rates->item(row, 0);
        // Several rows may carry the same reservation number. The contains check adds each number
        // once, so rows 101, 101 and 205 give [101, 205].
        if (cell && cell->checkState() == Qt::Checked && !ticked.contains(cell->data(Qt::UserRole).toLongLong()))
            ticked << cell->data(Qt::UserRole).toLongLong();
    }
    return ticked;
}

void frmCheckRates::updateRates()
{
    const QList<qint64> reservations = tickedReservations();
    if (reservations.isEmpty())
        return;
    if (!m_context.interaction().askYesNo(
            QStringLiteral("This will automatically update all of the selected reservations ") +
                QStringLiteral("to the correct rate. Are you sure you want to continue?"),
            kAppTitle))
        return;
    try {
        UpdateIncorrectRates(m_context, reservations);
    } catch (const Error& e) {
        showError(m_context.interaction(), e);
    }
    // Refresh runs even when the update failed, so the grid shows what is still incorrect.
    Refresh();
}

void frmCheckRates::exportReport()
{
    const QString path = m_choosePath ? m_choosePath() : QString();
    if (path.isEmpty())
        return;
    try {
        // QSaveFile writes to a temporary file and replaces the target only on commit, so a failed
        // write leaves any existing file as it was.
        QSaveFile file(path);
        if (!file.open(QIODevice::WriteOnly))
            throw Error(QStringLiteral("The report could not be written to ") + path + QStringLiteral(": ") +
                        file.errorString());
        // The report covers every row of m_found, ticked or not.
        file.write(IncorrectRatesReport(m_context, m_found).toUtf8());
        if (!file.commit())
            throw Error(QStringLiteral("The report could not be written to ") + path + QStringLiteral(": ") +
                        file.errorString());
    } catch (const Error& e) {
        showError(m_context.interaction(), e);
    }
}

}  // namespace rvh
