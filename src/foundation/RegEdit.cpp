/*
 * Keeps registry-style string values in one INI file inside a folder chosen at construction, and
 * turns each backslash key path into a settings group. Each read and write opens its own QSettings
 * on that file, so the folder is the only state kept between calls. A write is synced before the
 * method returns.
 */
#include "RegEdit.h"

#include "Errors.h"

#include <QDir>
#include <QSettings>
#include <QStandardPaths>

namespace rvh {

namespace {

// Backslashes become slashes so that QSettings treats each step of the key path as a nested group.
// For example, "Software\A" becomes the group "Software/A".
QString groupOf(const QString& keyPath)
{
    QString group = keyPath;
    group.replace(QLatin1Char('\\'), QLatin1Char('/'));
    return group;
}

}  // namespace

clsRegEdit::clsRegEdit(QString configFolder)
    : m_folder(configFolder.isEmpty() ? defaultConfigFolder() : std::move(configFolder))
{
}

QString clsRegEdit::defaultConfigFolder()
{
    // A fixed product folder, so the desktop program and the tools share one store.
    return QDir(QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation))
        .filePath(QStringLiteral("Ravlon Vehicle Hire"));
}

// The root is not used: every root maps to the same settings.ini, and the enum has a single value.
QString clsRegEdit::fileName(RegistryRoot) const
{
    return QDir(m_folder).filePath(QStringLiteral("settings.ini"));
}

QString clsRegEdit::ReadRegistry(RegistryRoot root, const QString& keyPath, const QString& valueName) const
{
    QSettings store(fileName(root), QSettings::IniFormat);
    store.beginGroup(groupOf(keyPath));
    const QVariant value = store.value(valueName);
    // A missing value or key gives an invalid QVariant, which is reported as "0". A caller can
    // only tell a stored "0" from an absent value by calling ValueExists.
    if (!value.isValid())
        return QStringLiteral("0");
    // A hand-edited value with commas comes back as a list.
    if (value.typeId() == QMetaType::QStringList)
        return value.toStringList().join(QStringLiteral(", "));
    return value.toString();
}

void clsRegEdit::WriteRegistry(RegistryRoot root, const QString& keyPath, const QString& valueName,
                               const QString& value)
{
    // The folder is created first because QSettings cannot write its file into a folder that does
    // not exist.
    QDir().mkpath(m_folder);
    QSettings store(fileName(root), QSettings::IniFormat);
    store.beginGroup(groupOf(keyPath));
    store.setValue(valueName, value);
    store.endGroup();
    // sync flushes the write now, so status() reports the outcome of this write before the method
    // returns.
    store.sync();
    if (store.status() != QSettings::NoError)
        throw Error(QStringLiteral("The setting %1 could not be saved in %2.").arg(valueName, fileName(root)));
}

bool clsRegEdit::ValueExists(RegistryRoot root, const QString& keyPath, const QString& valueName) const
{
    QSettings store(fileName(root), QSettings::IniFormat);
    store.beginGroup(groupOf(keyPath));
    return store.contains(valueName);
}

bool clsRegEdit::KeyHasValues(RegistryRoot root, const QString& keyPath) const
{
    QSettings store(fileName(root), QSettings::IniFormat);
    store.beginGroup(groupOf(keyPath));
    // childKeys lists only the group's own values and not its subgroups, so a key that holds only
    // subkeys counts as having no values.
    return !store.childKeys().isEmpty();
}

}  // namespace rvh
