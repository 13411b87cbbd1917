/*
 * Loads, edits and saves the workstation's list of named database sets as an XML file in the
 * settings folder. The list stays sorted by name: Load sorts after reading, and Add and Edit
 * insert at the sorted place. Add and Edit both pass through check, which trims, requires every
 * field, refuses a duplicate name and moves a server password out of the location. Names are
 * looked up without regard to case. Selected is never stored: Choose and MarkSelected set it from
 * the location in use.
 */
#include "DatabaseSets.h"

#include "Errors.h"
#include "PasswordFile.h"

#include <QDir>
#include <QFile>
#include <QSaveFile>
#include <QXmlStreamReader>
#include <QXmlStreamWriter>
#include <algorithm>

namespace rvh {

namespace {

const QString kRoot = QStringLiteral("DatabaseSets");
const QString kRow = QStringLiteral("DatabaseSet");
const QString kDescription = QStringLiteral("SetDescription");
const QString kDatabase = QStringLiteral("RavlonDb");
const QString kTrust = QStringLiteral("PastelTrust");
const QString kBusiness = QStringLiteral("PastelBusiness");

// Orders by name ignoring case; names equal that way fall back to a case-sensitive compare, so
// "ABC" sorts before "abc".
bool sortsBefore(const clsDatabaseSet& a, const clsDatabaseSet& b)
{
    const int byName = a.DBSetName.compare(b.DBSetName, Qt::CaseInsensitive);
    return byName != 0 ? byName < 0 : a.DBSetName < b.DBSetName;
}

// Reads the child elements of one row until its end tag; unknown children are read and dropped,
// and a missing child leaves that field empty.
clsDatabaseSet readRow(QXmlStreamReader& xml)
{
    clsDatabaseSet set;
    while (xml.readNextStartElement()) {
        const QString field = xml.name().toString();
        const QString text = xml.readElementText();
        if (field == kDescription)
            set.DBSetName = text;
        else if (field == kDatabase)
            set.RavlonDBPath = text;
        else if (field == kTrust)
            set.PastelTrustPath = text;
        else if (field == kBusiness)
            set.PastelBusinessPath = text;
    }
    return set;
}

}  // namespace

collDatabaseSets::collDatabaseSets(QString settingsFolder) : m_folder(std::move(settingsFolder)) {}

QString collDatabaseSets::fileName() const
{
    return QDir(m_folder).filePath(QStringLiteral("Database Sets.xml"));
}

void collDatabaseSets::Load()
{
    // Cleared first, so a missing file yields an empty list rather than the old contents.
    m_items.clear();
    QFile file(fileName());
    if (!file.exists())
        return;
    const auto unreadable = [&](const QString& why) {
        // Empties the list before the throw, so a half-read file never leaves some sets loaded.
        m_items.clear();
        return Error(QStringLiteral("The database sets file %1 could not be read: %2").arg(fileName(), why));
    };
    if (!file.open(QIODevice::ReadOnly))
        throw unreadable(file.errorString());
    QXmlStreamReader xml(&file);
    if (!xml.readNextStartElement() || xml.name() != kRoot)
        throw unreadable(QStringLiteral("it is not a list of database sets."));
    // Only rows directly under the root are read; other elements there are skipped whole.
    while (xml.readNextStartElement()) {
        if (xml.name() == kRow)
            m_items.push_back(readRow(xml));
        else
            xml.skipCurrentElement();
    }
    if (xml.hasError())
        throw unreadable(xml.errorString());
    // Stable, so sets equal under sortsBefore keep their file order.
    std::stable_sort(m_items.begin(), m_items.end(), sortsBefore);
}

void collDatabaseSets::Save() const
{
    QDir().mkpath(m_folder);
    // QSaveFile writes to a temporary file and replaces the real one only on commit, so a failed
    // write leaves the previous file whole.
    QSaveFile file(fileName());
    if (!file.open(QIODevice::WriteOnly))
        throw Error(QStringLiteral("The database sets file %1 could not be written.").arg(fileName()));
    QXmlStreamWriter xml(&file);
    xml.setAutoFormatting(true);
    xml.writeStartDocument();
    xml.writeStartElement(kRoot);
    for (const clsDatabaseSet& set : m_items) {
        xml.writeStartElement(kRow);
        xml.writeTextElement(kDescription, set.DBSetName);
        xml.writeTextElement(kDatabase, set.RavlonDBPath);
        xml.writeTextElement(kTrust, set.PastelTrustPath);
        xml.writeTextElement(kBusiness, set.PastelBusinessPath);
        xml.writeEndElement();
    }
    xml.writeEndElement();
    xml.writeEndDocument();
    if (xml.hasError() || !file.commit())
        throw Error(QStringLiteral("The database sets file %1 could not be written.").arg(fileName()));
}

int collDatabaseSets::indexOf(const QString& name) const
{
    // Trimmed and compared ignoring case; the first match wins, -1 when none.
    const QString wanted = name.trimmed();
    for (int i = 0; i < Count(); ++i) {
        if (m_items[i].DBSetName.compare(wanted, Qt::CaseInsensitive) == 0)
            return i;
    }
    return -1;
}

const clsDatabaseSet* collDatabaseSets::Find(const QString& name) const
{
    const int i = indexOf(name);
    return i < 0 ? nullptr : &m_items[i];
}

void collDatabaseSets::check(clsDatabaseSet& set, int skip) const
{
    // Only the name and location are trimmed and stored so; the accounting paths are only tested
    // trimmed and stored as given.
    set.DBSetName = set.DBSetName.trimmed();
    set.RavlonDBPath = set.RavlonDBPath.trimmed();
    for (const QString* field : {&set.DBSetName, &set.RavlonDBPath, &set.PastelTrustPath, &set.PastelBusinessPath}) {
        if (field->trimmed().isEmpty())
            throw Refusal(QStringLiteral("All fields must be populated."));
    }
    const int same = indexOf(set.DBSetName);
    // skip is the set's own index when editing (-1 when adding), so keeping one's own name is not
    // a duplicate.
    if (same >= 0 && same != skip)
        throw Refusal(QStringLiteral("A Database Set with this description already exists."));
    // Refuses a location that cannot be opened here; keeps the password out of the file.
    set.RavlonDBPath = storeConnectionPassword(set.RavlonDBPath);
}

void collDatabaseSets::insertSorted(clsDatabaseSet set)
{
    // upper_bound places the new set after any it ties with, as Load's stable sort would.
    m_items.insert(std::upper_bound(m_items.begin(), m_items.end(), set, sortsBefore), std::move(set));
}

void collDatabaseSets::Add(clsDatabaseSet set)
{
    check(set, -1);
    insertSorted(std::move(set));
}

void collDatabaseSets::Edit(const QString& name, clsDatabaseSet set)
{
    const int i = indexOf(name);
    if (i < 0)
        throw Refusal(QStringLiteral("Select a Database Set to Edit."));
    // check rewrites set.RavlonDBPath before the compare below, so the stored forms of both
    // locations are compared.
    check(set, i);
    // The set stays selected only when it was selected and its location is unchanged.
    set.Selected = m_items[i].Selected && m_items[i].RavlonDBPath == set.RavlonDBPath;
    m_items.erase(m_items.begin() + i);
    // Removed and inserted again, so a renamed set moves to its new sorted place.
    insertSorted(std::move(set));
}

void collDatabaseSets::Remove(const QString& name)
{
    const int i = indexOf(name);
    if (i < 0)
        throw Refusal(QStringLiteral("Select a Database Set to Delete."));
    m_items.erase(m_items.begin() + i);
}

void collDatabaseSets::Choose(const QString& name, WorkstationSettings& settings)
{
    const int i = indexOf(name);
    if (i < 0)
        throw Refusal(QStringLiteral("The database set '%1' does not exist.").arg(name));
    const clsDatabaseSet& set = m_items[i];
    // The type is worked out before anything is written to the settings.
    const int type = databaseTypeOf(set.RavlonDBPath);
    settings.setPath(set.RavlonDBPath);
    settings.Write(QStringLiteral("PastelPath"), set.PastelTrustPath);
    settings.Write(QStringLiteral("PastelPathBusinessCompany"), set.PastelBusinessPath);
    settings.setDatabaseType(type);
    // Every set that shares this location is marked selected, not only the chosen one.
    MarkSelected(set.RavlonDBPath);
}

void collDatabaseSets::MarkSelected(const QString& location)
{
    for (clsDatabaseSet& set : m_items)
        set.Selected = set.RavlonDBPath == location;
}

bool sameAccountingCompany(const clsDatabaseSet& a, const clsDatabaseSet& b)
{
    // Both paths must match, trimmed and without regard to case; one shared path is not enough.
    return a.PastelTrustPath.trimmed().compare(b.PastelTrustPath.trimmed(), Qt::CaseInsensitive) == 0 &&
           a.PastelBusinessPath.trimmed().compare(b.PastelBusinessPath.trimmed(), Qt::CaseInsensitive) == 0;
}

}  // namespace rvh
