/*
 * Builds the two lists the booking chart reads from: the marks painted over reservation cells and
 * the entries of the reservation context menu. chartCellKinds builds its list once in a
 * function-local static and returns that same vector on every call. Each kind pairs a test on a
 * ChartReservation with a painter that draws inside the cell's rectangle. chartMenuEntries builds
 * a new vector on each call, using the context's captions. Each entry carries enabled, checked and
 * run callables that receive a ChartCommand holding the context, the chart and the selected
 * reservation. The group entries share helpers that load the group and cache its state.
 * chartGroupMarker formats a group's number and description.
 */
#include "frmGridItemEntries.h"

#include "Captions.h"
#include "Context.h"
#include "ReservationAuditLog.h"
#include "accounting/InvoiceCommands.h"
#include "cashiering/Refunds.h"
#include "frmAddContract.h"
#include "frmChangeOver.h"
#include "frmGridItem.h"
#include "frmGroup.h"
#include "frmGroupDocuments.h"
#include "frmRecordDamage.h"
#include "frmRefundCharges.h"
#include "frmReversePayment.h"
#include "frmSubhire.h"
#include "reservations/Group.h"
#include "reservations/Reservation.h"
#include "reservations/ReservationStatus.h"
#include "reservations/Subhires.h"

#include <QPainter>
#include <QRect>
#include <QTextDocument>
#include <algorithm>
#include <memory>
#include <optional>
#include <utility>

namespace rvh {

const std::vector<ChartCellKind>& chartCellKinds()
{
    // Initialised on the first call only, so every caller shares one list and the order of kinds
    // here is the order they paint in.
    static const std::vector<ChartCellKind> kinds = {
        // A sub-hired reservation: a dark corner at its top right.
        {QStringLiteral("Sub-hire"), [](const ChartReservation& r) { return r.SubhireNum != 0; },
         [](QPainter& p, const QRect& cell, const ChartReservation&) {
             // A right triangle with 8-pixel legs: the corner point, the point 8 pixels left of it
             // and the point 8 pixels below it.
             const QPoint corner[] = {cell.topRight(), cell.topRight() + QPoint(-8, 0), cell.topRight() + QPoint(0, 8)};
             p.setPen(Qt::NoPen);
             p.setBrush(QColor(40, 40, 40));
             p.drawPolygon(corner, 3);
             // The brush is cleared for whatever the painter draws next. The pen is left as NoPen.
             p.setBrush(Qt::NoBrush);
         }},
        // Part of a group: a dotted line under the text.
        {QStringLiteral("Group"), [](const ChartReservation& r) { return r.GroupNumber != 0; },
         [](QPainter& p, const QRect& cell, const ChartReservation&) {
             p.setPen(QPen(QColor(30, 30, 30), 1, Qt::DotLine));
             // The line is inset 3 pixels from each side of the cell and sits 2 pixels above its
             // bottom edge.
             p.drawLine(cell.left() + 3, cell.bottom() - 2, cell.right() - 3, cell.bottom() - 2);
         }},
        // Replaced at a change-over: hatched.
        {QStringLiteral("Replaced"), [](const ChartReservation& r) { return r.ReplacedBy != 0; },
         [](QPainter& p, const QRect& cell, const ChartReservation&) {
             // The fill is inset by one pixel at the left and top only. The hatch is black with an
             // alpha of 60, so the cell's colour shows through.
             p.fillRect(cell.adjusted(1, 1, 0, 0), QBrush(QColor(0, 0, 0, 60), Qt::BDiagPattern));
         }},
        // The sub-hire invoiced by its supplier: a solid bar along the top.
        {QStringLiteral("Sub-hire invoiced"), [](const ChartReservation& r) { return r.SubhireInvoiced; },
         [](QPainter& p, const QRect& cell, const ChartReservation&) {
             // A bar 2 pixels high, one pixel below the top edge and inset 2 pixels on each side.
             p.fillRect(QRect(cell.left() + 2, cell.top() + 1, cell.width() - 4, 2), QColor(20, 20, 20));
         }},
        // Invoiced: a padlock at the bottom right, as it can no longer be changed.
        {QStringLiteral("Invoiced"), [](const ChartReservation& r) { return r.BookingInvoiced; },
         [](QPainter& p, const QRect& cell, const ChartReservation&) {
             // The padlock body is an 8 by 6 rectangle whose top left is 10 pixels in from the
             // cell's right edge and 7 pixels up from its bottom.
             const QRect body(cell.right() - 10, cell.bottom() - 7, 8, 6);
             p.setPen(QPen(QColor(20, 20, 20), 1.5));
             p.setBrush(Qt::NoBrush);
             // Qt gives arc angles in sixteenths of a degree, so 0 to 180*16 is the upper half of
             // the ellipse, forming the shackle. The ellipse starts 5 pixels above the body and is
             // 9 pixels high, so its lower part overlaps the body.
             p.drawArc(QRect(body.left() + 1, body.top() - 5, body.width() - 2, 9), 0, 180 * 16);
             p.fillRect(body, QColor(20, 20, 20));
             // A 1 by 2 pixel keyhole at the body's centre column.
             p.fillRect(QRect(body.center().x(), body.top() + 2, 1, 2), QColor(230, 190, 40));
         }},
    };
    return kinds;
}

std::vector<ChartMenuEntry> chartMenuEntries(const Context& context)
{
    const clsCaptions& captions = *context.gCaptions;
    std::vector<ChartMenuEntry> entries;

    // Status commands, each enabled by its bit of the reservation's available statuses.
    const QString status = QStringLiteral("&Status");
    // Eight statuses, in this order. The captions' status list must have an entry at each of these
    // indices.
    for (const StatusIndex index : {StatusCancelled, StatusProvisional, StatusConfirmed, StatusOnRent, StatusTermed,
                                    StatusNonRev, StatusNonRevReturn, StatusPaid}) {
        const ReservationStatus& s = captions.statuses()[size_t(index)];
        ChartMenuEntry e;
        e.objectName = QStringLiteral("mnuStatus") + s.Code;
        // Any status whose caption is empty is labelled "Paid".
        e.caption = s.Caption.isEmpty() ? QStringLiteral("Paid") : s.Caption;
        e.submenu = status;
        // Each status's bit is 1 shifted left by its index. For example, index 2 tests the mask 4
        // in the reservation's available statuses.
        e.enabled = [index](ChartCommand& c) { return (c.reservation.GetAvailableStatuses() & (1 << index)) != 0; };
        // The code is captured by value, so the check compares against the code that was current
        // when the list was built.
        e.checked = [code = s.Code](ChartCommand& c) { return c.reservation.Status() == code; };
        e.run = [index](ChartCommand& c) { ChangeReservationStatus(c.context, c.reservation, int(index)); };
        entries.push_back(std::move(e));
    }

    // The group of the reservation: its status commands move every member together.
    const QString groupMenu = QStringLiteral("&Group");
    // A GroupNumber of zero means the reservation has no group.
    const auto inGroup = [](ChartCommand& c) { return c.reservation.GroupNumber != 0; };
    // The group is loaded again on every call and returned by value. A group that cannot be loaded
    // raises a Refusal naming its number.
    const auto loadGroup = [](ChartCommand& c) {
        clsGroupReservation group(c.context);
        if (!group.LoadFromId(c.reservation.GroupNumber))
            throw Refusal(QStringLiteral("Group %1 no longer exists.").arg(c.reservation.GroupNumber));
        return group;
    };
    // The group's offered statuses and its status, read once while the menu opens.
    const auto state = std::make_shared<std::optional<std::pair<int, QString>>>();
    const auto groupState = [state, inGroup, loadGroup](ChartCommand& c) -> const std::pair<int, QString>& {
        if (!*state) {
            // Without a group, the cached pair is a mask of zero and an empty code. A zero mask
            // disables every group status entry.
            if (!inGroup(c)) {
                state->emplace(0, QString());
            } else {
                clsGroupReservation group = loadGroup(c);
                state->emplace(group.GetAvailableStatuses(), group.Status);
            }
        }
        // Returns a reference into the shared cache, which stays valid as long as any entry
        // holding groupState is alive.
        return **state;
    };
    // Seven rows, without Paid. Each row gives the object-name suffix, the caption with its
    // accelerator, and the status index.
    const struct {
        const char* name;
        const char* caption;
        StatusIndex index;
    } groupStatuses[] = {
        {"Cancelled", "&Cancelled", StatusCancelled},
        {"Provisional", "&Provisional", StatusProvisional},
        {"Confirmed", "Con&firmed", StatusConfirmed},
        {"Occupied", "&On Rent", StatusOnRent},
        {"Vacant", "&Termed", StatusTermed},
        {"NonRev", "&Non Rev", StatusNonRev},
        {"NonRevReturn", "Non Rev&Return", StatusNonRevReturn},
    };
    for (const auto& g : groupStatuses) {
        ChartMenuEntry e;
        // For example, "mnuButtonContextGroupStatusCancelled".
        e.objectName = QStringLiteral("mnuButtonContextGroupStatus") + QLatin1String(g.name);
        e.caption = QString::fromUtf8(g.caption);
        e.submenu = groupMenu;
        // The enabled and checked callables both go through groupState, so building one menu loads
        // the group at most once.
        e.enabled = [groupState, index = g.index](ChartCommand& c) {
            return (groupState(c).first & (1 << index)) != 0;
        };
        e.checked = [groupState, index = g.index](ChartCommand& c) {
            return groupState(c).second == StatusCodeOf(index);
        };
        // Running a command reloads the group rather than using the cached state, so the change
        // applies to the group as it is stored now.
        e.run = [loadGroup, index = g.index](ChartCommand& c) {
            clsGroupReservation group = loadGroup(c);
            ChangeGroupStatus(c.context, group, int(index));
        };
        entries.push_back(std::move(e));
    }
    ChartMenuEntry viewGroup;
    viewGroup.objectName = QStringLiteral("mnuViewGroupDetails");
    viewGroup.caption = QStringLiteral("&View Group Details");
    viewGroup.submenu = groupMenu;
    viewGroup.separatorBefore = true;
    viewGroup.enabled = inGroup;
    // Opens the group dialog modally, with the chart as its parent.
    viewGroup.run = [](ChartCommand& c) { frmGroup(c.context, c.reservation.GroupNumber, &c.chart).exec(); };
    entries.push_back(std::move(viewGroup));
    // The group's documents, shown for printing as the reservation's are.
    const struct {
        const char* name;
        const char* caption;
        GroupDocument kind;
    } groupDocuments[] = {
        {"mnuViewGroupStatement", "View Group &Statement", GroupDocument::Statement},
        {"mnuViewGroupQuote", "View Group &Quote", GroupDocument::Quote},
        {"mnuViewGroupProForma", "View Group Pro-Forma &Invoice", GroupDocument::ProForma},
        {"mnuGroupArrivalsList", "Group Arrivals &List", GroupDocument::ArrivalsList},
    };
    for (const auto& d : groupDocuments) {
        ChartMenuEntry e;
        e.objectName = QLatin1String(d.name);
        e.caption = QString::fromUtf8(d.caption);
        e.submenu = groupMenu;
        e.enabled = inGroup;
        e.run = [loadGroup, kind = d.kind](ChartCommand& c) {
            clsGroupReservation group = loadGroup(c);
            // The document text comes back as HTML. It is loaded into a QTextDocument that lives
            // only until showDocument returns.
            const GroupDocumentText text = GroupDocumentOf(c.context, group, kind);
            QTextDocument document;
            document.setHtml(text.html);
            c.chart.showDocument(text.title, document);
        };
        entries.push_back(std::move(e));
    }
    // A new group of this reservation alone, for the customer and the reservation's days.
    ChartMenuEntry newGroup;
    newGroup.objectName = QStringLiteral("mnuNewGroup");
    newGroup.caption = QStringLiteral("Ne&w Group");
    newGroup.submenu = groupMenu;
    // Offered only for a reservation that is not already in a group.
    newGroup.enabled = [inGroup](ChartCommand& c) { return !inGroup(c); };
    // The new group copies the reservation's client, dates and status and holds only this
    // reservation. The group number in the message is read after Save.
    newGroup.run = [](ChartCommand& c) {
        clsGroupReservation group(c.context);
        group.Description = c.reservation.ClientDescription;
        group.ClientCode = c.reservation.ClientCode;
        group.DateStart = c.reservation.ArrivalDate;
        group.DateEnd = c.reservation.DepartureDate;
        group.Status = c.reservation.Status();
        group.Reservations().Add(c.reservation);
        group.Save();
        c.context.interaction().inform(QStringLiteral("Group %1 was created.").arg(group.Number), kAppTitle,
                                       Interaction::Icon::Information);
    };
    entries.push_back(std::move(newGroup));
    // Joins a group by its number; the reservation takes the group's status.
    ChartMenuEntry addToGroup;
    addToGroup.objectName = QStringLiteral("mnuAddToGroup");
    addToGroup.caption = QStringLiteral("&Add To Group");
    addToGroup.submenu = groupMenu;
    addToGroup.enabled = [inGroup](ChartCommand& c) { return !inGroup(c); };
    addToGroup.run = [](ChartCommand& c) {
        const std::optional<QString> text =
            c.context.interaction().askText(QStringLiteral("Group number ?"), kAppTitle);
        // A cancelled prompt, or input that is blank after trimming, ends the command without any
        // message.
        if (!text || text->trimmed().isEmpty())
            return;
        bool ok = false;
        // The number is parsed from the trimmed text. " 42 " gives 42, while "42a" fails to parse
        // and is reported back as "There is no group 42a.".
        const qint64 number = text->trimmed().toLongLong(&ok);
        clsGroupReservation group(c.context);
        // The || short-circuits, so a load is tried only for a number that parsed and is positive.
        if (!ok || number <= 0 || !group.LoadFromId(number))
            throw Refusal(QStringLiteral("There is no group %1.").arg(text->trimmed()));
        AddReservationToGroup(c.context, group, c.reservation);
    };
    entries.push_back(std::move(addToGroup));
    // Cancels the reservation as it leaves its group.
    ChartMenuEntry removeFromGroup;
    removeFromGroup.objectName = QStringLiteral("mnuRemoveFromGroup");
    removeFromGroup.caption = QStringLiteral("R&emove From Group");
    removeFromGroup.submenu = groupMenu;
    removeFromGroup.enabled = inGroup;
    removeFromGroup.run = [loadGroup](ChartCommand& c) {
        const QString question = QStringLiteral("Removing this ") +
                                 c.context.gCaptions->ReservationCaption().toLower() +
                                 QStringLiteral(" from its group cancels it. Do you wish to continue ?");
        // Answering No returns before the group is loaded.
        if (!c.context.interaction().askYesNo(question, kAppTitle, Interaction::Icon::Question))
            return;
        clsGroupReservation group = loadGroup(c);
        // The reservation is removed by its booking number, and the group is then saved.
        group.RemoveReservation(c.reservation.BookingNumber);
        group.Save();
    };
    entries.push_back(std::move(removeFromGroup));

    const QString documents = QStringLiteral("&Documents");
    // The caption is a QString because two of the captions are built at run time from the
    // reservation caption. A default QKeySequence means the entry has no shortcut.
    struct Document {
        const char* name;
        QString caption;
        ChartDocument kind;
        QKeySequence key;
    };
    const Document docs[] = {
        {"mnuGeneralForm",
         QStringLiteral("General ") + captions.ReservationCaption() + QStringLiteral(" Form"),
         ChartDocument::GeneralReservationForm,
         {}},
        {"mnuConfirmation",
         QStringLiteral("Confirmation Of ") + captions.ReservationCaption(),
         ChartDocument::Confirmation,
         {}},
        {"mnuDeliveryNote", QStringLiteral("Delivery Note"), ChartDocument::DeliveryNote,
         QKeySequence(Qt::CTRL | Qt::Key_D)},
        {"mnuRentalAgreement", QStringLiteral("Rental Agreement"), ChartDocument::RentalAgreement,
         QKeySequence(Qt::CTRL | Qt::Key_R)},
        {"mnuInvoice", QStringLiteral("Invoice"), ChartDocument::Invoice, QKeySequence(Qt::CTRL | Qt::Key_I)},
    };
    for (const Document& d : docs) {
        ChartMenuEntry e;
        e.objectName = QString::fromLatin1(d.name);
        e.caption = d.caption;
        e.submenu = documents;
        e.shortcut = d.key;
        // Has no enabled callable, so each document entry is always enabled. It prints by document
        // kind and booking number.
        e.run = [kind = d.kind](ChartCommand& c) { c.chart.PrintDocument(kind, c.reservation.BookingNumber); };
        entries.push_back(std::move(e));
    }

    ChartMenuEntry move;
    move.objectName = QStringLiteral("mnuMove");
    move.caption = QStringLiteral("&Move");
    move.separatorBefore = true;
    // Acts on the chart's own selection, not on c.reservation.
    move.run = [](ChartCommand& c) { c.chart.MoveSelected(); };
    entries.push_back(std::move(move));

    ChartMenuEntry details;
    details.objectName = QStringLiteral("mnuViewDetails");
    details.caption = QStringLiteral("View &Details");
    details.shortcut = QKeySequence(Qt::Key_F5);
    details.run = [](ChartCommand& c) { c.chart.ViewDetails(c.reservation.BookingNumber); };
    entries.push_back(std::move(details));

    // A contract's reservation opens its contract, or ends it with this period.
    ChartMenuEntry contract;
    contract.objectName = QStringLiteral("mnuEditContract");
    contract.caption = QStringLiteral("Edit C&ontract");
    contract.enabled = [](ChartCommand& c) { return c.reservation.ContractID != 0; };
    contract.run = [](ChartCommand& c) {
        // An Error from the contract dialog is shown to the user. The chart refreshes whether or
        // not the dialog failed.
        try {
            frmAddContract(c.context, c.reservation.ContractID, &c.chart).exec();
        } catch (const Error& e) {
            showError(c.context.interaction(), e);
        }
        c.chart.RefreshChanges();
    };
    entries.push_back(std::move(contract));

    ChartMenuEntry notice;
    notice.objectName = QStringLiteral("mnuGiveNotice");
    notice.caption = QStringLiteral("&Give Notice");
    notice.enabled = [](ChartCommand& c) { return c.reservation.ContractID != 0; };
    notice.run = [](ChartCommand& c) {
        // The chart refreshes only when GiveNotice reports true.
        if (frmAddContract::GiveNotice(c.context, c.reservation, &c.chart))
            c.chart.RefreshChanges();
    };
    entries.push_back(std::move(notice));

    ChartMenuEntry changeOver;
    changeOver.objectName = QStringLiteral("mnuChangeOver");
    changeOver.caption = QStringLiteral("Record &Change-Over");
    changeOver.run = [](ChartCommand& c) { frmChangeOver(c.context, c.reservation.BookingNumber, &c.chart).exec(); };
    entries.push_back(std::move(changeOver));

    // The sub-hire covering the reservation.
    QString subhire = captions.SubhireCaption();
    // Puts the accelerator before the first 'b' of either case. For example, "Sub-hire" becomes
    // "Su&b-hire". With no 'b', indexOf gives -1 and the max turns that into 0, so the '&' goes
    // first.
    subhire.insert(std::max<qsizetype>(0, subhire.indexOf(u'b', 0, Qt::CaseInsensitive)), u'&');
    // A reservation counts as covered when LinkedSubhire is non-zero.
    const auto hasSubhire = [](ChartCommand& c) { return c.reservation.LinkedSubhire() != 0; };
    ChartMenuEntry newSubhire;
    newSubhire.objectName = QStringLiteral("mnuNewSubhire");
    newSubhire.caption = QStringLiteral("&New ") + captions.SubhireCaption();
    newSubhire.submenu = subhire;
    newSubhire.enabled = [hasSubhire](ChartCommand& c) { return !hasSubhire(c); };
    newSubhire.run = [](ChartCommand& c) {
        frmSubhire::OpenForReservation(c.context, c.reservation.BookingNumber, &c.chart);
    };
    // Pushed as a copy, because viewSubhire is copied from this entry next. That copy inherits its
    // submenu and its run, which opens the form for the reservation.
    entries.push_back(newSubhire);
    ChartMenuEntry viewSubhire = newSubhire;
    viewSubhire.objectName = QStringLiteral("mnuViewSubhire");
    viewSubhire.caption = QStringLiteral("&View ") + captions.SubhireCaption() + QStringLiteral(" Details");
    viewSubhire.enabled = hasSubhire;
    entries.push_back(std::move(viewSubhire));
    ChartMenuEntry deleteSubhire;
    deleteSubhire.objectName = QStringLiteral("mnuDeleteSubhire");
    deleteSubhire.caption = QStringLiteral("&Delete ") + captions.SubhireCaption();
    deleteSubhire.submenu = subhire;
    deleteSubhire.enabled = hasSubhire;
    deleteSubhire.run = [](ChartCommand& c) {
        const QString text = QStringLiteral("Are you sure you want to delete ") +
                             c.context.gCaptions->SubhireCaption().toLower() + QLatin1Char(' ') +
                             QString::number(c.reservation.SubhireNum) + QStringLiteral(" ?");
        // askYesNo is given only the question here. The deletion uses the reservation's
        // SubhireNum.
        if (c.context.interaction().askYesNo(text))
            DeleteSubhire(c.context, c.reservation.SubhireNum);
    };
    entries.push_back(std::move(deleteSubhire));

    // Posting the reservation's invoices to the accounting package, and reversing them.
    const struct {
        const char* name;
        const char* caption;
        InvoiceSides sides;
    } invoiceSides[] = {
        {"CustomerAndSupplier", "Customer &And Supplier", InvoiceSides::CustomerAndSupplier},
        {"Customer", "&Customer", InvoiceSides::Customer},
        {"Supplier", "&Supplier", InvoiceSides::Supplier},
    };
    // Six entries: the three update entries first, then the three unupdate entries. For example,
    // "mnuUnupdateCustomer" goes in the "U&nupdate" submenu.
    for (const bool unupdate : {false, true}) {
        for (const auto& side : invoiceSides) {
            ChartMenuEntry e;
            e.objectName =
                (unupdate ? QStringLiteral("mnuUnupdate") : QStringLiteral("mnuUpdate")) + QLatin1String(side.name);
            e.caption = QString::fromUtf8(side.caption);
            e.submenu = unupdate ? QStringLiteral("U&nupdate") : QStringLiteral("&Update");
            // unupdate and the sides are captured by value, so each entry keeps the values of its
            // own pass through the loops.
            e.enabled = [unupdate, sides = side.sides](ChartCommand& c) {
                return unupdate ? CanUnupdateInvoices(c.context, c.reservation, sides)
                                : CanUpdateInvoices(c.context, c.reservation, sides);
            };
            e.run = [unupdate, sides = side.sides](ChartCommand& c) {
                if (unupdate)
                    UnupdateInvoices(c.context, c.reservation, sides);
                else
                    UpdateInvoices(c.context, c.reservation, sides);
            };
            entries.push_back(std::move(e));
        }
    }
    ChartMenuEntry commission;
    commission.objectName = QStringLiteral("mnuTransferCommission");
    commission.caption = QStringLiteral("Co&mmission");
    // Shares the "&Update" submenu name with the three update entries and comes after all six
    // invoice entries.
    commission.submenu = QStringLiteral("&Update");
    commission.enabled = [](ChartCommand& c) { return CanTransferCommission(c.context, c.reservation); };
    commission.run = [](ChartCommand& c) { TransferCommission(c.context, c.reservation); };
    entries.push_back(std::move(commission));

    ChartMenuEntry damages;
    damages.objectName = QStringLiteral("mnuRecordDamages");
    damages.caption = QStringLiteral("Record Da&mages");
    damages.run = [](ChartCommand& c) {
        // Damage is charged to the sub-hire when the chart acts on the sub-hire, and to the
        // customer otherwise.
        frmRecordDamage(c.context, c.reservation.BookingNumber, &c.chart,
                        c.chart.ActsOnSubhire() ? DamageChargedTo::Subhire : DamageChargedTo::Customer)
            .exec();
    };
    entries.push_back(std::move(damages));

    // Money entries: enabled only when there is something to hand back.
    ChartMenuEntry reverse;
    reverse.objectName = QStringLiteral("mnuReversePayment");
    reverse.caption = QStringLiteral("Reverse &Payment");
    // Queries the reversible payments each time the menu asks whether the entry is enabled.
    reverse.enabled = [](ChartCommand& c) {
        return !ReversiblePaymentsOf(c.context, c.reservation.BookingNumber).empty();
    };
    reverse.run = [](ChartCommand& c) { frmReversePayment(c.context, c.reservation.BookingNumber, &c.chart).exec(); };
    entries.push_back(std::move(reverse));

    ChartMenuEntry refund;
    refund.objectName = QStringLiteral("mnuRefundCharges");
    refund.caption = QStringLiteral("Refund Re&fundable Charges");
    // Offered whenever the reservation carries refundable charges; when nothing taken in is
    // left to hand back, it says why rather than opening an empty window.
    refund.enabled = [](ChartCommand& c) {
        return !RefundableChargesOf(c.context, c.reservation.BookingNumber).empty();
    };
    refund.run = [](ChartCommand& c) {
        // A non-empty reason is shown as an exclamation, and the window is not opened.
        if (const QString why = WhyNothingToRefund(c.context, c.reservation.BookingNumber); !why.isEmpty()) {
            c.context.interaction().inform(why, kAppTitle, Interaction::Icon::Exclamation);
            return;
        }
        frmRefundCharges(c.context, c.reservation.BookingNumber, &c.chart).exec();
    };
    entries.push_back(std::move(refund));

    ChartMenuEntry audit;
    audit.objectName = QStringLiteral("mnuAuditLog");
    audit.caption = QStringLiteral("&Audit Log");
    audit.separatorBefore = true;
    // The audit log is opened for the booking number, with the chart as its parent.
    audit.run = [](ChartCommand& c) { ShowReservationAuditLog(c.context, c.reservation.BookingNumber, &c.chart); };
    entries.push_back(std::move(audit));

    return entries;
}

// Always starts with the number; a description is appended when one exists. For example, group 12
// with the description "Conference" gives "Part of Group # 12 - Conference".
QString chartGroupMarker(Context& context, qint64 groupNumber)
{
    QString marker = QStringLiteral("Part of Group # %1").arg(groupNumber);
    // Only Error is caught here, so an exception of any other type passes on to the caller.
    try {
        clsGroupReservation group(context);
        if (group.LoadFromId(groupNumber) && !group.Description.isEmpty())
            marker += QStringLiteral(" - ") + group.Description;
    } catch (const Error&) {
        // The number alone still tells the clerk the reservation is grouped.
    }
    return marker;
}

}  // namespace rvh
