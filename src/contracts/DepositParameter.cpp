#include "DepositParameter.h"

#include "Context.h"
#include "DataAccess.h"
#include "Transaction.h"
#include "Users.h"

namespace rvh {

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
    if (!rs.eof())
        loadColumns(*this, rs, columns());
}

void clsDepositParameter::Save()
{
    RequireRight(*m_context, kThirdPartyInterface, QStringLiteral("change the deposit settings"));
    if (DepositDefaultPerc < 0.0 || DepositDefaultPerc > 100.0)
        throw Refusal(QStringLiteral("The default deposit must be between 0 and 100 percent."),
                      QStringLiteral("Invalid Amount"), Interaction::Icon::Exclamation,
                      QStringLiteral("DepositDefaultPerc"));
    Connection& c = m_context->connection();
    // The table holds one row and no key: the row is written afresh.
    runInTransaction(c, [&] {
        c.ExecuteSql(QStringLiteral("DELETE FROM ") + TableName());
        insertRow(c, TableName(), *this, columns());
    });
}

}  // namespace rvh
