/*
 * Tests group reservations on the booking chart and in the group window. The fixture saves group
 * 1, "School tour", with two provisional reservations on CAR1 and CAR2 for 18 to 20 March 2024,
 * keeps their numbers in members, and shows a chart with its refresh timer stopped. Tests trigger
 * context-menu actions found by object name, work the group window's widgets, and check results by
 * counting rows in Bookings and Groups. Answers queued on interaction stand for the user's replies
 * to the questions asked.
 */
#include "ReservationTestSupport.h"
#include "WindowTestSupport.h"
#include "customers/Customer.h"
#include "frmGridItem.h"
#include "frmGroup.h"
#include "frmSearchCustomer.h"
#include "reservations/Group.h"

#include <QAction>
#include <QDateEdit>
#include <QDialogButtonBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QPushButton>
#include <QTableWidget>
#include <QTest>
#include <QTextDocument>

namespace rvh {
namespace {

class BookingChartGroups : public ReservationTest {
protected:
    void SetUp() override
    {
        ReservationTest::SetUp();
        // Returns early so no items are added when the base setup was skipped or failed.
        if (IsSkipped() || HasFailure())
            return;
        addItem(QStringLiteral("CAR1"));
        addItem(QStringLiteral("CAR2"));
        // The reservations are saved before being added to the group, and the group is saved last;
        // the tests rely on it being group 1.
        clsGroupReservation group(*context);
        group.Description = QStringLiteral("School tour");
        group.DateStart = QDate(2024, 3, 18);
        group.DateEnd = QDate(2024, 3, 20);
        for (const QString& item : {QStringLiteral("CAR1"), QStringLiteral("CAR2")}) {
            clsReservation r = reservation(item, QDate(2024, 3, 18), QDate(2024, 3, 20));
            r.Save();
            members << r.BookingNumber;
            group.Reservations().Add(r);
        }
        group.Save();
        chart = std::make_unique<frmGridItem>(*context);
        // Stopping the timer means the chart only changes when a test acts on it.
        chart->tmrRefresh->stop();
        chart->resize(1400, 700);
        chart->show();
    }
    // Counts group 1 bookings holding the given status code.
    qint64 withStatus(const char* status)
    {
        return count(QStringLiteral("SELECT COUNT(*) FROM Bookings WHERE GroupNumber = 1 AND Status = ?"),
                     {QString::fromLatin1(status)});
    }
    // Finds a menu entry by object name, or null when there is none.
    QAction* action(QMenu& menu, const char* name) { return menu.findChild<QAction*>(QLatin1String(name)); }

    QList<qint64> members;
    std::unique_ptr<frmGridItem> chart;
};

TEST_P(BookingChartGroups, TheGroupStatusCommandsMoveEveryMember)
{
    // Both members are provisional, so that entry is ticked; a new group is disabled because the
    // reservation already belongs to one.
    std::unique_ptr<QMenu> menu = chart->ContextMenu(members[0]);
    ASSERT_TRUE(menu);
    ASSERT_NE(action(*menu, "mnuButtonContextGroupStatusConfirmed"), nullptr);
    EXPECT_TRUE(action(*menu, "mnuButtonContextGroupStatusProvisional")->isChecked());
    EXPECT_TRUE(action(*menu, "mnuButtonContextGroupStatusConfirmed")->isEnabled());
    EXPECT_EQ(action(*menu, "mnuButtonContextGroupStatusNonRevReturn")->text(), QStringLiteral("Non Rev&Return"));
    EXPECT_FALSE(action(*menu, "mnuNewGroup")->isEnabled());

    // Confirming through the group menu moves both members to 'D', and the chart's data shows it
    // without a reload.
    action(*menu, "mnuButtonContextGroupStatusConfirmed")->trigger();
    EXPECT_EQ(withStatus("D"), 2);
    EXPECT_EQ(chart->data().find(members[1])->Status, QStringLiteral("D"));

    // A refused termination is shown and changes nothing.
    db().ExecuteSql(QStringLiteral("UPDATE Bookings SET KMOut = 10, KMIn = 5 WHERE BookingNumber = ?"), {members[1]});
    // With KMIn below KMOut on the second member, terminating the group is refused with a message
    // naming that reservation, and neither member leaves 'D'.
    menu = chart->ContextMenu(members[0]);
    action(*menu, "mnuButtonContextGroupStatusVacant")->trigger();
    EXPECT_TRUE(interaction.log().last().message.endsWith(QStringLiteral("(Reservation No %1)").arg(members[1])));
    EXPECT_EQ(interaction.log().last().icon, Interaction::Icon::Exclamation);
    EXPECT_EQ(withStatus("D"), 2);
}

TEST_P(BookingChartGroups, TheDetailsPanelNamesTheGroupAndAReservationMayLeaveIt)
{
    // Selecting a member fills the details panel with its group number and description.
    chart->grdItems->select(members[0]);
    EXPECT_EQ(chart->lblGroup->text(), QStringLiteral("Part of Group # 1 - School tour"));
    EXPECT_TRUE(chart->lblGroup->isVisible());

    // The yes confirms removal; the member leaves with group number 0 and status 'C'.
    interaction.answer(true);
    std::unique_ptr<QMenu> menu = chart->ContextMenu(members[1]);
    action(*menu, "mnuRemoveFromGroup")->trigger();
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM Bookings WHERE GroupNumber = 0 AND Status = 'C'")), 1);

    // It may then start a group of its own.
    menu = chart->ContextMenu(members[1]);
    // Outside a group the reservation may start one, and it becomes group 2.
    EXPECT_TRUE(action(*menu, "mnuNewGroup")->isEnabled());
    action(*menu, "mnuNewGroup")->trigger();
    // The count helper reads back the single GroupNumber value here, not a row count.
    EXPECT_EQ(count(QStringLiteral("SELECT GroupNumber FROM Bookings WHERE BookingNumber = ?"), {members[1]}), 2);
}

TEST_P(BookingChartGroups, TheGroupWindowAddsAFreeItemAndRecordsArrivals)
{
    // Added after the group's cars, CAR3 is the only item free over the group's dates.
    addItem(QStringLiteral("CAR3"));
    frmGroup window(*context, 1);
    EXPECT_EQ(window.txtDescription->text(), QStringLiteral("School tour"));
    ASSERT_EQ(window.lstMembers->count(), 2);
    window.dpDateStart->setDate(QDate(2024, 3, 18));
    window.dpDateEnd->setDate(QDate(2024, 3, 20));
    // The members' own cars are held over those days; only CAR3 is free.
    ASSERT_EQ(window.lstItems->count(), 1);
    // Adding the one free item makes it a third member.
    window.lstItems->setCurrentRow(0);
    window.btnAddItem->click();
    ASSERT_EQ(window.lstMembers->count(), 3);
    // Ticking the first member marks it as arrived, so the saved arrivals list holds only
    // members[0].
    window.lstMembers->item(0)->setCheckState(Qt::Checked);
    window.txtDescription->setText(QStringLiteral("School tour, day 2"));
    // OK saves the description, the new member and the arrivals together.
    window.findChild<QDialogButtonBox*>()->button(QDialogButtonBox::Ok)->click();

    EXPECT_EQ(window.result(), QDialog::Accepted);
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM Bookings WHERE GroupNumber = 1 AND ItemCode = 'CAR3'")), 1);
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM Groups WHERE Description = 'School tour, day 2'")), 1);
    collGroupArrivalsList arrivals(*context);
    arrivals.LoadList(1);
    ASSERT_EQ(arrivals.Count(), 1);
    EXPECT_EQ(arrivals.ReservationNumber(0), members[0]);
}

TEST_P(BookingChartGroups, TheGroupWindowSavesAndInvoicesTheGroupThenReversesIt)
{
    // Reads group 1's InvoiceNum, which is empty while the group is not invoiced.
    const auto invoice = [this] {
        return db()
            .OpenRecordset(QStringLiteral("SELECT InvoiceNum FROM Groups WHERE [Number] = 1"))
            .field(0)
            .toString();
    };
    frmGroup window(*context, 1);
    EXPECT_TRUE(window.btnUpdateInvoice->isEnabled());
    EXPECT_FALSE(window.btnUnupdateInvoice->isEnabled());
    EXPECT_EQ(window.btnUpdateInvoice->text(), QStringLiteral("U&pdate Invoice"));

    // No: nothing invoiced, but what was typed is saved first.
    window.txtDescription->setText(QStringLiteral("School tour, invoiced"));
    // A no to the invoice question still saves the typed description, but invoices nothing.
    interaction.answer(false);
    window.btnUpdateInvoice->click();
    EXPECT_EQ(invoice(), QString());
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM Groups WHERE Description = 'School tour, invoiced'")), 1);

    interaction.answer(true);
    window.btnUpdateInvoice->click();
    EXPECT_EQ(interaction.log().last().message,
              QStringLiteral("Are you sure you want to update the customer invoice of group 1 ?"));
    // After the yes, INV00001 is set on the group and on both members, and the two buttons swap
    // states.
    EXPECT_EQ(invoice(), QStringLiteral("INV00001"));
    EXPECT_EQ(window.lblInvoiceNum->text(), QStringLiteral("INV00001"));
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM Bookings WHERE GroupNumber = 1 AND InvoiceNum = 'INV00001'")),
              2);
    EXPECT_FALSE(window.btnUpdateInvoice->isEnabled());
    ASSERT_TRUE(window.btnUnupdateInvoice->isEnabled());

    interaction.answer(true);
    // Unupdating clears the number from the group and all its bookings and shows "Not invoiced".
    window.btnUnupdateInvoice->click();
    EXPECT_EQ(invoice(), QString());
    EXPECT_EQ(window.lblInvoiceNum->text(), QStringLiteral("Not invoiced"));
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM Bookings WHERE GroupNumber = 1 AND InvoiceNum <> ''")), 0);
    EXPECT_TRUE(window.btnUpdateInvoice->isEnabled());

    // Without the right neither is offered.
    context->gUser->Permission = kAdministratorMask & ~kUpdateInvoices & ~kUnupdateInvoices;
    // With both invoice rights removed, a new window offers neither button.
    frmGroup restricted(*context, 1);
    EXPECT_FALSE(restricted.btnUpdateInvoice->isEnabled());
    EXPECT_FALSE(restricted.btnUnupdateInvoice->isEnabled());
}

TEST_P(BookingChartGroups, TheGroupDocumentsAreShownFromTheGroupMenu)
{
    QStringList documents;
    // Captures each document as "title: text" with whitespace collapsed instead of showing it.
    chart->showDocument = [&](const QString& title, QTextDocument& document) {
        documents << title + QStringLiteral(": ") + document.toPlainText().simplified();
    };
    // Recording members[1] as arrived makes the arrivals document read "1 of 2 arrived."
    collGroupArrivalsList arrived(*context);
    arrived.setGroupNum(1);
    arrived.Add(members[1]);
    arrived.SaveList();
    std::unique_ptr<QMenu> menu = chart->ContextMenu(members[0]);
    // The four entries are triggered in this order, so documents[0] to documents[3] follow it.
    for (const char* name :
         {"mnuViewGroupStatement", "mnuViewGroupQuote", "mnuViewGroupProForma", "mnuGroupArrivalsList"}) {
        ASSERT_NE(action(*menu, name), nullptr) << name;
        EXPECT_TRUE(action(*menu, name)->isEnabled()) << name;
        action(*menu, name)->trigger();
    }
    ASSERT_EQ(documents.size(), 4);
    EXPECT_TRUE(documents[0].startsWith(QStringLiteral("Group Statement: "))) << documents[0].toStdString();
    EXPECT_TRUE(documents[0].contains(QStringLiteral("Balance due"))) << documents[0].toStdString();
    EXPECT_TRUE(documents[1].startsWith(QStringLiteral("Group Quote: ")));
    EXPECT_TRUE(documents[1].contains(QStringLiteral("School tour")));
    EXPECT_TRUE(documents[2].startsWith(QStringLiteral("Group Pro-Forma Invoice: ")));
    EXPECT_TRUE(documents[3].startsWith(QStringLiteral("Group Arrivals List: ")));
    EXPECT_TRUE(documents[3].contains(QStringLiteral("1 of 2 arrived."))) << documents[3].toStdString();

    // A reservation outside any group has none of them.
    const qint64 alone = saved(QStringLiteral("CAR1"), QDate(2024, 3, 25), QDate(2024, 3, 26));
    // The lone reservation falls outside the chart's loaded data until this refresh, so
    // ContextMenu could not find it before.
    chart->RefreshChanges();
    menu = chart->ContextMenu(alone);
    ASSERT_TRUE(menu);
    EXPECT_FALSE(action(*menu, "mnuViewGroupStatement")->isEnabled());
}

TEST_P(BookingChartGroups, AddToGroupTellsWhyAReservationMayNotJoin)
{
    clsReservation other = reservation(QStringLiteral("CAR1"), QDate(2024, 3, 25), QDate(2024, 3, 26));
    other.Save();
    chart->RefreshChanges();
    std::unique_ptr<QMenu> menu = chart->ContextMenu(other.BookingNumber);
    ASSERT_TRUE(menu);
    // "1" is the group number typed in answer; 25 to 26 March lies outside the group's dates, so
    // the join is refused and GroupNumber stays 0.
    interaction.answer(QStringLiteral("1"));
    action(*menu, "mnuAddToGroup")->trigger();
    EXPECT_EQ(interaction.log().last().message,
              QStringLiteral("Reservation %1 runs from 25 Mar 2024 to 26 Mar 2024, outside the group's dates "
                             "(18 Mar 2024 to 20 Mar 2024).")
                  .arg(other.BookingNumber));
    EXPECT_EQ(count(QStringLiteral("SELECT GroupNumber FROM Bookings WHERE BookingNumber = ?"), {other.BookingNumber}),
              0);
}

TEST_P(BookingChartGroups, TheGroupWindowLooksTheCustomerUp)
{
    for (const auto& [code, name] : {std::pair{"ACME", "Acme Tours"}, std::pair{"BETA", "Beta Travel"}}) {
        clsCustomer customer(*context);
        customer.Description = QString::fromLatin1(name);
        // Save returns an empty string when the customer is stored.
        ASSERT_EQ(customer.Save(QString::fromLatin1(code)), QString());
    }
    addItem(QStringLiteral("CAR3"));
    frmGroup window(*context, 1);
    window.show();
    // A known code is taken as typed.
    window.txtClientCode->setText(QStringLiteral("acme"));
    // Lower-case "acme" resolves to ACME and its name; Return only looks the code up and leaves
    // the window open.
    QTest::keyClick(window.txtClientCode, Qt::Key_Return);
    EXPECT_EQ(window.txtClientCode->text(), QStringLiteral("ACME"));
    EXPECT_EQ(window.lblClientName->text(), QStringLiteral("Acme Tours"));
    EXPECT_TRUE(window.isVisible());  // Enter looked the code up and did not save

    // An unknown one opens the customer search with the text typed.
    QString searched;
    // The search dialog opens with the typed text, and selecting "Beta" fills in BETA.
    whenModal<frmSearchCustomer>([&](frmSearchCustomer& search) {
        searched = search.txtSearch->text();
        search.txtSearch->setText(QStringLiteral("Beta"));
        search.btnSelect->click();
    });
    window.txtClientCode->setText(QStringLiteral("Bet"));
    QTest::keyClick(window.txtClientCode, Qt::Key_Return);
    EXPECT_EQ(searched, QStringLiteral("Bet"));
    EXPECT_EQ(window.txtClientCode->text(), QStringLiteral("BETA"));
    EXPECT_EQ(window.lblClientName->text(), QStringLiteral("Beta Travel"));

    // Enter on a free item adds it; it does not save the group.
    ASSERT_EQ(window.lstItems->count(), 1);
    // Return on the free item adds it as a member without closing the window.
    window.lstItems->setCurrentRow(0);
    QTest::keyClick(window.lstItems, Qt::Key_Return);
    EXPECT_EQ(window.lstMembers->count(), 3);
    EXPECT_TRUE(window.isVisible());

    // OK stores BETA on the group, and exactly one group 1 booking carries BETA.
    window.findChild<QDialogButtonBox*>()->button(QDialogButtonBox::Ok)->click();
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM Groups WHERE ClientCode = 'BETA'")), 1);
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM Bookings WHERE GroupNumber = 1 AND ClientCode = 'BETA'")), 1);
}

RVH_INSTANTIATE_DATABASE_TEST(BookingChartGroups);

}  // namespace
}  // namespace rvh
