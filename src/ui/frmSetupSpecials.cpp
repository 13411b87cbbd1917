/*
 * A dialog keeping specials: their descriptions in a list on the left and, for the shown special,
 * its description and schedule lines on the right, with a line editor whose enabled fields follow
 * the chosen schedule type. Edits change the clsSpecial objects held in collSpecials directly and
 * set m_dirty; nothing is stored until save calls Save on the shown special, and revert asks the
 * collection to restore it. m_shown is the list row being shown, and list rows follow the order of
 * m_specials. Before another special is shown, a new one is added or the dialog closes,
 * settleCurrent asks whether to save pending edits and reverts them otherwise.
 */
#include "frmSetupSpecials.h"

#include "Context.h"
#include "Errors.h"
#include "PricingWindows.h"

#include <QComboBox>
#include <QDateEdit>
#include <QDateTimeEdit>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QListWidget>
#include <QLocale>
#include <QPushButton>
#include <QSpinBox>
#include <QTableWidget>
#include <QTimeEdit>
#include <QVBoxLayout>

namespace rvh {

using namespace pricingui;

namespace {

// Times of day are kept on a fixed date; only the time is read.
const QDate kTimeDate(2000, 1, 1);

// Sets the object name and returns the widget with its own type, so creating and naming fit in one
// expression.
template <class W>
W* named(W* widget, const char* name)
{
    widget->setObjectName(QString::fromLatin1(name));
    return widget;
}

}  // namespace

frmSetupSpecials::frmSetupSpecials(Context& context, QWidget* parent)
    : QDialog(parent), m_context(context), m_specials(context)
{
    setWindowTitle(QStringLiteral("Setup Specials"));
    resize(760, 480);
    const QLocale locale;
    m_list = named(new QListWidget(this), "lstSpecials");
    m_description = lineEdit(this, "txtDescription");
    m_schedule = grid(this, "grdSchedule", {QStringLiteral("Schedule"), QStringLiteral("From"), QStringLiteral("To")});
    m_type = named(new QComboBox(this), "cboType");
    // The combo index is stored as ScheduleType and compared with the Schedule constants, so the
    // order of these entries must match those constants.
    m_type->addItems({QStringLiteral("Daily"), QStringLiteral("Weekly"), QStringLiteral("Monthly"),
                      QStringLiteral("End Of Every Month"), QStringLiteral("On A Date"),
                      QStringLiteral("Between Two Dates")});
    m_weekday = named(new QComboBox(this), "cboWeekday");
    // Item data runs 1 for Sunday to 7 for Saturday, while dayName counts 1 for Monday to 7 for
    // Sunday: data 1 takes dayName(7), data 2 takes dayName(1), Monday.
    for (int day = 1; day <= 7; ++day)  // Sunday first, as the schedule counts
        m_weekday->addItem(locale.dayName(day == 1 ? 7 : day - 1), day);
    m_day = named(new QSpinBox(this), "txtDay");
    m_day->setRange(1, 31);
    m_date = named(new QDateEdit(context.clock().today(), this), "dtpDate");
    m_date->setCalendarPopup(true);
    // The default times span the whole day, 00:00 to 23:59.
    m_from = named(new QTimeEdit(QTime(0, 0), this), "tmeFrom");
    m_to = named(new QTimeEdit(QTime(23, 59), this), "tmeTo");
    m_start = named(new QDateTimeEdit(QDateTime(context.clock().today(), QTime(0, 0)), this), "dtpStart");
    m_end = named(new QDateTimeEdit(QDateTime(context.clock().today(), QTime(23, 59)), this), "dtpEnd");
    m_start->setCalendarPopup(true);
    m_end->setCalendarPopup(true);

    QPushButton* newButton = button(this, "cmdNew", QStringLiteral("&New"));
    QPushButton* deleteButton = button(this, "cmdDelete", QStringLiteral("&Delete"));
    QPushButton* addLineButton = button(this, "cmdAddLine", QStringLiteral("Add &Line"));
    QPushButton* removeLineButton = button(this, "cmdRemoveLine", QStringLiteral("&Remove Line"));
    QPushButton* saveButton = button(this, "cmdSave", QStringLiteral("&Save"));
    QPushButton* revertButton = button(this, "cmdRevert", QStringLiteral("&Undo Changes"));
    QPushButton* close = button(this, "cmdClose", QStringLiteral("&Close"));
    connect(newButton, &QPushButton::clicked, this, &frmSetupSpecials::newSpecial);
    connect(deleteButton, &QPushButton::clicked, this, &frmSetupSpecials::deleteSpecial);
    connect(addLineButton, &QPushButton::clicked, this, &frmSetupSpecials::addLine);
    connect(removeLineButton, &QPushButton::clicked, this, &frmSetupSpecials::removeLine);
    connect(saveButton, &QPushButton::clicked, this, &frmSetupSpecials::save);
    connect(revertButton, &QPushButton::clicked, this, &frmSetupSpecials::revert);
    // Close goes through reject, so unsaved edits are settled before the dialog goes away.
    connect(close, &QPushButton::clicked, this, &frmSetupSpecials::reject);
    connect(m_list, &QListWidget::currentRowChanged, this, &frmSetupSpecials::specialChosen);
    connect(m_description, &QLineEdit::textEdited, this, &frmSetupSpecials::descriptionEdited);
    connect(m_type, &QComboBox::currentIndexChanged, this, &frmSetupSpecials::typeChanged);

    auto* left = new QVBoxLayout;
    left->addWidget(m_list);
    auto* listButtons = new QHBoxLayout;
    listButtons->addWidget(newButton);
    listButtons->addWidget(deleteButton);
    left->addLayout(listButtons);

    auto* lineBox = new QGroupBox(QStringLiteral("Schedule Line"), this);
    auto* lineForm = new QFormLayout(lineBox);
    lineForm->addRow(QStringLiteral("&Type"), m_type);
    lineForm->addRow(QStringLiteral("Week&day"), m_weekday);
    lineForm->addRow(QStringLiteral("Day Of The &Month"), m_day);
    lineForm->addRow(QStringLiteral("D&ate"), m_date);
    lineForm->addRow(QStringLiteral("&From"), m_from);
    lineForm->addRow(QStringLiteral("T&o"), m_to);
    lineForm->addRow(QStringLiteral("Start"), m_start);
    lineForm->addRow(QStringLiteral("End"), m_end);
    auto* lineButtons = new QHBoxLayout;
    lineButtons->addWidget(addLineButton);
    lineButtons->addWidget(removeLineButton);
    lineButtons->addStretch();
    lineForm->addRow(lineButtons);

    auto* right = new QVBoxLayout;
    auto* descriptionForm = new QFormLayout;
    descriptionForm->addRow(QStringLiteral("D&escription"), m_description);
    right->addLayout(descriptionForm);
    right->addWidget(m_schedule);
    right->addWidget(lineBox);

    auto* columns = new QHBoxLayout;
    columns->addLayout(left, 1);
    columns->addLayout(right, 2);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(saveButton);
    buttons->addWidget(revertButton);
    buttons->addWidget(close);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(columns);
    layout->addLayout(buttons);
    // The combo already holds its first type before the signal is connected, so the fields are
    // enabled for it by hand once.
    typeChanged();
    Refresh();
}

void frmSetupSpecials::Refresh()
{
    try {
        m_specials.LoadAll();
    } catch (const Error& e) {
        showError(m_context.interaction(), e);
    }
    // Reloading drops every in-memory edit, so nothing is left unsaved.
    m_dirty = false;
    const QSignalBlocker quiet(m_list);
    m_list->clear();
    for (const clsSpecial& s : m_specials)
        m_list->addItem(s.Description);
    // The first special is shown, or none (-1) when there are none.
    m_shown = m_specials.Count() > 0 ? 0 : -1;
    m_list->setCurrentRow(m_shown);
    showSpecial();
}

clsSpecial* frmSetupSpecials::current()
{
    // Null both when m_shown is -1 and when it lies past the end of the collection.
    return m_shown >= 0 && m_shown < m_specials.Count() ? &m_specials.Item(m_shown) : nullptr;
}

bool frmSetupSpecials::settleCurrent()
{
    clsSpecial* special = current();
    // Nothing to ask when no special is shown or it has no unsaved edits.
    if (!special || !m_dirty)
        return true;
    // Yes saves and passes on whether saving worked; No reverts the edits and always lets the
    // caller go on.
    if (m_context.interaction().askYesNo(QStringLiteral("Do you wish to save the changes to ") + special->Description +
                                         QStringLiteral(" ?")))
        return save();
    revert();
    return true;
}

void frmSetupSpecials::specialChosen()
{
    const int wanted = m_list->currentRow();
    // Choosing the row already shown does nothing.
    if (wanted == m_shown)
        return;
    // Blocking keeps the setCurrentRow calls below from calling this method again.
    const QSignalBlocker quiet(m_list);
    // The wanted special is remembered by ID, not row, because settling may rebuild the list and
    // shift its rows.
    const qint64 wantedId = wanted >= 0 && wanted < m_specials.Count() ? m_specials.Item(wanted).ID : -1;
    // When saving failed, the list goes back to the shown special and its edits stay pending.
    if (!settleCurrent()) {
        m_list->setCurrentRow(m_shown);
        return;
    }
    // Settling may have dropped a new special from the list.
    m_shown = -1;
    for (int i = 0; i < m_specials.Count(); ++i)
        if (m_specials.Item(i).ID == wantedId)
            m_shown = i;
    // When the wanted special is no longer found, the same row is shown, limited to the last one:
    // wanted row 5 with four specials left shows row 3.
    if (m_shown < 0 && m_specials.Count() > 0)
        m_shown = std::min(wanted, m_specials.Count() - 1);
    m_list->setCurrentRow(m_shown);
    showSpecial();
}

void frmSetupSpecials::showSpecial()
{
    const clsSpecial* special = current();
    m_description->setText(special ? special->Description : QString());
    m_description->setEnabled(special != nullptr);
    const QLocale locale;
    // A copy, so an empty list can stand in when no special is shown.
    const std::vector<clsScheduleItem> lines = special ? special->ScheduleItems : std::vector<clsScheduleItem>{};
    m_schedule->setRowCount(int(lines.size()));
    for (int row = 0; row < int(lines.size()); ++row) {
        const clsScheduleItem& line = lines[size_t(row)];
        // Between-dates lines show date and time; every other type shows only the time, since its
        // date is the fixed kTimeDate.
        const bool dates = line.ScheduleType == ScheduleBetweenDates;
        setCell(m_schedule, row, 0, line.Description());
        setCell(m_schedule, row, 1,
                dates ? locale.toString(line.ScheduledStart, QLocale::ShortFormat)
                      : locale.toString(line.ScheduledStart.time(), QLocale::ShortFormat));
        setCell(m_schedule, row, 2,
                dates ? locale.toString(line.ScheduledEnd, QLocale::ShortFormat)
                      : locale.toString(line.ScheduledEnd.time(), QLocale::ShortFormat));
    }
}

void frmSetupSpecials::typeChanged()
{
    const int type = m_type->currentIndex();
    // Weekday only for weekly lines, day of month only for monthly and date only for on-a-date;
    // between-dates lines use the start and end date-times in place of the from and to times.
    m_weekday->setEnabled(type == ScheduleWeekly);
    m_day->setEnabled(type == ScheduleMonthly);
    m_date->setEnabled(type == ScheduleOnDate);
    m_from->setEnabled(type != ScheduleBetweenDates);
    m_to->setEnabled(type != ScheduleBetweenDates);
    m_start->setEnabled(type == ScheduleBetweenDates);
    m_end->setEnabled(type == ScheduleBetweenDates);
}

void frmSetupSpecials::descriptionEdited()
{
    clsSpecial* special = current();
    if (!special)
        return;
    special->Description = m_description->text();
    // The list row is renamed as the user types; it relies on list rows matching the collection's
    // order.
    m_list->item(m_shown)->setText(special->Description);
    m_dirty = true;
}

clsScheduleItem frmSetupSpecials::EditedLine() const
{
    clsScheduleItem line;
    line.ScheduleType = m_type->currentIndex();
    switch (line.ScheduleType) {
    case ScheduleWeekly:
        // Detail holds the weekday number (1 for Sunday) for weekly lines and the day of month for
        // monthly ones; other types leave it at its default.
        line.Detail = m_weekday->currentData().toInt();
        break;
    case ScheduleMonthly:
        line.Detail = m_day->value();
        break;
    case ScheduleOnDate:
        line.SpecifiedDate = m_date->date();
        break;
    default:
        break;
    }
    if (line.ScheduleType == ScheduleBetweenDates) {
        line.ScheduledStart = m_start->dateTime();
        line.ScheduledEnd = m_end->dateTime();
    } else {
        // Lines of every other type keep their times on kTimeDate, so only the time of day counts.
        line.ScheduledStart = QDateTime(kTimeDate, m_from->time());
        line.ScheduledEnd = QDateTime(kTimeDate, m_to->time());
    }
    return line;
}

void frmSetupSpecials::newSpecial()
{
    if (!settleCurrent())
        return;
    // The new special exists only in memory until saved; marking it dirty makes switching away
    // offer to save it.
    m_specials.Add(clsSpecial(m_context));
    const QSignalBlocker quiet(m_list);
    // Blank text, since the user has typed no description yet.
    m_list->addItem(QString());
    m_shown = m_specials.Count() - 1;
    m_list->setCurrentRow(m_shown);
    m_dirty = true;
    showSpecial();
    m_description->setFocus();
}

void frmSetupSpecials::deleteSpecial()
{
    clsSpecial* special = current();
    if (!special)
        return;
    if (!m_context.interaction().askYesNo(QStringLiteral("Are you sure you want to delete the special ") +
                                              special->Description + QStringLiteral(" ?"),
                                          QStringLiteral("Confirm Deletion")))
        return;
    try {
        // Cleared before Remove, so the special being deleted is never offered for saving; the
        // list is rebuilt even when Remove throws.
        m_dirty = false;
        m_specials.Remove(special->ID);
    } catch (const Error& e) {
        showError(m_context.interaction(), e);
    }
    const QSignalBlocker quiet(m_list);
    m_list->clear();
    for (const clsSpecial& s : m_specials)
        m_list->addItem(s.Description);
    // After deleting, the first special is shown, or none when the collection is empty.
    m_shown = m_specials.Count() > 0 ? 0 : -1;
    m_list->setCurrentRow(m_shown);
    showSpecial();
}

void frmSetupSpecials::addLine()
{
    clsSpecial* special = current();
    if (!special)
        return;
    const clsScheduleItem line = EditedLine();
    // Between-dates lines compare full date-times; other types compare only times, so a line from
    // 22:00 to 06:00 is refused.
    const bool backwards = line.ScheduleType == ScheduleBetweenDates
                               ? line.ScheduledEnd < line.ScheduledStart
                               : line.ScheduledEnd.time() < line.ScheduledStart.time();
    if (backwards) {
        m_context.interaction().inform(QStringLiteral("The end of a schedule line must not lie before its start."),
                                       kAppTitle, Interaction::Icon::Exclamation);
        return;
    }
    special->ScheduleItems.push_back(line);
    m_dirty = true;
    showSpecial();
}

void frmSetupSpecials::removeLine()
{
    clsSpecial* special = current();
    const int row = m_schedule->currentRow();
    // Nothing happens when no special is shown or no schedule row is selected.
    if (!special || row < 0 || row >= int(special->ScheduleItems.size()))
        return;
    special->ScheduleItems.erase(special->ScheduleItems.begin() + row);
    m_dirty = true;
    showSpecial();
}

bool frmSetupSpecials::save()
{
    clsSpecial* special = current();
    // With nothing shown there is nothing to save, which counts as success, so settleCurrent lets
    // the caller go on.
    if (!special)
        return true;
    try {
        special->Save();
        m_dirty = false;
        return true;
    } catch (const Error& e) {
        // On failure m_dirty stays set, so the edits remain pending and callers stop.
        showError(m_context.interaction(), e);
        return false;
    }
}

void frmSetupSpecials::revert()
{
    clsSpecial* special = current();
    if (!special)
        return;
    m_dirty = false;
    // The ID is copied first, as reverting may drop the object special points to.
    const qint64 id = special->ID;
    try {
        m_specials.RevertSpecial(id);
    } catch (const Error& e) {
        showError(m_context.interaction(), e);
    }
    const QSignalBlocker quiet(m_list);
    m_list->clear();
    for (const clsSpecial& s : m_specials)
        m_list->addItem(s.Description);
    // If reverting dropped the last row, the shown row moves up: m_shown 3 with three specials
    // left becomes 2, and with none left it becomes -1.
    m_shown = std::min(m_shown, m_specials.Count() - 1);
    m_list->setCurrentRow(m_shown);
    showSpecial();
}

void frmSetupSpecials::reject()
{
    // The dialog closes only when settling succeeded; a failed save keeps it open with the edits.
    if (settleCurrent())
        QDialog::reject();
}

}  // namespace rvh
