#pragma once

#include "RecordList.h"
#include "WorkstationSettings.h"

#include <QList>
#include <QString>

namespace rvh {

// A named database location a site can switch between, with the accounting
// package's company paths that go with it.
struct clsDatabaseSet {
    QString DBSetName;
    QString RavlonDBPath;  // a database file or a PostgreSQL location, never with its password
    QString PastelTrustPath;
    QString PastelBusinessPath;
    bool Selected = false;  // not stored
};

// Sets can be used together only when they hand documents to the same accounting company.
bool sameAccountingCompany(const clsDatabaseSet& a, const clsDatabaseSet& b);

// The database sets of the workstation, kept in "Database Sets.xml" in the
// settings folder and held sorted by name.
class collDatabaseSets : public RecordList<clsDatabaseSet> {
public:
    explicit collDatabaseSets(QString settingsFolder);

    QString fileName() const;

    // Reads the file; no file means no sets. Throws Error for a file it cannot read.
    void Load();
    // Rewrites the file. Throws Error when it cannot be written.
    void Save() const;

    // Nothing when no set has the name (compared without regard to case).
    const clsDatabaseSet* Find(const QString& name) const;

    // Add and Edit refuse an empty field, a name another set has, or a location
    // this platform cannot open; a server password goes to the password file.
    void Add(clsDatabaseSet set);
    void Edit(const QString& name, clsDatabaseSet set);
    // By name; hides the removal by position.
    void Remove(const QString& name);

    // Writes the set's location, type and accounting paths to the settings and
    // marks it selected.
    void Choose(const QString& name, WorkstationSettings& settings);
    // Marks the sets whose location is this one as selected, the others not.
    void MarkSelected(const QString& location);

private:
    int indexOf(const QString& name) const;
    void check(clsDatabaseSet& set, int skip) const;
    void insertSorted(clsDatabaseSet set);

    QString m_folder;
};

}  // namespace rvh
