/*
 * Implements the cashiering record classes: preparations, transaction lines, their owning
 * collection, the transaction header and LineTax for tax-exclusive amounts. Each record describes
 * its table columns through a static ColumnMap array that loadColumns and the insert and update
 * helpers read by member pointer; loading ends by marking the record loaded. clsTransaction holds
 * its lines in collTransactionLines, and removing a saved line moves it to RemovedLines so that a
 * later save deletes it.
 */
#include "Transactions.h"

#include "Codes.h"
#include "Context.h"
#include "DataAccess.h"
#include "Parameters.h"

#include <cmath>

namespace rvh {

std::span<const ColumnMap<clsTransactionLinePreparation>> clsTransactionLinePreparation::columns()
{
    using P = clsTransactionLinePreparation;
    // The array is static and built on first call, so every record shares it; the returned span
    // views it.
    static const ColumnMap<P> map[] = {
        {"RateCode", &P::RateCode},
        {"TransactionLineId", &P::TransactionLineId},
        {"Qty", &P::Qty},
        {"Operator", &P::Operator},
    };
    return map;
}

void clsTransactionLinePreparation::LoadFromRs(const Recordset& rs)
{
    loadColumns(*this, rs, columns());
    State = kStateLoaded;
}

// The percentage stays unset without parameters or with DefaultTaxType 0; a tax type with no row
// gives 0.0.
LineTax::LineTax(Context& context) : m_context(context)
{
    const clsParameters* parameters = context.gParameters.get();
    if (!parameters || parameters->DefaultTaxType == 0)
        return;
    Recordset rs = context.connection().OpenRecordset(
        QStringLiteral("SELECT TaxPercentage FROM RavlonTaxTypes WHERE RavlonTaxRateID = ?"),
        {parameters->DefaultTaxType});
    m_percentage = rs.eof() ? 0.0 : rs.field(0).toMoney().toDouble();
}

Money LineTax::ExclFromIncl(const QString& rate, Money inclAmount)
{
    // Unset means no tax at all; a set 0.0 still reaches the division and returns the amount
    // unchanged.
    if (!m_percentage)
        return inclAmount;
    // Rates are cached upper-cased, so "bar" and "BAR" share one lookup; a rate missing from Rates
    // is cached as not taxable.
    const QString key = rate.toUpper();
    auto found = m_taxable.constFind(key);
    if (found == m_taxable.constEnd()) {
        Recordset rs = m_context.connection().OpenRecordset(
            QStringLiteral("SELECT AllowTax FROM Rates WHERE Code LIKE ?"), {rate});
        found = m_taxable.insert(key, !rs.eof() && rs.field(0).toBool());
    }
    if (!found.value())
        return inclAmount;
    // Removes the tax from an inclusive amount: at 15%, 115.00 gives 100 * 115 / 115 = 100.00.
    return Money::fromDouble(100.0 * inclAmount.toDouble() / (100.0 + *m_percentage));
}

collTransactionLines::collTransactionLines() = default;
collTransactionLines::collTransactionLines(collTransactionLines&&) noexcept = default;
collTransactionLines& collTransactionLines::operator=(collTransactionLines&&) noexcept = default;
collTransactionLines::~collTransactionLines() = default;

// Deep copy: each held line is copied into a new unique_ptr, so the copy and the original never
// share a line.
collTransactionLines::collTransactionLines(const collTransactionLines& other)
{
    for (const auto& held : other.m_lines)
        m_lines.push_back(std::make_unique<clsTransactionLine>(*held));
}

collTransactionLines& collTransactionLines::operator=(const collTransactionLines& other)
{
    if (this != &other) {
        // Copy first, then move in, so a copy that throws leaves this collection unchanged.
        collTransactionLines copy(other);
        *this = std::move(copy);
    }
    return *this;
}

clsTransactionLine& collTransactionLines::Add()
{
    // Lines live behind unique_ptr, so the returned reference stays valid when later Adds grow the
    // vector.
    return *m_lines.emplace_back(std::make_unique<clsTransactionLine>());
}

clsTransactionLine& collTransactionLines::Add(const clsTransactionLine& line)
{
    return *m_lines.emplace_back(std::make_unique<clsTransactionLine>(line));
}

// Searches only this level, not the modifiers under each line; returns the first match or nullptr.
clsTransactionLine* collTransactionLines::FindId(qint64 id)
{
    for (auto& held : m_lines)
        if (held->Id() == id)
            return held.get();
    return nullptr;
}

clsTransactionLine collTransactionLines::Remove(int index)
{
    // The line is moved out before its slot is erased, so the caller gets it with its Id and
    // modifiers.
    clsTransactionLine line = std::move(Item(index));
    m_lines.erase(m_lines.begin() + index);
    return line;
}

Money collTransactionLines::GetInclTotal() const
{
    Money total;
    for (const clsTransactionLine& line : *this)
        total += line.GetInclTotal();
    return total;
}

Money collTransactionLines::GetExclTotal(LineTax& tax) const
{
    Money total;
    for (const clsTransactionLine& line : *this)
        total += line.GetExclTotal(tax);
    return total;
}

std::span<const ColumnMap<clsTransactionLine>> clsTransactionLine::columns()
{
    using L = clsTransactionLine;
    static const ColumnMap<L> map[] = {
        {"Id", &L::m_Id, Loaded},
        {"TransId", &L::m_TransId},
        {"Rate", &L::m_Rate},
        {"Qty", &L::m_Qty},
        {"InclAmount", &L::m_InclAmount},
        {"LineCostCode", &L::m_LineCostCode},
        {"ParentItem", &L::m_ParentItem},
        {"ReprintKitchen", &L::m_ReprintKitchen},
        {"Prepared", &L::m_Prepared},
    };
    return map;
}

void clsTransactionLine::LoadFromRs(const Recordset& rs)
{
    loadColumns(*this, rs, columns());
    m_state = kStateLoaded;
}

clsTransaction::clsTransaction(Context& context) : m_context(&context)
{
    // Both dates start at the clock's now; InsertTransaction stamps the creation time again at
    // insert.
    const QDateTime now = context.clock().now();
    m_PaymentDate = now;
    m_CreationTimeStamp = now;
}

std::span<const ColumnMap<clsTransaction>> clsTransaction::columns()
{
    using T = clsTransaction;
    static const ColumnMap<T> map[] = {
        {"Id", &T::m_Id, Loaded},
        {"ShiftNumber", &T::m_ShiftNumber},
        {"Price1", &T::m_Price1},
        {"Price2", &T::m_Price2},
        {"TableNum", &T::m_TableNum},
        {"Status", &T::m_Status},
        {"PrintBill", &T::m_PrintBill},
        {"BookingNum", &T::m_BookingNum},
        {"PaymentType", &T::m_PaymentType},
        {"TransactionType", &T::m_TransactionType},
        {"DocumentNum", &T::m_DocumentNum},
        {"GroupNum", &T::m_GroupNum},
        {"CustCode", &T::m_CustCode},
        // Set by the insert, never updated.
        {"CreationTimeStamp", &T::m_CreationTimeStamp, Loaded | Inserted},
        {"SupervisorEdit", &T::m_SupervisorEdit},
        {"SupervisorDelete", &T::m_SupervisorDelete},
        {"SupervisorEditAmount", &T::m_SupervisorEditAmount},
        {"SupervisorCashupStatus", &T::m_SupervisorCashupStatus},
        {"InvoiceNum", &T::m_InvoiceNum},
        {"ContractNum", &T::m_ContractNum},
        {"SuppCode", &T::m_SuppCode},
        {"OrderType", &T::m_OrderType},
        {"AgentCode", &T::m_AgentCode},
        {"HeaderCostCode", &T::m_HeaderCostCode},
        {"PaymentDate", &T::m_PaymentDate},
        {"DeliveryNumber", &T::m_DeliveryNumber},
        {"TakeAwayNum", &T::m_TakeAwayNum},
        {"CashAmount", &T::m_CashAmount},
        {"CreditCardAmount", &T::m_CreditCardAmount},
        {"ChequeAmount", &T::m_ChequeAmount},
        {"VoucherAmount", &T::m_VoucherAmount},
        {"BankTransferAmount", &T::m_BankTransferAmount},
        {"ChangeAmount", &T::m_ChangeAmount},
        {"CreditCardType", &T::m_CreditCardType},
        {"CreditCardNumber", &T::m_CreditCardNumber},
        {"ChequeNumber", &T::m_ChequeNumber},
        {"BankAccountNumber", &T::m_BankAccountNumber},
        {"BankType", &T::m_BankType},
        // Written for the accounting export, never read back.
        {"ThirdPartyRecordMethod", &T::m_ThirdPartyRecordMethod, Inserted | Updated},
    };
    return map;
}

void clsTransaction::setCreditCardNumber(const QString& typed)
{
    // Only the masked form is stored, and the transaction is marked changed so the next save
    // updates its header.
    m_CreditCardNumber = MaskCardNumber(typed);
    markChanged();
}

bool clsTransaction::IsVoid() const
{
    // An unsaved transaction (Id 0) is never void; a saved one is void once a
    // TransactionDeletedPayments row names it.
    if (m_Id == 0)
        return false;
    Recordset rs = m_context->connection().OpenRecordset(
        QStringLiteral("SELECT TOP 1 TransId FROM TransactionDeletedPayments WHERE TransId = ?"), {m_Id});
    return !rs.eof();
}

void clsTransaction::LoadFromRs(const Recordset& rs)
{
    loadColumns(*this, rs, columns());
    // Numbers stored before masking are shown masked all the same.
    m_CreditCardNumber = MaskCardNumber(m_CreditCardNumber);
    m_state = kStateLoaded;
}

// A line never stored (Id 0) is simply dropped; a stored one goes to RemovedLines so
// SaveTransaction deletes it and its modifiers.
void clsTransaction::RemoveLine(int index)
{
    clsTransactionLine line = Lines.Remove(index);
    if (line.Id() != 0)
        RemovedLines.Add(line);
}

clsTransaction& collTransactions::Add(const clsTransaction& transaction)
{
    return append(transaction);
}

clsTransaction* collTransactions::FindId(qint64 id)
{
    for (clsTransaction& t : m_items)
        if (t.Id() == id)
            return &t;
    return nullptr;
}

}  // namespace rvh
