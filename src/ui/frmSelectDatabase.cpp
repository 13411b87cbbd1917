/*
 * Lets the user point the program at a database, either a file picked in a file dialog or a
 * PostgreSQL server described on a second page of a stacked widget. Either way the dialog sets
 * Path, Password, the server flag and Changed, then accepts; Cancel leaves them all unchanged. For
 * a server, Path is a libpq key=value string that serverLocation builds from the trimmed fields,
 * and the password is kept only in Password.
 */
#include "frmSelectDatabase.h"

#include <QFileDialog>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QSpinBox>
#include <QStackedWidget>
#include <QVBoxLayout>

namespace rvh {

namespace {

// libpq's quoting for key=value strings.
QString quoted(const QString& value)
{
    // A non-empty value without a space, quote or backslash is used as it is, so localhost stays
    // localhost.
    if (!value.isEmpty() && !value.contains(QLatin1Char(' ')) && !value.contains(QLatin1Char('\'')) &&
        !value.contains(QLatin1Char('\\')))
        return value;
    QString v = value;
    // Backslashes are doubled before quotes are escaped, so the backslash added for a quote is not
    // doubled again. O'Neil becomes 'O\'Neil', and an empty value becomes '' so the key still has
    // a value.
    v.replace(QLatin1Char('\\'), QLatin1String("\\\\")).replace(QLatin1Char('\''), QLatin1String("\\'"));
    return QLatin1Char('\'') + v + QLatin1Char('\'');
}

}  // namespace

frmSelectDatabase::frmSelectDatabase(QWidget* parent) : QDialog(parent)
{
    setWindowTitle(QStringLiteral("Select Database"));
    btnFile = new QPushButton(QStringLiteral("&Database File..."), this);
    btnServer = new QPushButton(QStringLiteral("&PostgreSQL Server..."), this);
    btnCancel = new QPushButton(QStringLiteral("Cancel"), this);

    auto* choice = new QWidget(this);
    auto* choiceLayout = new QVBoxLayout(choice);
    choiceLayout->addWidget(new QLabel(QStringLiteral("Where is the Ravlon Vehicle Hire database?"), choice));
    choiceLayout->addWidget(btnFile);
    choiceLayout->addWidget(btnServer);

    auto* server = new QWidget(this);
    // The server page starts with localhost and port 5432, and the port is limited to 1 to 65535.
    txtHost = new QLineEdit(QStringLiteral("localhost"), server);
    txtPort = new QSpinBox(server);
    txtPort->setRange(1, 65535);
    txtPort->setValue(5432);
    txtDatabase = new QLineEdit(server);
    txtUser = new QLineEdit(server);
    txtPassword = new QLineEdit(server);
    txtPassword->setEchoMode(QLineEdit::Password);
    btnConnect = new QPushButton(QStringLiteral("&Connect"), server);
    auto* form = new QFormLayout(server);
    form->addRow(QStringLiteral("Server:"), txtHost);
    form->addRow(QStringLiteral("Port:"), txtPort);
    form->addRow(QStringLiteral("Database:"), txtDatabase);
    form->addRow(QStringLiteral("User:"), txtUser);
    form->addRow(QStringLiteral("Password:"), txtPassword);
    form->addRow(QString(), btnConnect);

    // Page 0 is the choice and page 1 is the server form; the dialog opens on page 0.
    m_pages = new QStackedWidget(this);
    m_pages->addWidget(choice);
    m_pages->addWidget(server);

    auto* bottom = new QHBoxLayout;
    bottom->addStretch();
    bottom->addWidget(btnCancel);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(m_pages);
    layout->addLayout(bottom);

    connect(btnFile, &QPushButton::clicked, this, &frmSelectDatabase::chooseFile);
    connect(btnServer, &QPushButton::clicked, this, [this] {
        m_pages->setCurrentIndex(1);
        txtHost->setFocus();
    });
    connect(btnConnect, &QPushButton::clicked, this, &frmSelectDatabase::acceptServer);
    connect(btnCancel, &QPushButton::clicked, this, &QDialog::reject);
}

QString frmSelectDatabase::serverLocation() const
{
    // Host localhost, port 5432, database hire and user clerk give "host=localhost port=5432
    // dbname=hire user=clerk".
    return QStringLiteral("host=%1 port=%2 dbname=%3 user=%4")
        .arg(quoted(txtHost->text().trimmed()))
        .arg(txtPort->value())
        .arg(quoted(txtDatabase->text().trimmed()), quoted(txtUser->text().trimmed()));
}

void frmSelectDatabase::chooseFile()
{
    const QString file = QFileDialog::getOpenFileName(this, QStringLiteral("Select Database"), QString(),
                                                      QStringLiteral("Ravlon Vehicle Hire Databases (*.db)"));
    // An empty name means the file dialog was cancelled, and the window stays open on the choice
    // page.
    if (file.isEmpty())
        return;
    Path = file;
    // A file needs no password, so any password from an earlier server choice is cleared.
    Password.clear();
    m_server = false;
    Changed = true;
    accept();
}

void frmSelectDatabase::acceptServer()
{
    // Only server, database and user are required; the password may be empty. After the warning
    // the form stays open.
    if (txtHost->text().trimmed().isEmpty() || txtDatabase->text().trimmed().isEmpty() ||
        txtUser->text().trimmed().isEmpty()) {
        QMessageBox::warning(this, QStringLiteral("Ravlon Vehicle Hire"),
                             QStringLiteral("Please enter the server, the database and the user."));
        return;
    }
    Path = serverLocation();
    // The password is taken untrimmed, unlike the other fields.
    Password = txtPassword->text();
    m_server = true;
    Changed = true;
    accept();
}

}  // namespace rvh
