#pragma once

#include <QString>

namespace rvh {

// The PostgreSQL password file that libpq reads by itself: PGPASSFILE when
// set, else .pgpass in the home folder.
QString passwordFilePath();

// Keeps a PostgreSQL location's password out of stored settings: writes it to
// the password file (a line host:port:database:user:password, replacing the
// line of the same host, port, database and user; the file is private to the
// user) and returns the location without it. A location without a password,
// or a database file, comes back unchanged. Throws Error when the location
// cannot be read or the file cannot be written.
QString storeConnectionPassword(const QString& location, const QString& passwordFile = passwordFilePath());

}  // namespace rvh
