/*
 * Holds one workstation's open database and the objects read from it. openDatabase closes whatever
 * is open, then opens a new Connection, and only after open() succeeds records the engine flag,
 * the location and the connection. loadCaptionsAndParameters builds the captions and then the
 * parameters from them. closeDatabase releases every loaded object before the connection. The
 * accessors throw instead of returning a missing object.
 */
#include "Context.h"

#include "Errors.h"
#include "Users.h"

namespace rvh {

Context::Context(std::unique_ptr<Clock> clock)
    : gAccessItems(userCaptions), gUser(std::make_unique<clsUser>(*this)), m_clock(std::move(clock))
{
}

Context::~Context()
{
    closeDatabase();
}

void Context::openDatabase(const QString& location)
{
    closeDatabase();
    auto connection = std::make_unique<Connection>(location, m_clock.get());
    // If this throws, the earlier database is already closed and gConnection stays null, so
    // connection() will throw afterwards.
    connection->open();
    gDatabaseType = connection->engine() == Engine::PostgreSQL ? 1 : 0;
    gDatabasePath = location;
    gConnection = std::move(connection);
}

Connection& Context::connection() const
{
    if (!gConnection)
        throw DatabaseError(QStringLiteral("The database connection is not open."));
    return *gConnection;
}

const clsCaptions& Context::captions() const
{
    if (!gCaptions)
        throw Error(QStringLiteral("The captions are not loaded."));
    return *gCaptions;
}

const clsParameters& Context::parameters() const
{
    if (!gParameters)
        throw Error(QStringLiteral("The company settings are not loaded."));
    return *gParameters;
}

Interaction& Context::interaction() const
{
    if (!m_interaction)
        throw Error(QStringLiteral("No user interaction is available here."));
    return *m_interaction;
}

void Context::loadCaptionsAndParameters(Connection& connection)
{
    // The parameters are dropped before the captions they were built from are replaced.
    gParameters.reset();
    // The tax types follow the company's TaxAllow.
    gTaxTypes.reset();
    gCaptions = std::make_unique<clsCaptions>(connection);
    gParameters = std::make_unique<clsParameters>(connection, *gCaptions);
}

void Context::closeDatabase()
{
    gTaxTypes.reset();
    gParameters.reset();
    gCaptions.reset();
    gConnection.reset();
}

}  // namespace rvh
