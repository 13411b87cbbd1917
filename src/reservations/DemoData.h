#pragma once

// The demonstration data, read from a file and entered through the same saves a
// user's windows call, so that the demonstration database holds nothing they refuse.

#include "DataFolders.h"

#include <QString>

namespace rvh {

// A JSON file of the company's name and lists of branches, categories, items (with
// their vehicle details), customers and reservations, each record's fields named by
// their columns. Dates are written "TODAY", "TODAY+n" or "TODAY-n"; a branch is named
// by its city (an item's Branch, a reservation's StartBranchID and EndBranchID); a
// reservation's ClientDescription and Category default to its customer's and item's,
// and its price is worked out as the hire window does.
class DemoDataFile : public DemoDataBuilder {
public:
    explicit DemoDataFile(QString path) : m_path(std::move(path)) {}

    // Throws Error (demoDataMissingText) when the file is missing or no JSON object,
    // Error for a field that names no column, and whatever a save refuses.
    void Fill(Context& context, const QDate& today) override;

private:
    QString m_path;
};

}  // namespace rvh
