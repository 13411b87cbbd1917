#pragma once

#include "reservations/Availability.h"

#include <QDialog>
#include <functional>

class QDateEdit;
class QListWidget;
class QRadioButton;
class QTimeEdit;

namespace rvh {

class Context;

// The items free for a period, in all categories or the ticked ones, shown as an
// HTML report that can be printed, saved as PDF or saved as HTML.
class frmAvailable : public QDialog {
    Q_OBJECT
public:
    explicit frmAvailable(Context& context, QWidget* parent = nullptr);

    AvailabilityPeriod period() const;
    // Unset for all categories, else the ticked codes.
    std::optional<QStringList> categories() const;

    // Shows the list in the report preview.
    void MakeList();
    // Where the HTML file goes; by default the user picks a file. Empty: not saved.
    void setReportPathChooser(std::function<QString()> choose) { m_choosePath = std::move(choose); }

private:
    // Null when the list could not be made (the user has been told why).
    QString reportHtml();
    void saveHtml();

    Context& m_context;
    QDateEdit* m_startDate;
    QTimeEdit* m_startTime;
    QDateEdit* m_endDate;
    QTimeEdit* m_endTime;
    QRadioButton* m_allCategories;
    QRadioButton* m_tickedCategories;
    QListWidget* m_categories;
    std::function<QString()> m_choosePath;
};

}  // namespace rvh
