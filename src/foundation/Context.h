#pragma once

#include "AccessItems.h"
#include "Clock.h"
#include "Connection.h"
#include "Interaction.h"
#include "Passwords.h"

#include <QString>
#include <memory>

namespace rvh {

class clsUser;

// The application-wide objects of one running workstation. Tests make two on
// one database to play two workstations.
class Context {
public:
    explicit Context(std::unique_ptr<Clock> clock = std::make_unique<Clock>());
    ~Context();

    // Opens gConnection (and an unopened gShapeConnection) on the location.
    void openDatabase(const QString& location);
    void closeDatabase();

    Clock& clock() const { return *m_clock; }

    // How the core asks and tells the user; set by the program or the test.
    Interaction& interaction() const;
    void setInteraction(Interaction* interaction) { m_interaction = interaction; }

    // The key outside the database that lets a password find its user.
    CredentialKey& credentialKey() { return m_credentialKey; }

    std::unique_ptr<Connection> gConnection;
    std::unique_ptr<Connection> gShapeConnection;
    int gDatabaseType = 0;  // 0 embedded file, 1 shared server
    QString gDatabasePath;

    // The caption texts of the rights and the audit log, filled from the captions at start-up.
    UserCaptions userCaptions;
    clsAccessItems gAccessItems;
    // The user of this workstation; signed out until a login.
    std::unique_ptr<clsUser> gUser;

private:
    std::unique_ptr<Clock> m_clock;
    CredentialKey m_credentialKey;
    Interaction* m_interaction = nullptr;
};

}  // namespace rvh
