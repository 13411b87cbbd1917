/*
 * A dialog keeping seasons that follow one another: a grid lists each season from collSeasons with
 * its dates and whether it is provisional, and the fields below edit either the selected season or
 * a new one. m_code ties the fields to a season: showSelected sets it from the chosen row,
 * NewSeason sets it to 0, and apply adds when it is 0 or edits otherwise. The start date can be
 * typed only for the first season; later ones take the start from NextSeasonStart.
 */
#include "frmSetupSeason.h"

#include "Context.h"
#include "Errors.h"
#include "PricingWindows.h"

#include <QDateEdit>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QLocale>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

namespace rvh {

using namespace pricingui;

namespace {

QDateEdit* dateEdit(QWidget* parent, const char* name)
{
    auto* edit = new QDateEdit(parent);
    edit->setObjectName(QString::fromLatin1(name));
    edit->setCalendarPopup(true);
    // The editor uses the locale's short date format, the same one the grid shows.
    edit->setDisplayFormat(QLocale().dateFormat(QLocale::ShortFormat));
    return edit;
}

}  // namespace

frmSetupSeason::frmSetupSeason(Context& context, QWidget* parent)
    : QDialog(parent), m_context(context), m_seasons(context)
{
    setWindowTitle(QStringLiteral("Setup Seasons"));
    resize(560, 420);
    m_grid =
        grid(this, "grdSeasons",
             {QStringLiteral("Description"), QStringLiteral("Start"), QStringLiteral("End"), QStringLiteral("Status")});
    m_description = lineEdit(this, "txtDescription");
    m_start = dateEdit(this, "dtpStart");
    m_end = dateEdit(this, "dtpEnd");
    // Choosing a row copies its season into the fields; Refresh and NewSeason block this signal so
    // their own selection changes leave the fields alone.
    connect(m_grid, &QTableWidget::itemSelectionChanged, this, &frmSetupSeason::showSelected);

    QPushButton* newButton = button(this, "cmdNew", QStringLiteral("&New"));
    QPushButton* applyButton = button(this, "cmdApply", QStringLiteral("&Apply"));
    // Apply is the default button, so Enter in a field asks to apply.
    applyButton->setDefault(true);
    QPushButton* deleteButton = button(this, "cmdDelete", QStringLiteral("&Delete"));
    QPushButton* close = button(this, "cmdClose", QStringLiteral("&Close"));
    connect(newButton, &QPushButton::clicked, this, &frmSetupSeason::NewSeason);
    connect(applyButton, &QPushButton::clicked, this, &frmSetupSeason::apply);
    connect(deleteButton, &QPushButton::clicked, this, &frmSetupSeason::deleteSeason);
    connect(close, &QPushButton::clicked, this, &QDialog::accept);

    auto* form = new QFormLayout;
    form->addRow(QStringLiteral("D&escription"), m_description);
    form->addRow(QStringLiteral("&Start"), m_start);
    form->addRow(QStringLiteral("E&nd"), m_end);
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(newButton);
    buttons->addWidget(applyButton);
    buttons->addWidget(deleteButton);
    buttons->addStretch();
    buttons->addWidget(close);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(m_grid);
    layout->addLayout(form);
    layout->addLayout(buttons);
    // Refresh must come first: NewSeason needs the loaded seasons for the next start and to decide
    // whether the start may be typed.
    Refresh();
    NewSeason();
}

void frmSetupSeason::Refresh()
{
    try {
        m_seasons.LoadAll();
    } catch (const Error& e) {
        showError(m_context.interaction(), e);
    }
    // Blocking keeps selectRow below from calling showSelected and overwriting fields the user may
    // be editing.
    const QSignalBlocker quiet(m_grid);
    const QLocale locale;
    m_grid->setRowCount(m_seasons.Count());
    for (int row = 0; row < m_seasons.Count(); ++row) {
        const clsSeason& s = m_seasons.Item(row);
        setCell(m_grid, row, 0, s.Description);
        setCell(m_grid, row, 1, locale.toString(s.dateStart, QLocale::ShortFormat));
        setCell(m_grid, row, 2, locale.toString(s.dateEnd, QLocale::ShortFormat));
        setCell(m_grid, row, 3, s.IsProvisional() ? QStringLiteral("Provisional") : QStringLiteral("Started"));
        // The season whose code the fields hold is reselected, so after apply the saved season
        // stays highlighted.
        if (s.Code == m_code)
            m_grid->selectRow(row);
    }
}

void frmSetupSeason::NewSeason()
{
    const QSignalBlocker quiet(m_grid);
    m_grid->clearSelection();
    m_code = 0;
    // Today is the fallback start when NextSeasonStart throws.
    QDate start = m_context.clock().today();
    try {
        start = m_seasons.NextSeasonStart();
    } catch (const Error& e) {
        showError(m_context.interaction(), e);
    }
    m_description->clear();
    m_start->setDate(start);
    // Seasons follow each other; only the first one chooses its start.
    m_start->setEnabled(m_seasons.Count() == 0);
    // The default end is one day short of a month after the start: a start of 15 March gives an
    // end of 14 April.
    m_end->setDate(start.addMonths(1).addDays(-1));
    m_description->setFocus();
}

void frmSetupSeason::showSelected()
{
    const int row = m_grid->currentRow();
    // Guards against no current row (-1) and rows beyond the loaded seasons.
    if (row < 0 || row >= m_seasons.Count())
        return;
    const clsSeason& s = m_seasons.Item(row);
    m_code = s.Code;
    m_description->setText(s.Description);
    m_start->setDate(s.dateStart);
    // An existing season's start is never typed here, whatever the season's position.
    m_start->setEnabled(false);
    m_end->setDate(s.dateEnd);
}

void frmSetupSeason::apply()
{
    // Declining leaves both the fields and the stored seasons untouched.
    if (!m_context.interaction().askYesNo(QStringLiteral("Apply Changes?"), kAppTitle))
        return;
    clsSeason season(m_context);
    season.Code = m_code;
    season.Description = m_description->text().trimmed();
    season.dateStart = m_start->date();
    season.dateEnd = m_end->date();
    try {
        if (m_code == 0)
            m_seasons.AddSeason(season);
        else
            m_seasons.EditSeason(season);
        // m_code is read back after the call, so if AddSeason gave the new season a code, the
        // fields stay tied to it and Refresh reselects it.
        m_code = season.Code;
        m_context.interaction().inform(QStringLiteral("Changes made successfully."), kAppTitle,
                                       Interaction::Icon::Information);
        Refresh();
    } catch (const Error& e) {
        showError(m_context.interaction(), e);
    }
}

void frmSetupSeason::deleteSeason()
{
    if (m_code == 0)
        return;
    try {
        // Only when DeleteSeason reports true are the grid reloaded and the fields emptied for a
        // new season.
        if (m_seasons.DeleteSeason(m_code)) {
            Refresh();
            NewSeason();
        }
    } catch (const Error& e) {
        showError(m_context.interaction(), e);
    }
}

}  // namespace rvh
