#pragma once

#include <QString>
#include <QTextStream>
#include <functional>

namespace rvh {

class Context;

// Rolls the deposit interest of every past month not rolled yet, as the user
// (name and password; a database without users needs neither). Reports each
// month on out and why it stopped on err. Returns the process exit code: 0 when
// nothing was left to roll or every month rolled, 1 when refused or failed.
// linkAccounting, when given, hangs the workstation's accounting package on the
// context before the roll, so the months' interest journals reach it.
int runInterestRoll(const QString& location, const QString& userName, const QString& password, QTextStream& out,
                    QTextStream& err, const std::function<void(Context&)>& linkAccounting = {});

}  // namespace rvh
