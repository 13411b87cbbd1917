/*
 * Lists what is available for a chosen period and for all categories or only the ticked ones. Make
 * List shows the report in a cashiering report window, and Save as HTML writes it to a file the
 * user picks. period() and categories() read the widgets, and reportHtml joins ListAvailability
 * and AvailabilityReport. On Error, reportHtml shows the message and returns a null string, which
 * both actions test before going on.
 */
#include "frmAvailable.h"

#include "CashieringPrinting.h"
#include "Context.h"
#include "Errors.h"
#include "FleetForms.h"
#include "WindowParts.h"

#include <QDateEdit>
#include <QFileDialog>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QLocale>
#include <QPushButton>
#include <QRadioButton>
#include <QSaveFile>
#include <QTimeEdit>
#include <QVBoxLayout>

namespace rvh {

namespace {

// Sets the object name and returns the same pointer with its own type, so it can wrap a
// construction expression.
template <class Edit>
Edit* named(Edit* edit, const char* name)
{
    edit->setObjectName(QString::fromLatin1(name));
    return edit;
}

QDateEdit* dateEdit(QWidget* parent, const char* name, const QDate& date)
{
    auto* edit = named(new QDateEdit(date, parent), name);
    edit->setCalendarPopup(true);
    // Uses the default locale's short date format.
    edit->setDisplayFormat(QLocale().dateFormat(QLocale::ShortFormat));
    return edit;
}

QTimeEdit* timeEdit(QWidget* parent, const char* name, const QTime& time)
{
    auto* edit = named(new QTimeEdit(time, parent), name);
    edit->setDisplayFormat(QStringLiteral("HH:mm"));
    return edit;
}

}  // namespace

frmAvailable::frmAvailable(Context& context, QWidget* parent) : QDialog(parent), m_context(context)
{
    const clsCaptions& captions = context.captions();
    setWindowTitle(kAvailabilityTitle);
    resize(420, 460);

    // A day's hire from this morning, as a new reservation starts.
    const QDate today = context.clock().today();
    const QTime morning(8, 0);
    m_startDate = dateEdit(this, "dtpStartDate", today);
    m_startTime = timeEdit(this, "dtpStartTime", morning);
    m_endDate = dateEdit(this, "dtpEndDate", today.addDays(1));
    m_endTime = timeEdit(this, "dtpEndTime", morning);

    m_allCategories =
        named(new QRadioButton(QStringLiteral("&All ") + captions.CategoryCaptionPlural(), this), "optAllCategories");
    m_tickedCategories = named(new QRadioButton(QStringLiteral("&Selected ") + captions.CategoryCaptionPlural(), this),
                               "optSelectedCategories");
    m_allCategories->setChecked(true);
    m_categories = named(new QListWidget(this), "lstCategories");
    m_categories->setEnabled(false);
    // The category list is only editable while "Selected" is chosen.
    connect(m_tickedCategories, &QRadioButton::toggled, m_categories, &QWidget::setEnabled);
    try {
        // Each item shows "code - description", or just the code when there is no description. The
        // code is kept under UserRole for categories(). A load error is shown, and the list keeps
        // whatever was added.
        for (const FleetChoice& c : CategoryChoices(context)) {
            auto* item = new QListWidgetItem(
                c.description.isEmpty() ? c.code : c.code + QStringLiteral(" - ") + c.description, m_categories);
            item->setData(Qt::UserRole, c.code);
            item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
            item->setCheckState(Qt::Unchecked);
        }
    } catch (const Error& e) {
        showError(context.interaction(), e);
    }

    QPushButton* make = button(this, "cmdMakeList", QStringLiteral("&Make List"));
    make->setDefault(true);
    QPushButton* save = button(this, "cmdSaveHtml", QStringLiteral("Save as &HTML..."));
    QPushButton* close = button(this, "cmdClose", QStringLiteral("&Close"));
    connect(make, &QPushButton::clicked, this, &frmAvailable::MakeList);
    connect(save, &QPushButton::clicked, this, &frmAvailable::saveHtml);
    connect(close, &QPushButton::clicked, this, &QDialog::reject);
    // saveHtml asks this function for the path. An empty result, or no function set, means nothing
    // is saved.
    m_choosePath = [this] {
        return QFileDialog::getSaveFileName(this, kAvailabilityTitle, kAvailabilityTitle + QStringLiteral(".html"),
                                            QStringLiteral("HTML files (*.html *.htm)"));
    };

    auto* dates = new QFormLayout;
    auto* start = new QHBoxLayout;
    start->addWidget(m_startDate);
    start->addWidget(m_startTime);
    auto* end = new QHBoxLayout;
    end->addWidget(m_endDate);
    end->addWidget(m_endTime);
    auto* fromLabel = new QLabel(QStringLiteral("&From"), this);
    fromLabel->setBuddy(m_startDate);
    auto* toLabel = new QLabel(QStringLiteral("&To"), this);
    toLabel->setBuddy(m_endDate);
    dates->addRow(fromLabel, start);
    dates->addRow(toLabel, end);

    auto* group = new QGroupBox(captions.CategoryCaptionPlural(), this);
    auto* groupLayout = new QVBoxLayout(group);
    groupLayout->addWidget(m_allCategories);
    groupLayout->addWidget(m_tickedCategories);
    groupLayout->addWidget(m_categories);

    auto* buttons = new QHBoxLayout;
    buttons->addWidget(make);
    buttons->addWidget(save);
    buttons->addStretch();
    buttons->addWidget(close);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(dates);
    layout->addWidget(group);
    layout->addLayout(buttons);

    // The tab order runs from the dates down through the categories to the buttons, matching the
    // layout.
    setTabOrder(m_startDate, m_startTime);
    setTabOrder(m_startTime, m_endDate);
    setTabOrder(m_endDate, m_endTime);
    setTabOrder(m_endTime, m_allCategories);
    setTabOrder(m_allCategories, m_tickedCategories);
    setTabOrder(m_tickedCategories, m_categories);
    setTabOrder(m_categories, make);
    setTabOrder(make, save);
    setTabOrder(save, close);
    m_startDate->setFocus();
}

AvailabilityPeriod frmAvailable::period() const
{
    return {m_startDate->date(), m_startTime->time(), m_endDate->date(), m_endTime->time()};
}

// nullopt means all categories. "Selected" with nothing ticked gives an empty list, which is
// passed on as such.
std::optional<QStringList> frmAvailable::categories() const
{
    if (m_allCategories->isChecked())
        return std::nullopt;
    QStringList ticked;
    for (int row = 0; row < m_categories->count(); ++row) {
        const QListWidgetItem* item = m_categories->item(row);
        if (item->checkState() == Qt::Checked)
            ticked << item->data(Qt::UserRole).toString();
    }
    return ticked;
}

// A null string marks failure, and callers test isNull rather than isEmpty.
QString frmAvailable::reportHtml()
{
    try {
        const AvailabilityPeriod p = period();
        return AvailabilityReport(m_context.captions(), p, ListAvailability(m_context.connection(), p, categories()));
    } catch (const Error& e) {
        showError(m_context.interaction(), e);
        return QString();
    }
}

void frmAvailable::MakeList()
{
    const QString html = reportHtml();
    if (html.isNull())
        return;
    frmCashieringReport report(m_context.interaction(), kAvailabilityTitle, html, this);
    report.exec();
}

void frmAvailable::saveHtml()
{
    // The path is asked for before the report is built, so cancelling the file prompt runs no
    // query.
    const QString path = m_choosePath ? m_choosePath() : QString();
    if (path.isEmpty())
        return;
    const QString html = reportHtml();
    if (html.isNull())
        return;
    // Written whole or not at all, so an older list is never left half overwritten.
    QSaveFile file(path);
    // The checks short-circuit, so a failed open or write skips commit. The message includes the
    // file's own error text.
    if (!file.open(QIODevice::WriteOnly) || file.write(html.toUtf8()) < 0 || !file.commit())
        showError(m_context.interaction(), Error(QStringLiteral("The report could not be written to ") + path +
                                                 QStringLiteral(": ") + file.errorString()));
}

}  // namespace rvh
