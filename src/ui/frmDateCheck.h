#pragma once

#include <QDialog>

class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QTimer;

namespace rvh {

class Clock;
class Interaction;

// Shows the computer's date at start-up and lets the user correct it.
class frmDateCheck : public QDialog {
    Q_OBJECT
public:
    frmDateCheck(Clock& clock, Interaction& interaction, QWidget* parent = nullptr);

    QLabel* lblSystemDate;
    QLineEdit* txtDay;
    QComboBox* cboMonth;
    QLineEdit* txtYear;
    QPushButton* btnSetDate;
    QTimer* tmrRefresh;

private:
    void refresh();
    void setDate();

    Clock& m_clock;
    Interaction& m_interaction;
};

}  // namespace rvh
