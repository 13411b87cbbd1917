/*
 * Tests the customer windows for each ledger store the suite is instantiated with: adding,
 * searching, sorting, deleting and notes. The helper saves customers directly and fails when Save
 * returns a message. The tests then drive the windows through their public widgets, with the
 * scripted interaction answering every question. With the accounting package store, the account
 * page and deletion behave differently, and the tests branch on store().
 */
#include "IniFiler.h"
#include "LedgerStoreTestSupport.h"
#include "WindowTestSupport.h"
#include "customers/Customer.h"
#include "frmAddCustomer.h"
#include "frmCustomerNotes.h"
#include "frmSearchCustomer.h"

#include <QCheckBox>
#include <QHeaderView>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QTest>

namespace rvh {
namespace {

class CustomerWindows : public LedgerStoreTest {
protected:
    void addCustomer(const QString& code, const QString& name, bool inactive = false)
    {
        clsCustomer c(context);
        c.Description = name;
        c.IsInActive = inactive;
        // An empty string from Save means success. A failed ASSERT here ends only this helper, so
        // the calling test carries on after it.
        ASSERT_EQ(c.Save(code), QString());
    }
};

TEST_P(CustomerWindows, ATakenCodeOffersTheNearestUnusedOneAndTheCustomerIsSaved)
{
    addCustomer(QStringLiteral("SMI001"), QStringLiteral("Smith"));
    frmAddCustomer window(context);
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
    EXPECT_EQ(window.tabs->count(), store() == Store::Package ? 5 : 4);  // the account page only with a package

    // Says yes to the offer of the nearest unused code.
    interaction.answer(true);
    // Typed in lower case, yet the check matches SMI001 and the field ends up holding SMI002.
    QTest::keyClicks(window.txtCode, QStringLiteral("smi001"));
    // Leaving the field with Tab runs the code check.
    QTest::keyClick(window.txtCode, Qt::Key_Tab);
    EXPECT_EQ(
        interaction.messages(),
        QStringList(QStringLiteral("A similar account code already exists. Do want to use the nearest unused code ?")));
    EXPECT_EQ(window.txtCode->text(), QStringLiteral("SMI002"));

    QTest::keyClicks(window.txtDescription, QStringLiteral("Smith Junior"));
    QTest::mouseClick(window.optInActive, Qt::LeftButton);
    window.chkCorporate->setChecked(true);
    window.txtAddress[0]->setText(QStringLiteral("1 Main Road"));
    QTest::mouseClick(window.btnSave, Qt::LeftButton);
    EXPECT_EQ(window.result(), QDialog::Accepted);
    // Only the code offer was shown, and saving added no message.
    EXPECT_EQ(interaction.log().size(), 1);

    clsCustomer saved(context);
    ASSERT_TRUE(saved.LoadFromId(QStringLiteral("SMI002")));
    EXPECT_EQ(saved.Description, QStringLiteral("Smith Junior"));
    EXPECT_TRUE(saved.IsInActive);
    EXPECT_TRUE(saved.CorporateCustomer);
    EXPECT_EQ(saved.Address(0), QStringLiteral("1 Main Road"));
}

TEST_P(CustomerWindows, ARefusedSaveIsShownAndTheWindowStaysOpen)
{
    addCustomer(QStringLiteral("SMI001"), QStringLiteral("Smith"));
    frmAddCustomer window(context);
    window.show();
    // Declining keeps SMI001, so the save then runs into the existing customer.
    interaction.answer(false);  // keep the taken code
    window.txtCode->setText(QStringLiteral("SMI001"));
    // The code check is called directly rather than by leaving the field.
    window.CheckCode();
    QTest::mouseClick(window.btnSave, Qt::LeftButton);
    EXPECT_TRUE(window.isVisible());
    EXPECT_EQ(interaction.log().last().message, QStringLiteral("A customer with the code SMI001 already exists."));

    // Loading an existing customer by code, in any case, locks the code field and fills in the
    // details.
    ASSERT_TRUE(window.LoadCustomer(QStringLiteral("smi001")));
    EXPECT_TRUE(window.txtCode->isReadOnly());
    EXPECT_EQ(window.txtDescription->text(), QStringLiteral("Smith"));
}

TEST_P(CustomerWindows, TheSearchShowsActiveOrInactiveCustomersThatMatch)
{
    addCustomer(QStringLiteral("SMI001"), QStringLiteral("Smith"));
    addCustomer(QStringLiteral("JON001"), QStringLiteral("Jones"));
    addCustomer(QStringLiteral("OLD001"), QStringLiteral("Smithers"), true);
    frmSearchCustomer window(context);
    window.setSelectMode(true);
    window.show();
    // At first only the two active customers are listed.
    EXPECT_EQ(window.grdCustomers->rowCount(), 2);
    // The list filters while typing: "smi" matches Smith but not Jones, and Smithers stays hidden
    // as inactive.
    QTest::keyClicks(window.txtSearch, QStringLiteral("smi"));
    ASSERT_EQ(window.grdCustomers->rowCount(), 1);
    EXPECT_EQ(window.grdCustomers->item(0, 0)->text(), QStringLiteral("SMI001"));
    // Switching to inactive customers shows only Smithers, which matches the same search.
    QTest::mouseClick(window.optInActive, Qt::LeftButton);
    ASSERT_EQ(window.grdCustomers->rowCount(), 1);
    EXPECT_EQ(window.grdCustomers->item(0, 1)->text(), QStringLiteral("Smithers"));
    // Return in select mode accepts with the listed row's code.
    QTest::keyClick(window.txtSearch, Qt::Key_Return);
    EXPECT_EQ(window.result(), QDialog::Accepted);
    EXPECT_EQ(window.SelectedCode, QStringLiteral("OLD001"));
}

// The column the clerk sorted by is this workstation's search index, taken again next time.
TEST_P(CustomerWindows, TheSearchKeepsItsSortColumnInTheWorkstationFile)
{
    // Codes and names sort in opposite orders, so the sort column decides which customer comes
    // first.
    addCustomer(QStringLiteral("AAA001"), QStringLiteral("Zulu Tours"));
    addCustomer(QStringLiteral("BBB001"), QStringLiteral("Alpha Cars"));
    QTemporaryDir folder;
    const QString file = folder.filePath(QStringLiteral("Ravlon Vehicle Hire.ini"));
    // The workstation file sits in a temporary folder, so the stored index is read back from a
    // known file.
    context.setService<clsINIFiler>(std::make_shared<clsINIFiler>(file));
    {
        frmSearchCustomer window(context);
        window.show();
        EXPECT_EQ(window.grdCustomers->item(0, 0)->text(), QStringLiteral("AAA001")) << "by code at first";
        // Clicks 5 pixels into the header of column 1, the name column, to sort by name.
        QTest::mouseClick(window.grdCustomers->horizontalHeader()->viewport(), Qt::LeftButton, {},
                          QPoint(window.grdCustomers->horizontalHeader()->sectionViewportPosition(1) + 5, 5));
        EXPECT_EQ(window.grdCustomers->item(0, 0)->text(), QStringLiteral("BBB001"));
    }
    // Once that window is gone, the file holds 1 as the search index.
    EXPECT_EQ(clsINIFiler(file).ReadValue(QStringLiteral("Customers"), QStringLiteral("SearchIndex")),
              QStringLiteral("1"));
    // A new window takes up the stored column, so Alpha Cars comes first.
    frmSearchCustomer again(context);
    again.show();
    EXPECT_EQ(again.grdCustomers->horizontalHeader()->sortIndicatorSection(), 1);
    EXPECT_EQ(again.grdCustomers->item(0, 1)->text(), QStringLiteral("Alpha Cars"));
    QTest::keyClicks(again.txtSearch, QStringLiteral("a"));
    EXPECT_EQ(again.grdCustomers->item(0, 1)->text(), QStringLiteral("Alpha Cars")) << "a search keeps the order";
}

TEST_P(CustomerWindows, DeleteAsksThenRemovesACustomerNothingRefersTo)
{
    addCustomer(QStringLiteral("SMI001"), QStringLiteral("Smith"));
    addCustomer(QStringLiteral("JON001"), QStringLiteral("Jones"));
    // A booking refers to JON001, so that customer cannot be deleted outside the package store.
    db().ExecuteSql(QStringLiteral("INSERT INTO Bookings (BookingNumber, ClientCode) VALUES (1, 'JON001')"));
    frmSearchCustomer window(context);
    window.show();
    ASSERT_EQ(window.grdCustomers->rowCount(), 2);
    // Selects the row with the given code, queues a yes for the confirmation and clicks delete.
    const auto deleteRow = [&](const QString& code) {
        for (int row = 0; row < window.grdCustomers->rowCount(); ++row)
            if (window.grdCustomers->item(row, 0)->text() == code)
                window.grdCustomers->selectRow(row);
        interaction.answer(true);
        QTest::mouseClick(window.btnDelete, Qt::LeftButton);
    };
    // With the package store, the deletion ends in a refusal message and both rows stay.
    if (store() == Store::Package) {
        // The package's ledger keeps its customers.
        deleteRow(QStringLiteral("SMI001"));
        EXPECT_EQ(interaction.messages().last(),
                  QStringLiteral("This customer is kept in the accounting package and can only be removed there."));
        EXPECT_EQ(window.grdCustomers->rowCount(), 2);
        return;
    }
    deleteRow(QStringLiteral("JON001"));
    EXPECT_EQ(interaction.messages().last(),
              QStringLiteral("This customer cannot be deleted: it is used by reservations."));
    deleteRow(QStringLiteral("SMI001"));
    // The last message was the confirmation. Answered yes, it removed SMI001 with no further
    // message.
    EXPECT_EQ(interaction.log().at(interaction.log().size() - 1).message,
              QStringLiteral("Are you sure you want to delete the customer SMI001 ?"));
    ASSERT_EQ(window.grdCustomers->rowCount(), 1);
    EXPECT_EQ(window.grdCustomers->item(0, 0)->text(), QStringLiteral("JON001"));
}

TEST_P(CustomerWindows, NotesAreAddedAndLeavingUnsavedOnesAsksFirst)
{
    frmCustomerNotes window(context, QStringLiteral("SMI001"), 4);
    window.show();
    QTest::mouseClick(window.btnAdd, Qt::LeftButton);
    QTest::keyClicks(window.txtNote, QStringLiteral("Prefers automatic cars"));
    // Saying no to the exit question keeps the unsaved note and the window.
    interaction.answer(false);
    QTest::mouseClick(window.btnClose, Qt::LeftButton);
    EXPECT_TRUE(window.isVisible());
    EXPECT_EQ(interaction.messages(),
              QStringList(QStringLiteral("Are you sure you want to exit? All unsaved changes will be lost.")));
    // After saving, Close asks nothing and the window closes.
    QTest::mouseClick(window.btnSave, Qt::LeftButton);
    QTest::mouseClick(window.btnClose, Qt::LeftButton);
    EXPECT_FALSE(window.isVisible());

    // Opened with the lower-case code, the window still finds the saved note.
    frmCustomerNotes again(context, QStringLiteral("smi001"), 4);
    ASSERT_EQ(again.lstNotes->count(), 1);
    EXPECT_EQ(again.txtNote->toPlainText(), QStringLiteral("Prefers automatic cars"));
}

TEST_P(CustomerWindows, EachPageAnswersEveryShortcutOnceAndTheAddressLinesSitUnderTheirHeadings)
{
    frmAddCustomer window(context);
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
    // Checks each page in turn for Alt shortcuts claimed by more than one control.
    for (int page = 0; page < window.tabs->count(); ++page) {
        window.tabs->setCurrentIndex(page);
        EXPECT_EQ(clashingMnemonics(window), QStringList()) << window.tabs->tabText(page).toStdString();
    }

    window.tabs->setCurrentIndex(0);
    // Alt+D switches to the addresses page. Alt+L then moves focus to the first delivery address
    // line, and Alt+H to the first line of the other address.
    QTest::keyClick(&window, Qt::Key_D, Qt::AltModifier);
    EXPECT_EQ(window.tabs->tabText(window.tabs->currentIndex()), QStringLiteral("A&ddresses"));
    QTest::keyClick(&window, Qt::Key_L, Qt::AltModifier);
    EXPECT_TRUE(window.txtDelivAddress[0]->hasFocus());
    QTest::keyClick(&window, Qt::Key_H, Qt::AltModifier);
    EXPECT_TRUE(window.txtAddress[0]->hasFocus());
    // One line's height apart, not spread over the page.
    const int spacing = window.txtAddress[1]->y() - window.txtAddress[0]->y();
    EXPECT_LT(spacing, 2 * window.txtAddress[0]->height());
}

RVH_INSTANTIATE_STORE_TEST(CustomerWindows);

}  // namespace
}  // namespace rvh
