#pragma once

#include <QObject>

class QAction;
class QMenu;
class QMenuBar;
class QWidget;

namespace rvh {

class Context;

// The Cashiering menu of the main window: payments on a reservation, the
// transactions of a reservation or of the user's shift, the cash-up, and the
// supervisor's shift, users and cash-up.
class CashieringMenu : public QObject {
    Q_OBJECT
public:
    CashieringMenu(Context& context, QMenuBar* menuBar, QWidget* window);

    QMenu* menu() const { return m_menu; }

    void OutstandingPayments();
    void ReservationTransactions();
    void ShiftTransactions();
    void CashUpShift();
    void OpenSupervisorShiftCommand();
    void SupervisorUsers();
    void SupervisorCashUp();

private:
    // The user's open shift without opening one; empty after telling the user.
    QString openShiftOrTell();
    // The supervisor's right, or tells the user and gives false.
    bool supervisorOrTell();

    Context& m_context;
    QWidget* m_window;
    QMenu* m_menu;
};

}  // namespace rvh
