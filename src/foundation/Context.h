#pragma once

#include "AccessItems.h"
#include "Captions.h"
#include "Clock.h"
#include "Connection.h"
#include "Interaction.h"
#include "Parameters.h"
#include "Passwords.h"

#include <QString>
#include <memory>
#include <typeindex>
#include <unordered_map>

namespace rvh {

class clsUser;
struct TaxTypeList;

// The accounting package documents go to, chosen per workstation.
enum class AccountingInterface { None, Pastel, PastelEVO, SageOne, MYOB, Xero };

// The application-wide objects of one running workstation. Tests make two on
// one database to play two workstations.
class Context {
public:
    explicit Context(std::unique_ptr<Clock> clock = std::make_unique<Clock>());
    ~Context();

    // Opens gConnection on the location.
    void openDatabase(const QString& location);
    // Also releases the objects loaded from the database.
    void closeDatabase();

    // Creates gCaptions, then gParameters (which loads the Parameter row), on the open database.
    void loadCaptionsAndParameters(Connection& connection);

    Clock& clock() const { return *m_clock; }
    // gConnection; throws DatabaseError when no database is open.
    Connection& connection() const;

    // gCaptions and gParameters; throw when the database's settings are not loaded.
    const clsCaptions& captions() const;
    const clsParameters& parameters() const;

    // How the core asks and tells the user; set by the program or the test.
    Interaction& interaction() const;
    void setInteraction(Interaction* interaction) { m_interaction = interaction; }

    // The key outside the database that lets a password find its user.
    CredentialKey& credentialKey() { return m_credentialKey; }

    std::unique_ptr<Connection> gConnection;
    int gDatabaseType = 0;  // 0 embedded file, 1 shared server
    QString gDatabasePath;
    // Released before the connection they read from.
    std::unique_ptr<clsCaptions> gCaptions;
    std::unique_ptr<clsParameters> gParameters;
    // The tax types prices convert with; read on first use (TaxTypesOf).
    std::shared_ptr<const TaxTypeList> gTaxTypes;

    // Workstation and company switches read at start-up.
    int gOverlapMode = 1;
    bool gMonthlyBilling = false;
    bool gForceAgentCommission = false;
    int gGracePeriod = 0;
    bool gInterfaceWebfleet = false;
    bool gInterfaceBlackbee = false;
    AccountingInterface gAccountingInterface = AccountingInterface::None;
    // The branch the user works for, chosen at login when the company asks for it; 0 for none.
    int gSelectedBranch = 0;

    // The caption texts of the rights and the audit log, filled from the captions at start-up.
    UserCaptions userCaptions;
    clsAccessItems gAccessItems;
    // The user of this workstation; signed out until a login.
    std::unique_ptr<clsUser> gUser;
    // The application-wide objects of the layers above this one, found by their type, so
    // that this layer need not know them: the linked accounting package's ledgers
    // (CustomerLedger, SupplierLedger; none: customers and suppliers live in CustomerMaster
    // and SupplierMaster) and ReservationAccounting, which posts a reservation's invoices.
    // Null until the layer that owns the type sets one.
    template <class T>
    std::shared_ptr<T> service() const
    {
        const auto found = m_services.find(std::type_index(typeid(T)));
        return found == m_services.end() ? nullptr : std::static_pointer_cast<T>(found->second);
    }
    template <class T>
    void setService(std::shared_ptr<T> object)
    {
        if (object)
            m_services[std::type_index(typeid(T))] = std::move(object);
        else
            m_services.erase(std::type_index(typeid(T)));
    }

private:
    std::unordered_map<std::type_index, std::shared_ptr<void>> m_services;
    std::unique_ptr<Clock> m_clock;
    CredentialKey m_credentialKey;
    Interaction* m_interaction = nullptr;
};

}  // namespace rvh
