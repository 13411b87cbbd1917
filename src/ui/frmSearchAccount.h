#pragma once

#include <QDialog>
#include <QList>
#include <QStringList>

class QHBoxLayout;
class QLineEdit;
class QPushButton;
class QTableWidget;

namespace rvh {

class Context;

// The customer and supplier windows in search mode: accounts found by code or
// name in a grid whose first column is the code; opens the editor, or hands
// back a choice. The account kind reads its accounts, gives the rows and
// opens its editor.
class frmSearchAccount : public QDialog {
    Q_OBJECT
public:
    // For another window that needs an account: Select (or Enter) closes the
    // window with SelectedCode.
    void setSelectMode(bool select);
    QString SelectedCode;

    QLineEdit* txtSearch;
    QPushButton* btnNew;
    QPushButton* btnEdit;
    QPushButton* btnSelect;
    QPushButton* btnClose;

    // Reads the accounts again and shows those that match.
    void Refresh();

protected:
    // The extra button stands beside Edit. The derived window calls Refresh once
    // it can read its accounts.
    frmSearchAccount(Context& context, const QStringList& headings, const QString& extraButton, QWidget* parent);

    // Throws Error.
    virtual void loadAccounts() = 0;
    // The cells of each account to show for the search text, trimmed.
    virtual QList<QStringList> matchingRows(const QString& wanted) const = 0;
    // An empty code opens the editor on a new account.
    virtual void edit(const QString& code) = 0;

    // Code or name contains the search text; an empty text matches all.
    static bool matches(const QString& wanted, const QString& code, const QString& name);
    void showMatches();
    QString currentCode() const;

    Context& m_context;
    QTableWidget* m_grid;
    QPushButton* m_extraButton;
    QHBoxLayout* m_searchRow;

private:
    void chooseCurrent();

    bool m_selectMode = false;
};

}  // namespace rvh
