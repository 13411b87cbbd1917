#pragma once

#include "frmGridItemView.h"

#include <QSet>
#include <QWidget>
#include <functional>
#include <memory>

class QCheckBox;
class QComboBox;
class QDateEdit;
class QGroupBox;
class QLabel;
class QLineEdit;
class QMenu;
class QPushButton;
class QRadioButton;
class QTextDocument;
class QTimer;

namespace rvh {

class Context;
class clsRegEdit;
class clsReservation;

// The documents the chart prints for a reservation.
enum class ChartDocument { GeneralReservationForm, Confirmation, DeliveryNote, RentalAgreement, Invoice };

// The booking chart: every item shown on the grid down the side, the days across,
// each reservation one cell in its status colour. It is the program's main screen:
// reservations are made by marking free days, moved and stretched by dragging,
// and changed through the context menu; other workstations' changes are drawn
// from the update log on a timer.
class frmGridItem : public QWidget {
    Q_OBJECT
public:
    // The registry, when given, keeps the item order and the window size of this workstation.
    frmGridItem(Context& context, clsRegEdit* registry = nullptr, QWidget* parent = nullptr);
    ~frmGridItem() override;

    // The items and every reservation again from the load query; "Refresh" does this.
    void Reload();
    // Draws the reservations logged since the last look; true when any was.
    bool RefreshChanges();
    // The number of full loads so far (a refresh from the log is not one).
    int fullLoads() const { return m_fullLoads; }
    const ChartData& data() const { return m_data; }

    // The mouse's commands, callable from the keyboard and menus alike.
    void NewReservationOn(int row, const QDate& start, const QDate& end);
    void MoveReservationTo(qint64 bookingNumber, int row, const QDate& start, const QDate& end);
    void ViewDetails(qint64 bookingNumber);
    // "Subhire" is chosen (and the selected reservation has one): commands act on its sub-hire.
    bool ActsOnSubhire() const;
    void FindReservation(qint64 bookingNumber);
    void SearchItems(const QString& text);
    void PrintDocument(ChartDocument kind, qint64 bookingNumber);
    // Asks for the item and first day, then moves the reservation there with its length.
    void MoveSelected();
    // The context menu of the reservation, built as it opens.
    std::unique_ptr<QMenu> ContextMenu(qint64 bookingNumber);
    // First start: with no item in the fleet, the user is told how to begin.
    void TellWhenFleetEmpty();

    // Shows a document; print preview unless replaced (tests record instead).
    std::function<void(const QString& title, QTextDocument& document)> showDocument;

    ctlGridView* grdItems;
    QDateEdit* dpDateStart;
    QDateEdit* dpDateEnd;
    QComboBox* cboViewItemsBy;
    QComboBox* cboTooltipInfo;
    QPushButton* btnRefresh;
    QPushButton* btnNewReservation;
    QPushButton* btnFindBooking;
    QLineEdit* txtCurrentItem;
    QPushButton* btnSearchItems;
    QRadioButton* radCurrentReservation;
    QRadioButton* radCurrentSubhire;
    QLabel* lblRefreshing;
    QGroupBox* frameLegend;
    QList<QCheckBox*> chkLegend;
    QLabel* lblDetails;
    QLabel* lblGroup;
    QLabel* lblLocks;
    QTimer* tmrRefresh;

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    QWidget* buildSidePanel();
    void datesChanged();
    void showDetails(qint64 bookingNumber);
    QString tooltip(qint64 bookingNumber);
    void showRefreshing(bool on);
    void reloadOne(qint64 bookingNumber);
    // The item's kind, asked once before its first document; false when the user cancels.
    bool askItemKind(clsReservation& reservation);
    void saveSettings();
    QColor statusColour(const QString& code) const;

    Context& m_context;
    clsRegEdit* m_registry;
    ChartData m_data;
    qint64 m_lastUpdateId = 0;
    int m_fullLoads = 0;
    QSet<QString> m_hiddenStatuses;
    bool m_loading = false;
};

}  // namespace rvh
