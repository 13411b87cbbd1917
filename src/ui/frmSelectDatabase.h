#pragma once

#include <QDialog>

class QLineEdit;
class QPushButton;
class QSpinBox;
class QStackedWidget;

namespace rvh {

// Picks another database: an embedded database file, or a PostgreSQL server.
// The caller stores the choice; Path holds the location with the password
// separately in Password, so that it can be kept out of the settings.
class frmSelectDatabase : public QDialog {
    Q_OBJECT
public:
    explicit frmSelectDatabase(QWidget* parent = nullptr);

    bool Changed = false;
    QString Path;
    QString Password;
    bool isServer() const { return m_server; }

    QPushButton* btnFile;
    QPushButton* btnServer;
    QPushButton* btnCancel;
    QLineEdit* txtHost;
    QSpinBox* txtPort;
    QLineEdit* txtDatabase;
    QLineEdit* txtUser;
    QLineEdit* txtPassword;
    QPushButton* btnConnect;

    // The location of a PostgreSQL server from the fields, without the password.
    QString serverLocation() const;

private:
    void chooseFile();
    void acceptServer();

    QStackedWidget* m_pages;
    bool m_server = false;
};

}  // namespace rvh
