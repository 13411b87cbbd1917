/*
 * Tests the chart and group-window invoice commands against a database. Each test starts from one
 * reservation for item V1 with a customer price of 115 and a linked subhire priced 200, with
 * neither side invoiced. stored() reads the two invoice numbers back as "customer|supplier", and
 * offered() turns the Can* checks into letters, so a test compares short strings. Answers are
 * queued on interaction before each command that asks a question. reload() is called after a
 * command changes the reservation, so the next check sees the stored state.
 */
#include "ReservationTestSupport.h"
#include "accounting/InvoiceCommands.h"
#include "accounting/Unupdater.h"
#include "reservations/Group.h"
#include "reservations/Subhire.h"

#include <gtest/gtest.h>
#include <memory>
#include <optional>
#include <utility>

namespace rvh {
namespace {

// Credit note sender that returns numbered references and counts the calls in sent; withdrawing
// does nothing.
class RecordingCreditNotes : public CreditNoteSender {
public:
    // The pre-increment makes the first call set sent to 1 and return "CRN1".
    QString SendCreditNote(const CreditNote&) override { return QStringLiteral("CRN%1").arg(++sent); }
    void WithdrawCreditNote(const CreditNote&, const QString&) override {}
    int sent = 0;
};

class ChartInvoiceCommands : public ReservationTest {
protected:
    void SetUp() override
    {
        ReservationTest::SetUp();
        // Stop when the base setup skipped or failed, so nothing here runs against a context that
        // is not ready.
        if (IsSkipped() || HasFailure())
            return;
        addItem(QStringLiteral("V1"));
        hire.emplace(reservation(QStringLiteral("V1"), QDate(2024, 4, 1), QDate(2024, 4, 5)));
        hire->ClientCode = QStringLiteral("C1");
        hire->ItemPrice = *Money::parse(QStringLiteral("115"));
        hire->Save();
        // The subhire takes the reservation's dates and is saved linked to its booking, so the
        // join in stored() finds a row; its Number is kept for the expected messages.
        clsSubhire s(*context);
        s.DateStart = hire->ArrivalDate;
        s.DateEnd = hire->DepartureDate;
        s.SupplierCode = QStringLiteral("S1");
        s.Price = *Money::parse(QStringLiteral("200"));
        SaveSubhireForReservation(*context, s, hire->BookingNumber);
        subhireNumber = s.Number;
        // Reload so hire holds the saved state, including the subhire link.
        reload();
    }
    // As the chart reads the reservation when its menu opens.
    void reload() { ASSERT_TRUE(hire->LoadFromId(hire->BookingNumber)); }
    // "customer|supplier" invoice numbers as stored.
    QString stored()
    {
        // The INNER JOIN returns no row for a reservation without a subhire, so every test relies
        // on the link made in SetUp.
        Recordset rs = db().OpenRecordset(QStringLiteral("SELECT B.InvoiceNum, S.InvoiceNum FROM Bookings B "
                                                         "INNER JOIN Subhires S ON S.[Number] = B.SubhireNum "
                                                         "WHERE B.BookingNumber = ?"),
                                          {hire->BookingNumber});
        // With no invoice on either side this gives "|".
        return rs.field(0).toString() + QLatin1Char('|') + rs.field(1).toString();
    }
    QString offered(bool unupdate)
    {
        QString sides;
        // Sides are tested in the fixed order B, C, S, so "BCS" means all three are offered and an
        // empty string means none is.
        for (const auto& [side, letter] :
             {std::pair{InvoiceSides::CustomerAndSupplier, 'B'}, std::pair{InvoiceSides::Customer, 'C'},
              std::pair{InvoiceSides::Supplier, 'S'}})
            if (unupdate ? CanUnupdateInvoices(*context, *hire, side) : CanUpdateInvoices(*context, *hire, side))
                sides += QLatin1Char(letter);
        return sides;
    }

    // Held in an optional so it can be emplaced in SetUp once the reservation exists.
    std::optional<clsReservation> hire;
    qint64 subhireNumber = 0;
};

TEST_P(ChartInvoiceCommands, UpdateAndUnupdateBothSidesAfterTheQuestion)
{
    // Before any invoice, only updating is offered, on every side.
    EXPECT_EQ(offered(false), QStringLiteral("BCS"));
    EXPECT_EQ(offered(true), QString());

    // No: nothing is invoiced.
    interaction.answer(false);
    // A No answer makes the command return false and store nothing.
    EXPECT_FALSE(UpdateInvoices(*context, *hire, InvoiceSides::CustomerAndSupplier));
    EXPECT_EQ(stored(), QStringLiteral("|"));
    interaction.answer(true);
    EXPECT_TRUE(UpdateInvoices(*context, *hire, InvoiceSides::CustomerAndSupplier));
    EXPECT_EQ(interaction.log().last().message,
              QStringLiteral("Are you sure you want to update the customer and supplier invoices of reservation %1 ?")
                  .arg(hire->BookingNumber));
    // The first invoice numbers issued on each side are INV00001 and SIN00001.
    EXPECT_EQ(stored(), QStringLiteral("INV00001|SIN00001"));
    reload();
    EXPECT_EQ(offered(false), QString());
    EXPECT_EQ(offered(true), QStringLiteral("BCS"));
    // Updating a side that is already invoiced is refused by throwing, not by returning false.
    EXPECT_THROW(UpdateInvoices(*context, *hire, InvoiceSides::Customer), Refusal);

    interaction.answer(true);
    // One question names both invoices and the subhire, and Yes clears both numbers and the
    // Invoiced flag.
    EXPECT_TRUE(UnupdateInvoices(*context, *hire, InvoiceSides::CustomerAndSupplier));
    EXPECT_EQ(interaction.log().last().message,
              QStringLiteral("Are you sure you want to unupdate customer invoice INV00001 of reservation %1 and "
                             "supplier invoice SIN00001 of subhire %2 ?")
                  .arg(hire->BookingNumber)
                  .arg(subhireNumber));
    EXPECT_EQ(stored(), QStringLiteral("|"));
    EXPECT_FALSE(hire->Invoiced);
    // Every queued answer was consumed, so each command asked exactly the questions answered.
    EXPECT_TRUE(interaction.allAnswersUsed());
}

TEST_P(ChartInvoiceCommands, ARefusedSideReversesNeitherAndAPackageNoteIsAnnounced)
{
    interaction.answer(true);
    UpdateInvoices(*context, *hire, InvoiceSides::CustomerAndSupplier);
    reload();
    // A payment of 20 against the subhire blocks reversing its supplier invoice.
    db().ExecuteSql(QStringLiteral("INSERT INTO SupplierPayments (SubhireNum, Amount) VALUES (?, 20)"),
                    {subhireNumber});
    try {
        UnupdateInvoices(*context, *hire, InvoiceSides::CustomerAndSupplier);
        ADD_FAILURE() << "reversed with the supplier paid";
    } catch (const Refusal& e) {
        EXPECT_EQ(e.message(), QStringLiteral("Payments have already been made on this subhire."));
    }
    // The supplier refusal left the customer side untouched too, so neither number is cleared.
    EXPECT_EQ(stored(), QStringLiteral("INV00001|SIN00001"));

    // The customer side alone, through a package: the user hears the note was imported.
    context->gAccountingInterface = AccountingInterface::Pastel;
    context->setService<CreditNoteSender>(std::make_shared<RecordingCreditNotes>());
    interaction.answer(true);
    EXPECT_TRUE(UnupdateInvoices(*context, *hire, InvoiceSides::Customer));
    // Only the customer number is cleared; the supplier invoice stays.
    EXPECT_EQ(stored(), QStringLiteral("|SIN00001"));
    EXPECT_EQ(interaction.log().last().message, QStringLiteral("Credit note import was successful."));
    EXPECT_EQ(interaction.log().last().title, QStringLiteral("Credit Note Import Successful"));
}

TEST_P(ChartInvoiceCommands, EachCommandNeedsItsRight)
{
    // Clearing only the update bit from the administrator mask hides every update side and refuses
    // the command before anything is stored.
    context->gUser->Permission = kAdministratorMask & ~kUpdateInvoices;
    EXPECT_EQ(offered(false), QString());
    try {
        UpdateInvoices(*context, *hire, InvoiceSides::Customer);
        ADD_FAILURE() << "updated without the right";
    } catch (const Refusal& e) {
        EXPECT_EQ(e.message(), QStringLiteral("You do not have the rights to update invoices."));
    }
    EXPECT_EQ(stored(), QStringLiteral("|"));

    context->gUser->Permission = kAdministratorMask;
    interaction.answer(true);
    UpdateInvoices(*context, *hire, InvoiceSides::Customer);
    reload();
    // The unupdate right is checked separately: without it nothing is offered and the customer
    // invoice stays.
    context->gUser->Permission = kAdministratorMask & ~kUnupdateInvoices;
    EXPECT_EQ(offered(true), QString());
    EXPECT_THROW(UnupdateInvoices(*context, *hire, InvoiceSides::Customer), Refusal);
    EXPECT_EQ(stored(), QStringLiteral("INV00001|"));
}

TEST_P(ChartInvoiceCommands, AMemberInvoicedWithItsGroupUnupdatesTheGroup)
{
    // Group 4 holds invoice G77, the member booking carries the same number, and a history row
    // exists for it, as if the group had been invoiced.
    db().ExecuteSql(
        QStringLiteral("INSERT INTO Groups ([Number], Description, Status, ClientCode, InvoiceNum) "
                       "VALUES (4, 'Tour', 'D', 'C1', 'G77')"));
    db().ExecuteSql(QStringLiteral("UPDATE Bookings SET GroupNumber = 4, Invoiced = True, InvoiceNum = 'G77' "
                                   "WHERE BookingNumber = ?"),
                    {hire->BookingNumber});
    db().ExecuteSql(
        QStringLiteral("INSERT INTO History (Inv_Id, Region, Client_Code) VALUES ('G77', 'pobjGroup', 'C1')"));
    reload();
    ASSERT_TRUE(CanUnupdateInvoices(*context, *hire, InvoiceSides::Customer));
    interaction.answer(true);
    // Unupdating the member's customer side reverses the whole group: the group and member numbers
    // are cleared, one UnupdateGroupLog row is written and the history row is removed.
    EXPECT_TRUE(UnupdateInvoices(*context, *hire, InvoiceSides::Customer));
    EXPECT_EQ(interaction.log().last().message,
              QStringLiteral("Are you sure you want to unupdate customer invoice G77 of group 4 ?"));
    EXPECT_EQ(stored(), QStringLiteral("|"));
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM Groups WHERE InvoiceNum <> ''")), 0);
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM UnupdateGroupLog WHERE GroupNum = 4")), 1);
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM History")), 0);
}

TEST_P(ChartInvoiceCommands, CommissionIsTransferredOnceAfterTheQuestionNamingItsAmount)
{
    // Selling price 260 against the subhire price of 200 gives the commission of 60.00 that the
    // question names.
    db().ExecuteSql(QStringLiteral("UPDATE Subhires SET SellingPrice = 260 WHERE [Number] = ?"), {subhireNumber});
    const auto mark = [this] {
        return db()
            .OpenRecordset(QStringLiteral("SELECT CommissionInvNum FROM Subhires WHERE [Number] = ?"), {subhireNumber})
            .field(0)
            .toString();
    };
    // Transferring commission needs the update invoices right.
    context->gUser->Permission = kAdministratorMask & ~kUpdateInvoices;
    EXPECT_FALSE(CanTransferCommission(*context, *hire));
    EXPECT_THROW(TransferCommission(*context, *hire), Refusal);
    context->gUser->Permission = kAdministratorMask;
    ASSERT_TRUE(CanTransferCommission(*context, *hire));

    interaction.answer(false);
    EXPECT_FALSE(TransferCommission(*context, *hire));
    EXPECT_EQ(
        interaction.log().last().message,
        QStringLiteral("Are you sure you want to transfer the commission of 60.00 on subhire %1 ?").arg(subhireNumber));
    EXPECT_EQ(mark(), QString());
    interaction.answer(true);
    EXPECT_TRUE(TransferCommission(*context, *hire));
    // A confirmed transfer stores COM00001, after which the transfer is no longer offered, so it
    // happens once.
    EXPECT_EQ(mark(), QStringLiteral("COM00001"));
    EXPECT_FALSE(CanTransferCommission(*context, *hire));

    // A loss is refused before the question.
    db().ExecuteSql(QStringLiteral("UPDATE Subhires SET CommissionInvNum = '', SellingPrice = 150 WHERE [Number] = ?"),
                    {subhireNumber});
    // The log size is kept to show the refusal came before any question was asked.
    const auto asked = interaction.log().size();
    EXPECT_THROW(TransferCommission(*context, *hire), Refusal);
    EXPECT_EQ(interaction.log().size(), asked);
}

TEST_P(ChartInvoiceCommands, GroupWindowUpdatesAndUnupdatesTheGroupsInvoice)
{
    db().ExecuteSql(
        QStringLiteral("INSERT INTO Groups ([Number], Description, Status, ClientCode, InvoiceNum) "
                       "VALUES (4, 'Tour', 'D', 'C1', '')"));
    db().ExecuteSql(QStringLiteral("UPDATE Bookings SET GroupNumber = 4 WHERE BookingNumber = ?"),
                    {hire->BookingNumber});
    // The group is loaded after its member is linked to it.
    clsGroupReservation group(*context);
    ASSERT_TRUE(group.LoadFromId(4));
    EXPECT_TRUE(CanUpdateGroupInvoice(*context, group));
    EXPECT_FALSE(CanUnupdateGroupInvoice(*context, group));

    interaction.answer(true);
    EXPECT_TRUE(UpdateGroupInvoice(*context, group));
    EXPECT_EQ(interaction.log().last().message,
              QStringLiteral("Are you sure you want to update the customer invoice of group 4 ?"));
    // Updating the group invoice also writes its number to the member booking, as stored() shows.
    EXPECT_EQ(group.InvoiceNum, QStringLiteral("INV00001"));
    EXPECT_EQ(stored(), QStringLiteral("INV00001|"));
    EXPECT_FALSE(CanUpdateGroupInvoice(*context, group));

    context->gUser->Permission = kAdministratorMask & ~kUnupdateInvoices;
    EXPECT_FALSE(CanUnupdateGroupInvoice(*context, group));
    EXPECT_THROW(UnupdateGroupInvoice(*context, group), Refusal);
    context->gUser->Permission = kAdministratorMask;
    ASSERT_TRUE(CanUnupdateGroupInvoice(*context, group));
    interaction.answer(true);
    EXPECT_TRUE(UnupdateGroupInvoice(*context, group));
    EXPECT_EQ(interaction.log().last().message,
              QStringLiteral("Are you sure you want to unupdate customer invoice INV00001 of group 4 ?"));
    EXPECT_EQ(stored(), QStringLiteral("|"));
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM UnupdateGroupLog WHERE GroupNum = 4")), 1);

    // A member invoiced on its own would be charged twice: the group is refused.
    reload();
    interaction.answer(true);
    UpdateInvoices(*context, *hire, InvoiceSides::Customer);
    // Reload the group so its check reads the current state of its members.
    ASSERT_TRUE(group.LoadFromId(4));
    const auto asked = interaction.log().size();
    try {
        UpdateGroupInvoice(*context, group);
        ADD_FAILURE() << "a member was invoiced twice";
    } catch (const Refusal& e) {
        EXPECT_EQ(e.message(), QStringLiteral("The group cannot be invoiced: reservation %1 has already been "
                                              "invoiced on its own (INV00002).")
                                   .arg(hire->BookingNumber));
    }
    EXPECT_EQ(interaction.log().size(), asked) << "refused before the question";
    // No group invoice was stored by the refused update.
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM Groups WHERE InvoiceNum <> ''")), 0);
}

// Supplies the parameters that the TEST_P cases of this fixture need in order to run.
RVH_INSTANTIATE_DATABASE_TEST(ChartInvoiceCommands);

}  // namespace
}  // namespace rvh
