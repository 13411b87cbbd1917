#pragma once

#include <QObject>

class QMenu;
class QMenuBar;
class QWidget;

namespace rvh {

class Context;

// The Accounting menu of the main window: the accounting package's parameters and,
// with Evolution, its transaction type codes. Offered while a package is linked.
class AccountingMenu : public QObject {
    Q_OBJECT
public:
    AccountingMenu(Context& context, QMenuBar* menuBar, QWidget* window);

    QMenu* menu() const { return m_menu; }

private:
    Context& m_context;
    QWidget* m_window;
    QMenu* m_menu;
};

}  // namespace rvh
