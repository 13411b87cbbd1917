#pragma once

#include <QObject>

class QMenu;
class QMenuBar;
class QWidget;

namespace rvh {

class Context;

// The Reservations menu of the main window: a new or stored reservation in its
// window, the search for reservations, the list of free items for a period, and the change-over of a running
// hire to another item, and the group window.
class ReservationsMenu : public QObject {
    Q_OBJECT
public:
    ReservationsMenu(Context& context, QMenuBar* menuBar, QWidget* window);

    QMenu* menu() const { return m_menu; }

    void NewReservation();
    void OpenReservation();
    void FindReservation();
    void ListOfAvailability();
    void RecordChangeOver();
    void NewGroup();
    // Asks for the group's number and opens it.
    void OpenGroup();

private:
    // Asks for the number of a stored reservation; 0 when there is none (the user is told).
    qint64 askStoredReservation();
    // The booking chart's right, or tells the user and gives false.
    bool chartRightOrTell();

    Context& m_context;
    QWidget* m_window;
    QMenu* m_menu;
};

}  // namespace rvh
