/*
 * Maps one reservation's deposit onto its row of Deposits and moves it through the steps raised,
 * applied and refunded. columns() is the single column-to-member table that LoadFromRs reads
 * through and Save writes through. LoadFromResNum either loads the row for a booking number or
 * resets the object to a fresh, unraised deposit under that number. Save writes the row and then
 * hands the step flags and amounts to PostDepositSteps. DepositDefaultPerc reads the forfeit
 * percentage from the parameter table of the accounting link in use.
 */
#include "Deposits.h"

#include "Context.h"
#include "DataAccess.h"
#include "cashiering/DepositTransactions.h"

namespace rvh {

namespace {

// A deposit's dates stay empty until they happen, so an empty date is not read as today.
void keepNullDate(clsDeposits& deposit, const ColumnMap<clsDeposits>& column, const Recordset& rs)
{
    // A null column is forced back to a null QDate whatever loadColumns put there, so DateRaised
    // and DateCompleted stay null until the step they record happens.
    if (rs.field(QString::fromLatin1(column.column)).isNull())
        memberOf<QDate>(deposit, column) = QDate();
}

}  // namespace

clsDeposits::clsDeposits(Context& context) : m_context(&context) {}

std::span<const ColumnMap<clsDeposits>> clsDeposits::columns()
{
    using D = clsDeposits;
    static const ColumnMap<D> map[] = {
        {"ResNum", &D::ResNum, Loaded | Inserted},
        {"Amount", &D::Amount},
        {"Raised", &D::Raised},
        {"Applied", &D::Applied},
        {"Refunded", &D::Refunded},
        {"ForfeitAmount", &D::ForfeitAmount},
        {"ForfeitPerc", &D::ForfeitPerc},
        {"DateRaised", &D::DateRaised},
        {"DateCompleted", &D::DateCompleted},
        {"InvNum", &D::InvNum},
        {"AmountPaid", &D::AmountPaid},
        {"DateDue", &D::DateDue},
    };
    return map;
}

bool clsDeposits::LoadFromResNum(qint64 resNum)
{
    Recordset rs =
        m_context->connection().OpenRecordset(QStringLiteral("SELECT * FROM Deposits WHERE ResNum = ?"), {resNum});
    // With no row, the object is rebuilt as a fresh deposit (m_stored false, Raised false) under
    // the asked number, so a later Save writes nothing unless Raised is set first.
    if (rs.eof()) {
        *this = clsDeposits(*m_context);
        ResNum = resNum;
        return false;
    }
    LoadFromRs(rs);
    return true;
}

void clsDeposits::LoadFromRs(const Recordset& rs)
{
    loadColumns(*this, rs, columns());
    // Only the QDate members are rechecked; the other columns keep what loadColumns read.
    for (const ColumnMap<clsDeposits>& c : columns())
        if (std::holds_alternative<QDate clsDeposits::*>(c.member))
            keepNullDate(*this, c, rs);
    // m_stored marks that a row exists, so the next Save updates instead of inserting.
    m_stored = true;
}

void clsDeposits::Save()
{
    // A reservation saved without ever raising a deposit therefore adds no Deposits row and posts
    // nothing.
    if (!m_stored && !Raised)
        return;
    Connection& c = m_context->connection();
    // The last argument asks for an insert exactly when no row was stored before; after it, every
    // later Save updates.
    saveRow(c, QStringLiteral("Deposits"), *this, columns(), !m_stored);
    m_stored = true;
    // Posted as a contract's deposit is, but on the reservation and without interest.
    PostDepositSteps(*m_context, {0, ResNum}, {Raised, Amount, Applied, Refunded, AmountPaid, ForfeitAmount});
}

void clsDeposits::Apply(const QDate& date)
{
    Applied = true;
    DateCompleted = date;
}

void clsDeposits::Refund(const QDate& date, double forfeitPerc)
{
    Refunded = true;
    DateCompleted = date;
    ForfeitPerc = Money::fromDouble(forfeitPerc);
    // The forfeit is a share of AmountPaid, not of Amount: 400 paid with 10 gives a forfeit of 40,
    // and the percentage itself is kept in ForfeitPerc.
    ForfeitAmount = AmountPaid * (forfeitPerc / 100.0);
}

double DepositDefaultPerc(Context& context)
{
    QString table = QStringLiteral("DepositParameter");
    // Each of these two accounting links has its own parameter table; every other link reads
    // DepositParameter.
    if (context.gAccountingInterface == AccountingInterface::PastelEVO)
        table = QStringLiteral("DepositParameterEvo");
    else if (context.gAccountingInterface == AccountingInterface::Xero)
        table = QStringLiteral("DepositParameterXero");
    Recordset rs =
        context.connection().OpenRecordset(QStringLiteral("SELECT TOP 1 DepositDefaultPerc FROM %1").arg(table));
    // An empty parameter table gives 0, so a refund then forfeits nothing.
    return rs.eof() ? 0.0 : rs.field(0).toDouble();
}

}  // namespace rvh
