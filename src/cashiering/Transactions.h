#pragma once

// Transactions (TransactionHeader) and their lines (TransactionLines), in memory.
// Saving and loading is dlTransactions' work.

#include "Money.h"
#include "RecordList.h"
#include "RecordMapping.h"
#include "TransactionTypes.h"

#include <QDateTime>
#include <QHash>
#include <QString>
#include <memory>
#include <optional>
#include <span>
#include <vector>

namespace rvh {

class Context;
class Recordset;
class clsTransactionLine;

// A column property: a getter named as the column, and a setter that moves a
// loaded record to changed (a new record stays new).
#define RVH_TRANSACTION_COLUMN(Type, Name) \
public:                                    \
    const Type& Name() const               \
    {                                      \
        return m_##Name;                   \
    }                                      \
    void set##Name(const Type& value)      \
    {                                      \
        m_##Name = value;                  \
        markChanged();                     \
    }                                      \
                                           \
private:                                   \
    Type m_##Name{};

// A preparation of a point-of-sale line (TransactionLinePreparations).
struct clsTransactionLinePreparation {
    QString RateCode;
    qint64 TransactionLineId = 0;
    Money Qty;
    int Operator = 0;
    int State = kStateNew;

    static std::span<const ColumnMap<clsTransactionLinePreparation>> columns();
    void LoadFromRs(const Recordset& rs);
};

// The tax facts a line's amount without tax needs, read once per use.
class LineTax {
public:
    explicit LineTax(Context& context);
    // ExclFromIncl of the amount with the default tax type, when one is set
    // and the rate is taxable; otherwise the amount itself.
    Money ExclFromIncl(const QString& rate, Money inclAmount);

private:
    Context& m_context;
    std::optional<double> m_percentage;  // of the default tax type; empty: none set
    QHash<QString, bool> m_taxable;
};

// Lines of a transaction, or the modifier lines of a line. Lines are held by
// pointer, so a reference stays valid while others are added.
class collTransactionLines {
    using Held = std::vector<std::unique_ptr<clsTransactionLine>>;

    // Walks the lines themselves rather than their holders.
    template <class Base, class Line>
    class Iterator {
    public:
        explicit Iterator(Base at) : m_at(at) {}
        Line& operator*() const { return **m_at; }
        Line* operator->() const { return m_at->get(); }
        Iterator& operator++()
        {
            ++m_at;
            return *this;
        }
        bool operator==(const Iterator& other) const { return m_at == other.m_at; }

    private:
        Base m_at;
    };

public:
    using iterator = Iterator<Held::iterator, clsTransactionLine>;
    using const_iterator = Iterator<Held::const_iterator, const clsTransactionLine>;

    collTransactionLines();
    collTransactionLines(const collTransactionLines& other);
    collTransactionLines& operator=(const collTransactionLines& other);
    collTransactionLines(collTransactionLines&&) noexcept;
    collTransactionLines& operator=(collTransactionLines&&) noexcept;
    ~collTransactionLines();

    clsTransactionLine& Add();
    clsTransactionLine& Add(const clsTransactionLine& line);
    void Clear() { m_lines.clear(); }
    int Count() const { return int(m_lines.size()); }
    // Throws Error outside 0..Count()-1.
    clsTransactionLine& Item(int index)
    {
        checkSubscript(index, Count());
        return *m_lines[size_t(index)];
    }
    const clsTransactionLine& Item(int index) const
    {
        checkSubscript(index, Count());
        return *m_lines[size_t(index)];
    }
    // Null when no line has the id.
    clsTransactionLine* FindId(qint64 id);
    // Takes the line out and hands it back.
    clsTransactionLine Remove(int index);

    Money GetInclTotal() const;
    Money GetExclTotal(LineTax& tax) const;

    iterator begin() { return iterator(m_lines.begin()); }
    iterator end() { return iterator(m_lines.end()); }
    const_iterator begin() const { return const_iterator(m_lines.begin()); }
    const_iterator end() const { return const_iterator(m_lines.end()); }

private:
    Held m_lines;
};

// One line of TransactionLines.
class clsTransactionLine {
public:
    static std::span<const ColumnMap<clsTransactionLine>> columns();

    RVH_TRANSACTION_COLUMN(qint64, Id)
    RVH_TRANSACTION_COLUMN(qint64, TransId)
    RVH_TRANSACTION_COLUMN(QString, Rate)
    RVH_TRANSACTION_COLUMN(Money, Qty)
    RVH_TRANSACTION_COLUMN(Money, InclAmount)
    RVH_TRANSACTION_COLUMN(QString, LineCostCode)
    RVH_TRANSACTION_COLUMN(qint64, ParentItem)
    RVH_TRANSACTION_COLUMN(bool, ReprintKitchen)
    RVH_TRANSACTION_COLUMN(QString, Prepared)

public:
    int State() const { return m_state; }
    void setState(int state) { m_state = state; }

    // Loads the columns; the line is then loaded and unchanged.
    void LoadFromRs(const Recordset& rs);

    Money ExclAmount(LineTax& tax) const { return tax.ExclFromIncl(m_Rate, m_InclAmount); }
    // The line with its modifier lines.
    Money GetInclTotal() const { return m_InclAmount + Lines.GetInclTotal(); }
    Money GetExclTotal(LineTax& tax) const { return ExclAmount(tax) + Lines.GetExclTotal(tax); }

    // Preparations removed since loading are deleted at save.
    std::vector<clsTransactionLinePreparation> Preparations;
    std::vector<clsTransactionLinePreparation> RemovedPreparations;
    // Modifier lines of this line (their ParentItem is this line's Id once saved).
    collTransactionLines Lines;

private:
    friend class dlTransactions;
    void markChanged()
    {
        if (m_state == kStateLoaded)
            m_state = kStateChanged;
    }
    int m_state = kStateNew;
};

// One row of TransactionHeader with its lines.
class clsTransaction {
public:
    // A new transaction: amounts 0, texts empty, PaymentDate and CreationTimeStamp now.
    explicit clsTransaction(Context& context);

    static std::span<const ColumnMap<clsTransaction>> columns();

    RVH_TRANSACTION_COLUMN(qint64, Id)
    RVH_TRANSACTION_COLUMN(QString, ShiftNumber)
    RVH_TRANSACTION_COLUMN(Money, Price1)
    RVH_TRANSACTION_COLUMN(Money, Price2)
    RVH_TRANSACTION_COLUMN(qint64, TableNum)
    RVH_TRANSACTION_COLUMN(bool, Status)
    RVH_TRANSACTION_COLUMN(bool, PrintBill)
    RVH_TRANSACTION_COLUMN(qint64, BookingNum)
    RVH_TRANSACTION_COLUMN(int, PaymentType)
    RVH_TRANSACTION_COLUMN(int, TransactionType)
    RVH_TRANSACTION_COLUMN(QString, DocumentNum)
    RVH_TRANSACTION_COLUMN(qint64, GroupNum)
    RVH_TRANSACTION_COLUMN(QString, CustCode)
    RVH_TRANSACTION_COLUMN(QDateTime, CreationTimeStamp)
    RVH_TRANSACTION_COLUMN(bool, SupervisorEdit)
    RVH_TRANSACTION_COLUMN(bool, SupervisorDelete)
    RVH_TRANSACTION_COLUMN(bool, SupervisorEditAmount)
    RVH_TRANSACTION_COLUMN(bool, SupervisorCashupStatus)
    RVH_TRANSACTION_COLUMN(QString, InvoiceNum)
    RVH_TRANSACTION_COLUMN(qint64, ContractNum)
    RVH_TRANSACTION_COLUMN(QString, SuppCode)
    RVH_TRANSACTION_COLUMN(qint64, OrderType)
    RVH_TRANSACTION_COLUMN(QString, AgentCode)
    RVH_TRANSACTION_COLUMN(QString, HeaderCostCode)
    RVH_TRANSACTION_COLUMN(QDateTime, PaymentDate)
    RVH_TRANSACTION_COLUMN(qint64, DeliveryNumber)
    RVH_TRANSACTION_COLUMN(qint64, TakeAwayNum)
    RVH_TRANSACTION_COLUMN(Money, CashAmount)
    RVH_TRANSACTION_COLUMN(Money, CreditCardAmount)
    RVH_TRANSACTION_COLUMN(Money, ChequeAmount)
    RVH_TRANSACTION_COLUMN(Money, VoucherAmount)
    RVH_TRANSACTION_COLUMN(Money, BankTransferAmount)
    RVH_TRANSACTION_COLUMN(Money, ChangeAmount)
    RVH_TRANSACTION_COLUMN(QString, CreditCardType)
    RVH_TRANSACTION_COLUMN(QString, ChequeNumber)
    RVH_TRANSACTION_COLUMN(QString, BankAccountNumber)
    RVH_TRANSACTION_COLUMN(QString, BankType)
    RVH_TRANSACTION_COLUMN(qint64, ThirdPartyRecordMethod)

public:
    // Kept masked to the last four digits, whatever is set.
    const QString& CreditCardNumber() const { return m_CreditCardNumber; }
    void setCreditCardNumber(const QString& typed);

    int State() const { return m_state; }
    void setState(int state) { m_state = state; }

    QString TypeDescription() const { return TransactionTypeName(m_TransactionType); }
    bool IsFinancial() const { return IsFinancialType(m_TransactionType); }
    // A TransactionDeletedPayments row names this transaction; read from the database each time.
    bool IsVoid() const;
    Money GetInclTotal() const { return Lines.GetInclTotal(); }

    // Loads the columns; the transaction is then loaded and unchanged.
    void LoadFromRs(const Recordset& rs);
    Context& context() const { return *m_context; }

    collTransactionLines Lines;
    // Lines removed since loading; deleted at save.
    collTransactionLines RemovedLines;
    // Moves a line to RemovedLines when it was saved before.
    void RemoveLine(int index);

private:
    friend class dlTransactions;
    void markChanged()
    {
        if (m_state == kStateLoaded)
            m_state = kStateChanged;
    }

    Context* m_context;
    QString m_CreditCardNumber;
    int m_state = kStateNew;
};

#undef RVH_TRANSACTION_COLUMN

// A list of transactions, in the order they were loaded.
class collTransactions : public RecordList<clsTransaction> {
public:
    clsTransaction& Add(const clsTransaction& transaction);
    clsTransaction* FindId(qint64 id);
};

}  // namespace rvh
