#pragma once

#include <QStringList>

namespace rvh {

class Connection;

// ISO 3166-1 English short names of the countries.
const QStringList& IsoCountryNames();

// Fills an empty Countries table with those names, in one transaction; a list the site
// already keeps is left as it is. Returns the number of names added.
int FillCountries(Connection& connection);

}  // namespace rvh
