/*
 * Finds or creates the per-user settings folder and carries files and settings over from the
 * product's old name. MigrateFromOldName first makes sure the data folder exists, copying the old
 * name's folder when only that one is present. Next, it copies the listed registry values from the
 * old key to the new key, but only when the new key is still empty. Last, it calls SettingsFolder,
 * which resolves the settings folder, copies or creates it, and records it in SettingsPath.
 */
#include "SettingsFolder.h"

#include "Errors.h"
#include "PasswordFile.h"

#include <QCoreApplication>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>

namespace rvh {

namespace {

// Copies recursively, including hidden and system entries. It throws Error at the first folder or
// file that fails and leaves whatever was already copied for the caller to remove. QFile::copy
// does not overwrite an existing target.
void copyTree(const QString& from, const QString& to)
{
    if (!QDir().mkpath(to))
        throw Error(QStringLiteral("The folder %1 could not be created.").arg(to));
    QDirIterator it(from, QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System);
    while (it.hasNext()) {
        const QFileInfo entry(it.next());
        const QString target = QDir(to).filePath(entry.fileName());
        if (entry.isDir())
            copyTree(entry.filePath(), target);
        else if (!QFile::copy(entry.filePath(), target))
            throw Error(QStringLiteral("The file %1 could not be copied to %2.").arg(entry.filePath(), to));
    }
}

// Copies the whole folder or nothing: a half-done copy never takes the new name.
void copyFolder(const QString& from, const QString& to)
{
    // The copy goes into a sibling ".partial" folder; for example, ".../Settings" is built in
    // ".../Settings.partial". A leftover from an earlier failed run is removed first so that it
    // cannot mix with the new copy.
    const QString partial = to + QStringLiteral(".partial");
    QDir(partial).removeRecursively();
    try {
        copyTree(from, partial);
    } catch (...) {
        QDir(partial).removeRecursively();
        throw;
    }
    // Only a finished copy is renamed into place. When the rename fails, Error is thrown and the
    // .partial folder stays until the next call removes it.
    if (!QDir().rename(partial, to))
        throw Error(QStringLiteral("The folder %1 could not be created.").arg(to));
}

// An existing folder is kept as it is. Otherwise the first older folder in list order that exists
// is copied, and an empty folder is created only when none of them exists.
void ensureFolder(const QString& folder, const QStringList& olderFolders)
{
    if (QFileInfo(folder).isDir())
        return;
    for (const QString& older : olderFolders) {
        if (QFileInfo(older).isDir()) {
            QDir().mkpath(QFileInfo(folder).absolutePath());
            copyFolder(older, folder);
            return;
        }
    }
    if (!QDir().mkpath(folder))
        throw Error(QStringLiteral("The folder %1 could not be created.").arg(folder));
}

// The values older workstations kept under the old name.
const QStringList kMigratedValues = {
    QStringLiteral("Application Path"),
    QStringLiteral("AutoCustomer"),
    QStringLiteral("DatabaseType"),
    QStringLiteral("GridWidth"),
    QStringLiteral("ImagesPath"),
    QStringLiteral("MonthlyBilling"),
    QStringLiteral("Overlap"),
    QStringLiteral("PastelPath"),
    QStringLiteral("PastelPathBusinessCompany"),
    QStringLiteral("Path"),
    QStringLiteral("Third Party Interface"),
};

// An old location's server password goes to the password file; a location this
// platform cannot read is carried over as it stands.
QString withoutStoredPassword(const QString& location)
{
    // If storeConnectionPassword throws Error, the location is returned unchanged.
    try {
        return storeConnectionPassword(location);
    } catch (const Error&) {
        return location;
    }
}

}  // namespace

BaseFolders BaseFolders::standard()
{
    return {QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation),
            QCoreApplication::applicationDirPath(), clsRegEdit::defaultConfigFolder()};
}

QString SettingsFolder(WorkstationSettings& settings, const BaseFolders& folders)
{
    // When SettingsPath is unset, the folder is "Settings" inside the product folder under the
    // application data folder.
    const QDir data(folders.applicationData);
    const QString folder =
        settings.SettingsPath().value_or(data.filePath(kProductFolder + QStringLiteral("/Settings")));
    // The fallbacks are tried in order: first the old product name's Settings folder, then the
    // program folder's Settings folder.
    ensureFolder(folder, {data.filePath(kOldProductFolder + QStringLiteral("/Settings")),
                          QDir(folders.programFolder).filePath(QStringLiteral("Settings"))});
    // The folder is written back on every call, so later runs find the same folder even when it
    // came from the default.
    settings.Write(QStringLiteral("SettingsPath"), folder);
    return folder;
}

QString MigrateFromOldName(WorkstationSettings& settings, const BaseFolders& folders)
{
    const QDir data(folders.applicationData);
    // The data folder is handled before the settings. When the copied data folder already holds a
    // Settings subfolder, SettingsFolder finds it and copies nothing more.
    ensureFolder(data.filePath(kProductFolder), {data.filePath(kOldProductFolder)});

    clsRegEdit& registry = settings.registry();
    constexpr auto root = RegistryRoot::CurrentUser;
    // Values are copied only when the new key has none and the old key has some. A second run
    // after a migration therefore skips this block.
    if (!registry.KeyHasValues(root, kSettingsKey) && registry.KeyHasValues(root, kOldSettingsKey)) {
        for (const QString& name : kMigratedValues) {
            // Only values that exist: a missing Overlap must stay missing.
            if (!registry.ValueExists(root, kOldSettingsKey, name))
                continue;
            QString value = registry.ReadRegistry(root, kOldSettingsKey, name);
            // Occurrences of the old folder name in AutoCustomer are replaced by the new name, to
            // match the data folder carried over above.
            if (name == QLatin1String("AutoCustomer"))
                value.replace(kOldProductFolder, kProductFolder);
            if (name == QLatin1String("Path"))
                value = withoutStoredPassword(value);
            registry.WriteRegistry(root, kSettingsKey, name, value);
        }
    }
    return SettingsFolder(settings, folders);
}

}  // namespace rvh
