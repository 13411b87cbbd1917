#pragma once

#include "Captions.h"
#include "Clock.h"
#include "Connection.h"
#include "Interaction.h"
#include "Parameters.h"

#include <QString>
#include <memory>

namespace rvh {

class CustomerLedger;  // customers/CustomerLedger.h
class SupplierLedger;  // fleet/SupplierLedger.h

// The application-wide objects of one running workstation. Tests make two on
// one database to play two workstations.
class Context {
public:
    explicit Context(std::unique_ptr<Clock> clock = std::make_unique<Clock>());
    ~Context();

    // Opens gConnection (and an unopened gShapeConnection) on the location.
    void openDatabase(const QString& location);
    // Also releases the objects loaded from the database.
    void closeDatabase();

    // Creates gCaptions, then gParameters (which loads the Parameter row), on the open database.
    void loadCaptionsAndParameters(Connection& connection);

    Clock& clock() const { return *m_clock; }

    // How the core asks and tells the user; set by the program or the test.
    Interaction& interaction() const;
    void setInteraction(Interaction* interaction) { m_interaction = interaction; }

    std::unique_ptr<Connection> gConnection;
    std::unique_ptr<Connection> gShapeConnection;
    int gDatabaseType = 0;  // 0 embedded file, 1 shared server
    QString gDatabasePath;
    // Released before the connection they read from.
    std::unique_ptr<clsCaptions> gCaptions;
    std::unique_ptr<clsParameters> gParameters;
    // The linked accounting package's ledgers, set at start-up by the accounting-interface
    // setting; null: customers and suppliers live in CustomerMaster and SupplierMaster.
    std::shared_ptr<CustomerLedger> gCustomerLedger;
    std::shared_ptr<SupplierLedger> gSupplierLedger;

private:
    std::unique_ptr<Clock> m_clock;
    Interaction* m_interaction = nullptr;
};

}  // namespace rvh
