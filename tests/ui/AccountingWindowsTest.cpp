/*
 * Tests the accounting parameter and transaction-type windows and the accounting menu on a pricing
 * workstation, once for each database the suite is instantiated with. Each test first sets the
 * context's linked accounting interface, because the windows and the menu read it. It then drives
 * the form or menu and checks what reached storage through the stored and count helpers.
 */
#include "AccountingMenu.h"
#include "PricingWindowTest.h"
#include "accounting/PastelParameter.h"
#include "frmPastelParameter.h"

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>
#include <QTableWidget>

namespace rvh {
namespace {

class AccountingWindows : public PricingWindowTest {
protected:
    QString stored(const QString& table, const char* column)
    {
        Recordset rs = db().OpenRecordset(QStringLiteral("SELECT %1 FROM %2").arg(QLatin1String(column), table));
        return rs.eof() ? QStringLiteral("<none>") : rs.field(0).toString();
    }
};

TEST_P(AccountingWindows, TheParameterWindowEditsTheSetOfTheInterfaceUnderItsHeading)
{
    const struct {
        AccountingInterface linked;
        const char* table;
        const char* heading;
    } cases[] = {{AccountingInterface::Pastel, "PastelParameter", "Pastel Accounting parameters :"},
                 {AccountingInterface::PastelEVO, "PastelEvoParameter", "Evolution Accounting parameters :"},
                 {AccountingInterface::Xero, "PastelXeroParameter", "Xero Accounting parameters :"}};
    // All cases share one database, so each iteration adds a row only to its own table.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.table);
        const QString table = QLatin1String(c.table);
        // The row exists before the form opens, so the form has to load it. The stored
        // cash-on-hand account is then checked in its edit.
        db().ExecuteSql(
            QStringLiteral("INSERT INTO %1 (CashOnHandAcc, ETAccPayments) VALUES ('8400/000', '5')").arg(table));
        context->gAccountingInterface = c.linked;
        frmPastelParameter form(*context);
        EXPECT_EQ(child<QLabel>(form, "lblHeading")->text(), QLatin1String(c.heading));
        EXPECT_EQ(child<QLineEdit>(form, "txtCashOnHandAcc")->text(), QStringLiteral("8400/000"));
        EXPECT_EQ(child<QLineEdit>(form, "txtETAccPayments")->maxLength(), 10);
        child<QLineEdit>(form, "txtDiscountAcc")->setText(QStringLiteral("4100/010"));
        child<QCheckBox>(form, "chkUseItemUDFAsInvoiceAddress")->setChecked(true);
        click(form, "cmdSave");
        EXPECT_EQ(form.result(), QDialog::Accepted);
        EXPECT_EQ(stored(table, "DiscountAcc"), QStringLiteral("4100/010"));
        EXPECT_EQ(stored(table, "CashOnHandAcc"), QStringLiteral("8400/000"));
        // Saving updated the existing row rather than adding a second one, so the count stays 1.
        EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM ") + table), 1);
        // Read back through the parameter object for the linked interface, which proves the
        // checkbox reached storage.
        clsPastelParameter reread = PastelParameterFor(*context);
        reread.Load();
        EXPECT_TRUE(reread.UseItemUDFAsInvoiceAddress);
    }
    // Each interface kept to its own table.
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM PastelParameter")), 1);
}

TEST_P(AccountingWindows, TheTransactionTypesWindowOffersDefaultsUntilCodesAreStored)
{
    context->gAccountingInterface = AccountingInterface::PastelEVO;
    {
        frmEvoTransactionTypes form(*context);
        auto* grid = child<QTableWidget>(form, "grdTypes");
        // One row for each transaction type from 0 to 15. Column 2 holds the code.
        ASSERT_EQ(grid->rowCount(), 16);
        QList<int> offered;
        for (int type = 0; type < 16; ++type) {
            const QString code = grid->item(type, 2)->text();
            if (!code.isEmpty()) {
                offered << type;
                // Only types with a default show a code, and each code is 3 or 4 characters long.
                EXPECT_TRUE(code.size() == 3 || code.size() == 4) << code.toStdString();
            }
        }
        EXPECT_EQ(offered, QList<int>({0, 1, 5, 7, 8, 10, 12, 13, 14, 15}));
        // Clearing type 0 and filling type 2 should store 10 rows: the 10 defaults, minus type 0,
        // plus type 2.
        grid->item(0, 2)->setText(QString());
        grid->item(2, 2)->setText(QStringLiteral("ACC"));
        click(form, "cmdSave");
        EXPECT_EQ(form.result(), QDialog::Accepted);
    }
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM PastelEvoTransactionTypes")), 10);
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM PastelEvoTransactionTypes WHERE RavlonTT = 0")), 0);
    EXPECT_EQ(stored(QStringLiteral("PastelEvoTransactionTypes WHERE RavlonTT = 2"), "EvoTTCode"),
              QStringLiteral("ACC"));
    // Stored codes are shown as they are, without defaults for the gaps.
    frmEvoTransactionTypes again(*context);
    EXPECT_EQ(child<QTableWidget>(again, "grdTypes")->item(0, 2)->text(), QString());
    EXPECT_EQ(child<QTableWidget>(again, "grdTypes")->item(2, 2)->text(), QStringLiteral("ACC"));
}

TEST_P(AccountingWindows, TheAccountingMenuFollowsTheLinkAndTheRight)
{
    QMainWindow window;
    AccountingMenu menu(*context, window.menuBar(), &window);
    // Emits aboutToShow so the menu updates its actions. It then encodes each entry as '-' when
    // hidden, '1' when shown and enabled, or '0' when shown but disabled. For example, "1-" means
    // parameters enabled and transaction types hidden.
    const auto shown = [&] {
        emit menu.menu()->aboutToShow();
        QString state;
        for (const char* name : {"mnuAccountingParameters", "mnuEvoTransactionTypes"}) {
            const QAction* action = menu.menu()->findChild<QAction*>(QString::fromLatin1(name));
            state += !action->isVisible() ? '-' : action->isEnabled() ? '1' : '0';
        }
        return state;
    };
    context->gAccountingInterface = AccountingInterface::None;
    EXPECT_EQ(shown(), QStringLiteral("1-"));
    // Without a linked package there is nothing to set, and the entry says so.
    menu.menu()->findChild<QAction*>(QStringLiteral("mnuAccountingParameters"))->trigger();
    ASSERT_EQ(interaction.messages().size(), 1);
    EXPECT_TRUE(interaction.messages().first().startsWith(QStringLiteral("No accounting package is linked")));
    context->gAccountingInterface = AccountingInterface::Xero;
    EXPECT_EQ(shown(), QStringLiteral("1-"));
    context->gAccountingInterface = AccountingInterface::PastelEVO;
    EXPECT_EQ(shown(), QStringLiteral("11"));
    // Removing only the third-party interface right disables both entries but keeps them shown.
    context->gUser->Permission = kDefaultUserMask & ~qint64(kThirdPartyInterface);
    EXPECT_EQ(shown(), QStringLiteral("00"));
}

RVH_INSTANTIATE_DATABASE_TEST(AccountingWindows);

}  // namespace
}  // namespace rvh
