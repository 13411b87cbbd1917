#pragma once

#include <QDialog>

class QLabel;
class QProgressBar;
class QPushButton;

namespace rvh {

class Context;

// Runs the monthly interest roll of contract deposits, one month at a time, with
// its progress; says why when the next month cannot be rolled yet.
class frmInterestRoll : public QDialog {
    Q_OBJECT
public:
    explicit frmInterestRoll(Context& context, QWidget* parent = nullptr);

    // Rolls the next month; false when it was refused or failed (the user was told).
    bool roll();

private:
    void refresh();

    Context& m_context;
    QLabel* m_lastMonth;
    QLabel* m_nextMonth;
    QLabel* m_status;
    QProgressBar* m_progress;
    QPushButton* m_roll;
};

}  // namespace rvh
