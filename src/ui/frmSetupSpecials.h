#pragma once

#include "pricing/Special.h"

#include <QDialog>

class QComboBox;
class QDateEdit;
class QDateTimeEdit;
class QLineEdit;
class QListWidget;
class QSpinBox;
class QTableWidget;
class QTimeEdit;

namespace rvh {

class Context;

// The specials: each a description and the schedule lines that put it in effect.
// Their prices are kept in the price matrices window.
class frmSetupSpecials : public QDialog {
    Q_OBJECT
public:
    explicit frmSetupSpecials(Context& context, QWidget* parent = nullptr);

    void Refresh();
    // The schedule line the editor fields describe.
    clsScheduleItem EditedLine() const;

protected:
    void reject() override;

private:
    clsSpecial* current();
    // Offers to save the current special's unsaved edits; false when saving failed.
    bool settleCurrent();
    void specialChosen();
    void showSpecial();
    void typeChanged();
    void descriptionEdited();
    void newSpecial();
    void deleteSpecial();
    void addLine();
    void removeLine();
    bool save();
    void revert();

    Context& m_context;
    collSpecials m_specials;
    int m_shown = -1;      // the list row whose special the fields show
    bool m_dirty = false;  // the shown special has unsaved edits

    QListWidget* m_list;
    QLineEdit* m_description;
    QTableWidget* m_schedule;
    QComboBox* m_type;
    QComboBox* m_weekday;
    QSpinBox* m_day;
    QDateEdit* m_date;
    QTimeEdit* m_from;
    QTimeEdit* m_to;
    QDateTimeEdit* m_start;
    QDateTimeEdit* m_end;
};

}  // namespace rvh
