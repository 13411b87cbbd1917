#pragma once

// The charge lines of a reservation, each list in a table of its own: the
// additional costs invoiced with the hire, the refundable charges and the
// costs set against a forfeited deposit.

#include "AddCost.h"

#include <map>
#include <vector>

namespace rvh {

// Where a list keeps its lines.
struct AddCostTableLayout {
    const char* table;
    const char* ownerColumn;  // the reservation (or group, sub-hire) number
    const char* rateColumn;
    bool exclAndIncl;  // ExclCharge and InclCharge columns, else one Amount with tax
};

// A list of charge lines stored in one table under an owner's number. Saving
// inserts new lines, updates changed ones, deletes removed ones and reads the
// list back, so every line has its Id afterwards.
class AddCostTable : public ICollAddCosts {
public:
    AddCostTable(Context& context, const AddCostTableLayout& layout);

    clsAddCost& Add(const QString& rateCode, double qty, const QString& remarks = QString()) override;
    clsAddCost& AddAddCost(const clsAddCost& line) override;
    // Forgets every line, stored or not; nothing is deleted.
    void Clear() override;
    void Remove(int index) override;
    int Count() const override { return int(m_lines.size()); }
    clsAddCost& Item(int index) override;
    const clsAddCost& Item(int index) const override;
    Money TotalExcl() const override;
    Money TotalTax() const override;
    Money TotalIncl() const override;
    Money TotalInc() const { return TotalIncl(); }

    clsAddCost& AddCost(int index) { return Item(index); }
    void setAddCost(int index, const clsAddCost& line);
    // The first line of the rate code (without regard to case), or null.
    clsAddCost* FindAddCostWithCode(const QString& rateCode);
    clsAddCost* FindAddCostWithId(qint64 id);
    bool RemarkExistsAsAddCost(const QString& remarks) const;
    // Each removes every matching line and returns how many went.
    int RemoveByCode(const QString& rateCode);
    int RemoveByRemark(const QString& remarks);
    void RemoveAll();
    // The line, which must be one of this list's.
    void RemoveAddCost(const clsAddCost& line);

    // Replaces the contents with the owner's stored lines, in Id order.
    void Load(qint64 ownerNumber);
    // -1 keeps the list's number; any other number becomes it first. One transaction.
    void Save(qint64 ownerNumber = -1);
    qint64 OwnerNumber() const { return m_owner; }
    // Every line becomes a new one, so that the next save stores copies under
    // another number and leaves the stored rows with their owner.
    void DetachFromStored();

    auto begin() { return m_lines.begin(); }
    auto end() { return m_lines.end(); }
    auto begin() const { return m_lines.begin(); }
    auto end() const { return m_lines.end(); }

private:
    // The values of a line as its row holds them, to leave unchanged lines unwritten.
    struct StoredLine {
        qint64 owner = 0;
        int type = 0;
        QString rateCode;
        double qty = 0;
        Money excl;
        Money incl;
        QString remarks;
        Money taxPerc;
        int taxCode = 0;
        bool operator==(const StoredLine&) const = default;
    };
    StoredLine storedForm(const clsAddCost& line, qint64 owner) const;
    std::vector<clsAddCost> readLines(qint64 ownerNumber, std::map<qint64, StoredLine>& stored) const;
    void renumber();

    Context* m_context;
    const AddCostTableLayout* m_layout;
    qint64 m_owner = 0;
    std::vector<clsAddCost> m_lines;
    std::vector<qint64> m_removedIds;
    std::map<qint64, StoredLine> m_stored;
};

// Table ReservationAdditionalCosts: invoiced with the hire.
class collReservationAddCosts : public AddCostTable {
public:
    explicit collReservationAddCosts(Context& context);
    void LoadForReservation(qint64 reservationNum) { Load(reservationNum); }
    qint64 ReservationNumber() const { return OwnerNumber(); }
};

// Table ReservationRefundableCharges: invoiced, and later refunded on their own invoice.
class collResRefundCharges : public AddCostTable {
public:
    explicit collResRefundCharges(Context& context);
    void LoadFromReservationID(qint64 resNum) { Load(resNum); }
    qint64 ResNumber() const { return OwnerNumber(); }
};

// Table ReservationDepositForfeitAddCosts: set against a forfeited deposit.
class collResDepForfeitAC : public AddCostTable {
public:
    explicit collResDepForfeitAC(Context& context);
    void LoadFromReservationID(qint64 resNum) { Load(resNum); }
    qint64 ResNumber() const { return OwnerNumber(); }
};

}  // namespace rvh
