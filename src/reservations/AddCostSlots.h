#pragma once

// The older form of a reservation's additional costs: up to ten slots in
// columns of its own Bookings row (AddCostCode1, AddCost1Qty, AddCostActual1, ...).

#include "AddCost.h"

#include <vector>

namespace rvh {

class clsAddCosts {
public:
    static constexpr int kSlots = 10;

    explicit clsAddCosts(Context& context);

    // Reads the slots of the reservation; empty slots make no line.
    void Load(qint64 reservationNumber);
    // Throws Error when all ten slots are taken.
    clsAddCost& Add(const QString& rateCode, double qty);
    clsAddCost& AddAddCost(const clsAddCost& line);
    // Empties the slots: in memory, and in the row when the reservation is stored.
    void Clear();
    void Remove(int index);
    // Writes every slot, the unused ones emptied, in one statement.
    void Save();
    bool ExistingAddCost(const QString& rateCode) const;
    clsAddCost& AddCost(int index);
    int Count() const { return int(m_lines.size()); }
    int NumberOfAddCosts() const { return Count(); }
    qint64 ReservationNumber = 0;
    Money TotalInc() const;

private:
    Context* m_context;
    std::vector<clsAddCost> m_lines;
};

}  // namespace rvh
