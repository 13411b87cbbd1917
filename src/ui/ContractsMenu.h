#pragma once

#include <QObject>

class QMenu;
class QMenuBar;
class QWidget;

namespace rvh {

class Context;

// The Contracts menu of the main window: contracts, new or stored; the deposit interest rates,
// the monthly interest roll and the deposit settings.
class ContractsMenu : public QObject {
    Q_OBJECT
public:
    ContractsMenu(Context& context, QMenuBar* menuBar, QWidget* window);

    QMenu* menu() const { return m_menu; }

private:
    Context& m_context;
    QWidget* m_window;
    QMenu* m_menu;
};

}  // namespace rvh
