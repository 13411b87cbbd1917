/*
 * Tests the reservation charge-lines control and the audit log action against a seeded database.
 * SetUp gives one rate 15% tax and the other none, plus a customer's matrix prices for both, so
 * each added line shows whether the customer's price and the rate's tax flag were applied. The
 * control is driven by its named children: choose sets rate, quantity and remarks, and buttons or
 * keys add, change and delete lines.
 */
#include "AuditLog.h"
#include "ReservationAuditLog.h"
#include "WindowTestSupport.h"
#include "WorkstationTest.h"
#include "ctlAddCosts.h"
#include "frmAuditLog.h"
#include "reservations/ReservationAddCosts.h"

#include <QAction>
#include <QComboBox>
#include <QDoubleSpinBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QTableWidget>
#include <QTest>

namespace rvh {
namespace {

class ReservationControls : public WorkstationTest {
protected:
    void SetUp() override
    {
        WorkstationTest::SetUp();
        // A skipped or failed base setup leaves no usable database, so seeding stops here.
        if (IsSkipped() || HasFailure())
            return;
        context->gParameters->TaxAllow = true;
        db().ExecuteSql(
            QStringLiteral("INSERT INTO RavlonTaxTypes (RavlonTaxRateID, TaxPercentage, TaxDescription) "
                           "VALUES (1, 15, 'VAT')"));
        // FUEL has tax turned off, and SEAT uses tax type 1, the 15% row just inserted.
        db().ExecuteSql(
            QStringLiteral("INSERT INTO Rates (Code, Description, Rate, AllowTax, TaxCode) VALUES "
                           "('FUEL', 'Fuel refill', 50, FALSE, 0), ('SEAT', 'Baby seat', 115, TRUE, 1)"));
        // ACME's matrix price for the seat is below the rate's; its fuel price above it.
        db().ExecuteSql(
            QStringLiteral("INSERT INTO CustomerRatePrices (CustomerCode, RateCode, ExclUnitPrice, InclUnitPrice) "
                           "VALUES ('ACME', 'SEAT', 86.9565, 100), ('ACME', 'FUEL', 60, 60)"));
    }

    // Reads every cell of one grid row as text, in column order.
    static QStringList row(QTableWidget* grid, int r)
    {
        QStringList cells;
        for (int c = 0; c < grid->columnCount(); ++c)
            cells << grid->item(r, c)->text();
        return cells;
    }
    static void choose(ctlAddCosts& control, const QString& rate, double qty, const QString& remarks = QString())
    {
        auto* rates = child<QComboBox>(control, "cboRate");
        // Rates are picked by the code held as item data.
        rates->setCurrentIndex(rates->findData(rate));
        child<QDoubleSpinBox>(control, "txtQty")->setValue(qty);
        child<QLineEdit>(control, "txtRemarks")->setText(remarks);
    }
};

TEST_P(ReservationControls, TheChargeLinesControlEditsAnyList)
{
    collReservationAddCosts additional(*context);
    collResRefundCharges refundable(*context);
    // The same steps run on both list kinds through the ICollAddCosts interface, each with a new
    // control.
    for (ICollAddCosts* list : std::initializer_list<ICollAddCosts*>{&additional, &refundable}) {
        ctlAddCosts control(*context);
        control.setList(list);
        // The customer code makes the control charge the matrix prices seeded for it.
        control.setCustomer(QStringLiteral("ACME"));
        control.show();
        QSignalSpy changed(&control, &ctlAddCosts::changed);
        auto* grid = child<QTableWidget>(control, "grdAddCosts");

        choose(control, QStringLiteral("SEAT"), 2);
        QTest::mouseClick(child<QPushButton>(control, "cmdAdd"), Qt::LeftButton);
        choose(control, QStringLiteral("FUEL"), 3, QStringLiteral("full tank"));
        QTest::mouseClick(child<QPushButton>(control, "cmdAdd"), Qt::LeftButton);
        ASSERT_EQ(list->Count(), 2);
        // Two seats at the matrix's 100.00 inclusive price: 200.00 in total, of which 200 / 1.15 =
        // 173.91 is exclusive and 26.09 is tax.
        EXPECT_EQ(row(grid, 0), (QStringList{QStringLiteral("SEAT"), QStringLiteral("Baby seat"), QStringLiteral("2"),
                                             QStringLiteral("100.00"), QStringLiteral("173.91"),
                                             QStringLiteral("26.09"), QStringLiteral("200.00"), QString()}));
        // The customer's fuel price is charged though it is above the rate's 50.00.
        EXPECT_EQ(row(grid, 1), (QStringList{QStringLiteral("FUEL"), QStringLiteral("Fuel refill"), QStringLiteral("3"),
                                             QStringLiteral("60.00"), QStringLiteral("180.00"), QStringLiteral("0.00"),
                                             QStringLiteral("180.00"), QStringLiteral("full tank")}));
        // The total adds both lines: 200.00 + 180.00 = 380.00; fuel's 180.00 carries no tax.
        EXPECT_EQ(child<QLabel>(control, "lblTotalIncl")->text(), QStringLiteral("380.00"));

        grid->selectRow(0);
        // Selecting a row loads its quantity back into the editing fields.
        EXPECT_EQ(child<QDoubleSpinBox>(control, "txtQty")->value(), 2);
        child<QDoubleSpinBox>(control, "txtQty")->setValue(3);
        QTest::mouseClick(child<QPushButton>(control, "cmdChange"), Qt::LeftButton);
        // After the change the first line is three seats at the 100.00 price, given here in Money
        // units.
        EXPECT_EQ(list->Item(0).Amount(), Money::fromUnits(3000000));

        grid->selectRow(1);
        grid->setFocus();
        // Delete on the focused grid removes the selected FUEL line.
        QTest::keyClick(grid, Qt::Key_Delete);
        ASSERT_EQ(list->Count(), 1);
        EXPECT_EQ(list->Item(0).RateCode(), QStringLiteral("SEAT"));
        // changed fired once per edit: two adds, one change and one delete.
        EXPECT_EQ(changed.count(), 4);
    }
    EXPECT_TRUE(interaction.log().isEmpty());
}

TEST_P(ReservationControls, ALineNeedsARate)
{
    // With every rate blocked, the rate combo offers nothing to pick.
    context->gConnection->ExecuteSql(QStringLiteral("UPDATE Rates SET Blocked = TRUE"));
    collReservationAddCosts list(*context);
    ctlAddCosts control(*context);
    control.setList(&list);
    control.show();
    QTest::mouseClick(child<QPushButton>(control, "cmdAdd"), Qt::LeftButton);
    EXPECT_EQ(list.Count(), 0);
    // The add is refused with a single message, and no line is added.
    EXPECT_EQ(interaction.messages(), QStringList{QStringLiteral("Please select a rate.")});
}

TEST_P(ReservationControls, TheAuditLogOfAReservationIsOneActionAway)
{
    // One audit row, for reservation 42.
    WriteAuditRow(*context->gConnection, context->clock(), 42, 0, kActionConfirmed, QStringLiteral("by phone"));
    qint64 current = 0;
    QWidget window;
    // The lambda is called on each trigger, so changing current later changes which reservation
    // the action looks up.
    QAction* action = CreateAuditLogAction(
        *context, [&] { return current; }, &window);
    EXPECT_EQ(action->shortcut(), QKeySequence(Qt::CTRL | Qt::Key_L));

    // Zero stands for an unsaved reservation, so only a message is shown.
    action->trigger();
    EXPECT_EQ(interaction.messages(),
              QStringList{QStringLiteral("This reservation has not been saved yet, so it has no audit log.")});

    current = 42;
    int rows = -1;
    QString notes;
    // Runs once the audit log dialog opens modally: reads its grid, then rejects the dialog so
    // that trigger can return.
    whenModal<frmAuditLog>([&](frmAuditLog& log) {
        auto* grid = child<QTableWidget>(log, "grdAuditLog");
        rows = grid->rowCount();
        // Column 4 holds the row's notes.
        notes = rows > 0 ? grid->item(0, 4)->text() : QString();
        log.reject();
    });
    action->trigger();
    EXPECT_EQ(rows, 1);
    EXPECT_EQ(notes, QStringLiteral("by phone"));
}

RVH_INSTANTIATE_DATABASE_TEST(ReservationControls);

}  // namespace
}  // namespace rvh
