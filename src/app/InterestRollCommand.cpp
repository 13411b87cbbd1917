/*
 * Rolls deposit interest month by month from the command line. It opens the database, loads
 * captions and parameters, optionally links accounting, then logs the user in, or grants the
 * default mask when the database has no users. Each pass builds a new manager, asks for the next
 * month to roll, and stops when that month is null or not before the current month. Any Error
 * becomes a message on err and exit code 1.
 */
#include "InterestRollCommand.h"

#include "Context.h"
#include "Errors.h"
#include "Users.h"
#include "contracts/ContractDepIntMgr.h"

#include <QLocale>

namespace rvh {

int runInterestRoll(const QString& location, const QString& userName, const QString& password, QTextStream& out,
                    QTextStream& err, const std::function<void(Context&)>& linkAccounting)
{
    try {
        Context context;
        context.openDatabase(location);
        context.loadCaptionsAndParameters(context.connection());
        if (linkAccounting)
            linkAccounting(context);
        if (AnyUserExists(context.connection())) {
            const LoginOutcome login = context.gUser->TryLogin({LoginAttempt::Kind::Password, password, userName});
            if (!login.valid) {
                err << login.message << '\n';
                return 1;
            }
        } else {
            // With no users there is no login, so the session gets the default permission mask and
            // is marked active directly.
            context.gUser->Permission = kDefaultUserMask;
            context.gUser->ActiveSession = true;
        }
        const QDate today = context.clock().today();
        // First day of the current month: with today as day 17 of month M, this is day 1 of M, so
        // only months before M are rolled.
        const QDate thisMonth(today.year(), today.month(), 1);
        for (;;) {
            // The manager is built again on every pass, so each NextRollMonth call comes from a
            // fresh object after the previous roll.
            clsContractDepIntMgr manager(context);
            const QDate month = manager.NextRollMonth();
            // Nothing paid yet, or every past month rolled: nothing is owed.
            if (month.isNull() || month >= thisMonth) {
                out << "No month is left to roll.\n";
                return 0;
            }
            const QString why = manager.IsRollPossible();
            if (!why.isEmpty()) {
                err << why << '\n';
                return 1;
            }
            const int entries = manager.ExecuteInterestRoll();
            out << "Rolled " << QLocale(QLocale::English).toString(month, QStringLiteral("MMMM yyyy")) << ": "
                << entries << " deposit(s).\n";
        }
    } catch (const Error& e) {
        err << e.message() << '\n';
        return 1;
    }
}

}  // namespace rvh
