#pragma once

#include <QString>
#include <QTextStream>

namespace rvh {

// Rolls the deposit interest of every past month not rolled yet, as the user
// (name and password; a database without users needs neither). Reports each
// month on out and why it stopped on err. Returns the process exit code: 0 when
// nothing was left to roll or every month rolled, 1 when refused or failed.
int runInterestRoll(const QString& location, const QString& userName, const QString& password, QTextStream& out,
                    QTextStream& err);

}  // namespace rvh
