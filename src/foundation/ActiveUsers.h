#pragma once

// The users still working under a supervisor shift: those whose cashier shift under it is
// open, as the supervisor sees them before the cash-up.

#include "RecordList.h"

#include <QString>

namespace rvh {

class Context;

struct clsActiveUser {
    QString UserName;
    QString FirstName;
    QString LastName;
    QString ShiftNumber;
};

class collActiveUsers : public RecordList<clsActiveUser> {
public:
    explicit collActiveUsers(Context& context) : m_context(&context) {}

    // The users of profile Custom, other than the signed-in one, whose open shift belongs
    // to the supervisor shift, in the order of their ids.
    void Load(const QString& supervisorShiftNumber);

private:
    Context* m_context;
};

}  // namespace rvh
