#pragma once

// What the customer and supplier editors share: the form's line fields, the
// address and user-defined pages, the buttons and the way an account is loaded.

#include <QString>
#include <functional>

class QDialog;
class QFormLayout;
class QLineEdit;
class QPushButton;
class QTabWidget;
class QWidget;

namespace rvh {

class Context;
class clsParameters;

QLineEdit* addLine(QFormLayout* form, const QString& label, QWidget* parent);

// "Physical address" lines on the left, "Delivery address" on the right; Tab
// runs down the physical lines first.
void addAddressPage(QTabWidget* tabs, QLineEdit* (&address)[5], QLineEdit* (&delivery)[5]);

// Each field labelled by its caption in the parameters (caption is e.g.
// &clsParameters::UDFDesc), or by its number without parameters.
void addUserDefinedPage(QTabWidget* tabs, QLineEdit* (&fields)[5], const Context& context,
                        QString (clsParameters::*caption)(int) const);

struct AccountButtons {
    QPushButton* extra;
    QPushButton* save;
    QPushButton* close;
};

// Under the pages: the extra button on the left, Save (the default) and Close on
// the right. Save closes the window when save() answers true.
AccountButtons addAccountButtons(QDialog* window, QTabWidget* tabs, const QString& extraText,
                                 const std::function<bool()>& save);

// Runs load; false, after telling the user, when it finds no account with the
// code or fails.
bool loadAccount(Context& context, const QString& caption, const QString& code, const std::function<bool()>& load);

}  // namespace rvh
