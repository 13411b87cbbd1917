/*
 * Loads and saves the settings deposits are posted with: one row in a table chosen by the
 * accounting interface, plus the standard forfeit cost lines kept under contract number 0. Load
 * resets the object before reading, so a missing row leaves empty settings. Save checks the user's
 * right and every value before opening a transaction. It then replaces the row and the cost lines
 * together, so either both are written or neither is.
 */
#include "DepositParameter.h"

#include "Captions.h"
#include "Context.h"
#include "DataAccess.h"
#include "Transaction.h"
#include "Users.h"

namespace rvh {

namespace {

// No contract has number 0: the standard forfeit costs live there.
constexpr qint64 kStandardForfeitCosts = 0;

}  // namespace

clsDepositParameter::clsDepositParameter(Context& context) : m_context(&context) {}

std::span<const ColumnMap<clsDepositParameter>> clsDepositParameter::columns()
{
    using P = clsDepositParameter;
    static const ColumnMap<P> map[] = {
        {"ControlAcc", &P::ControlAcc},
        {"ForfeitAcc", &P::ForfeitAcc},
        {"InterestAcc", &P::InterestAcc},
        {"ForfeitItem", &P::ForfeitItem},
        {"DepositDefaultPerc", &P::DepositDefaultPerc},
        {"DueAcc", &P::DueAcc},
        {"ETRaised", &P::ETRaised},
        {"ETApplied", &P::ETApplied},
        {"ETRefund", &P::ETRefund},
        {"ETInterest", &P::ETInterest},
        {"BankAccount", &P::BankAccount},
    };
    return map;
}

QString clsDepositParameter::TableName() const
{
    // The table follows the context's current interface. If the interface changes between Load and
    // Save, the settings are written to a different table from the one they were read from.
    switch (m_context->gAccountingInterface) {
    case AccountingInterface::PastelEVO:
        return QStringLiteral("DepositParameterEvo");
    case AccountingInterface::Xero:
        return QStringLiteral("DepositParameterXero");
    default:
        return QStringLiteral("DepositParameter");
    }
}

void clsDepositParameter::Load()
{
    *this = clsDepositParameter(*m_context);
    Recordset rs = m_context->connection().OpenRecordset(QStringLiteral("SELECT TOP 1 * FROM ") + TableName());
    // With an empty table every account stays empty and DepositDefaultPerc stays 0.0.
    if (!rs.eof())
        loadColumns(*this, rs, columns());
    // Forfeit costs are loaded even when the settings row is missing.
    ForfeitCosts.Load(m_context->connection(), kStandardForfeitCosts);
}

void clsDepositParameter::Save()
{
    RequireRight(*m_context, kThirdPartyInterface, QStringLiteral("change the deposit settings"));
    // The bounds are inclusive, so both 0 and 100 are accepted.
    if (DepositDefaultPerc < 0.0 || DepositDefaultPerc > 100.0)
        throw Refusal(QStringLiteral("The default deposit must be between 0 and 100 percent."),
                      QStringLiteral("Invalid Amount"), Interaction::Icon::Exclamation,
                      QStringLiteral("DepositDefaultPerc"));
    for (int i = 0; i < ForfeitCosts.Count(); ++i) {
        const clsContractAddCost& cost = ForfeitCosts.Item(i);
        if (cost.Rate.trimmed().isEmpty())
            throw Refusal(QStringLiteral("Please enter the ") + m_context->captions().RateCaption().toLower() +
                              QStringLiteral(" of each forfeit cost."),
                          kAppTitle, Interaction::Icon::Exclamation, QStringLiteral("ForfeitCosts"));
        // Each rate code is looked up before anything is written, so an unknown code refuses the
        // whole save.
        if (m_context->connection()
                .OpenRecordset(QStringLiteral("SELECT Code FROM Rates WHERE Code LIKE ?"), {cost.Rate.trimmed()})
                .eof())
            throw Refusal(QStringLiteral("There is no rate with the code '%1'.").arg(cost.Rate.trimmed()), kAppTitle,
                          Interaction::Icon::Exclamation, QStringLiteral("ForfeitCosts"));
        // Zero is allowed for both quantity and amount; only negative values are refused.
        if (cost.Qty < Money() || cost.Amount < Money())
            throw Refusal(QStringLiteral("The quantity and amount of a forfeit cost cannot be less than 0.00."),
                          QStringLiteral("Invalid Amount"), Interaction::Icon::Exclamation,
                          QStringLiteral("ForfeitCosts"));
    }
    Connection& c = m_context->connection();
    // The table holds one row and no key: the row is written afresh. The cost lines are
    // saved on a copy so that a failed save leaves their Ids as they were.
    collContractDepForfAC costs = ForfeitCosts;
    runInTransaction(c, [&] {
        // costs is reset from ForfeitCosts at the start of the body, so whenever the body runs it
        // saves the unsaved lines.
        costs = ForfeitCosts;
        // Deleting before inserting keeps the table at one row.
        c.ExecuteSql(QStringLiteral("DELETE FROM ") + TableName());
        insertRow(c, TableName(), *this, columns());
        costs.Save(c, kStandardForfeitCosts);
    });
    // This is reached only when the transaction does not throw, so the lines as saved by the body
    // replace ForfeitCosts only after a successful save.
    ForfeitCosts = std::move(costs);
}

}  // namespace rvh
