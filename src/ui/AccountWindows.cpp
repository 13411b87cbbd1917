/*
 * Builds the parts that the customer and supplier dialogs share: labelled line edits, a two-column
 * address page, a page of five user-defined fields, the row of buttons, and a loader that reports
 * a missing or failing account. The page builders fill the caller's arrays of five line edits.
 * Those line edits are parented to the new page, and the page is added to the tab widget, so Qt
 * deletes them with the dialog.
 */
#include "AccountWindows.h"

#include "Context.h"
#include "Errors.h"

#include <QDialog>
#include <QFormLayout>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QVBoxLayout>

namespace rvh {

QLineEdit* addLine(QFormLayout* form, const QString& label, QWidget* parent)
{
    auto* edit = new QLineEdit(parent);
    form->addRow(label, edit);
    return edit;
}

void addAddressPage(QTabWidget* tabs, QLineEdit* (&address)[5], QLineEdit* (&delivery)[5])
{
    auto* page = new QWidget(tabs);
    auto* grid = new QGridLayout(page);
    auto* physicalLabel = new QLabel(QStringLiteral("P&hysical address"), page);
    auto* deliveryLabel = new QLabel(QStringLiteral("De&livery address"), page);
    // Row 0 holds the headings and line i sits in row i + 1, so the five lines fill rows 1 to 5
    // and row 6 is the empty row stretched below them.
    grid->addWidget(physicalLabel, 0, 0);
    grid->addWidget(deliveryLabel, 0, 1);
    for (int i = 0; i < 5; ++i) {
        address[i] = new QLineEdit(page);
        delivery[i] = new QLineEdit(page);
        grid->addWidget(address[i], i + 1, 0);
        grid->addWidget(delivery[i], i + 1, 1);
    }
    // The buddies make the mnemonics in the headings (Alt+H, Alt+L) move the focus to the first
    // line of each column.
    physicalLabel->setBuddy(address[0]);
    deliveryLabel->setBuddy(delivery[0]);
    // The lines stay under their headings; the page's spare height goes below them.
    grid->setRowStretch(6, 1);
    // Tab runs address[0] through address[4], then jumps to delivery[0] and runs down the delivery
    // column.
    for (int i = 1; i < 5; ++i)
        QWidget::setTabOrder(address[i - 1], address[i]);
    QWidget::setTabOrder(address[4], delivery[0]);
    for (int i = 1; i < 5; ++i)
        QWidget::setTabOrder(delivery[i - 1], delivery[i]);
    tabs->addTab(page, QStringLiteral("A&ddresses"));
}

void addUserDefinedPage(QTabWidget* tabs, QLineEdit* (&fields)[5], const Context& context,
                        QString (clsParameters::*caption)(int) const)
{
    auto* page = new QWidget(tabs);
    auto* form = new QFormLayout(page);
    for (int i = 0; i < 5; ++i) {
        // The caption member is called on the parameters object through the pointer to member;
        // with no parameters loaded, field 0 is labelled "User Defined Field 1".
        const QString label = context.gParameters ? (*context.gParameters.*caption)(i)
                                                  : QStringLiteral("User Defined Field %1").arg(i + 1);
        fields[i] = addLine(form, label + QStringLiteral(":"), page);
    }
    tabs->addTab(page, QStringLiteral("&User Defined"));
}

AccountButtons addAccountButtons(QDialog* window, QTabWidget* tabs, const QString& extraText,
                                 const std::function<bool()>& save)
{
    AccountButtons b{new QPushButton(extraText, window), new QPushButton(QStringLiteral("&Save"), window),
                     new QPushButton(QStringLiteral("Close"), window)};
    // As the default button, Save is the one that Enter presses.
    b.save->setDefault(true);
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(b.extra);
    buttons->addStretch();
    buttons->addWidget(b.save);
    buttons->addWidget(b.close);
    auto* layout = new QVBoxLayout(window);
    layout->addWidget(tabs);
    layout->addLayout(buttons);
    // The window is accepted only when save() returns true, so a refused save leaves the dialog
    // open with what was typed.
    QObject::connect(b.save, &QPushButton::clicked, window, [window, save] {
        if (save())
            window->accept();
    });
    QObject::connect(b.close, &QPushButton::clicked, window, &QDialog::reject);
    return b;
}

bool loadAccount(Context& context, const QString& caption, const QString& code, const std::function<bool()>& load)
{
    try {
        // A false from load means no such account; with the caption Customer and the code C01 the
        // user reads "There is no customer with the code C01.".
        if (!load()) {
            context.interaction().inform(QStringLiteral("There is no ") + caption.toLower() +
                                             QStringLiteral(" with the code ") + code + QStringLiteral("."),
                                         kAppTitle, Interaction::Icon::Exclamation);
            return false;
        }
    } catch (const Error& e) {
        // A thrown Error is shown here rather than passed on, so callers only test the returned
        // bool.
        showError(context.interaction(), e);
        return false;
    }
    return true;
}

}  // namespace rvh
