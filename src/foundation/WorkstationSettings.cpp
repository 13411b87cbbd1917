/*
 * Reads and writes this workstation's values under the program's settings key in the current
 * user's registry root, and turns each stored text into a typed value. settingToNumber and
 * settingToBoolean hold the parsing rules that the getters share. Each getter applies its own
 * default for a missing or garbled value. DefaultGridOpen alone also writes back, repairing a
 * non-numeric value.
 */
#include "WorkstationSettings.h"

#include "Connection.h"
#include "PasswordFile.h"

#include <QLocale>
#include <cmath>
#include <limits>

namespace rvh {

bool settingToBoolean(const QString& text)
{
    const QString t = text.trimmed();
    if (t.compare(QLatin1String("true"), Qt::CaseInsensitive) == 0)
        return true;
    if (t.compare(QLatin1String("false"), Qt::CaseInsensitive) == 0)
        return false;
    // The number fallback makes "2" true and "0" false, while text such as "yes" gives no number
    // and so reads false.
    const std::optional<int> number = settingToNumber(t);
    return number && *number != 0;
}

std::optional<int> settingToNumber(const QString& text)
{
    bool ok = false;
    // The C locale keeps the decimal point fixed whatever the workstation's locale, so "1.5"
    // parses and "1,5" fails.
    const double value = QLocale::c().toDouble(text.trimmed(), &ok);
    if (!ok || !std::isfinite(value))
        return std::nullopt;
    // Under the default rounding mode, ties go to even: 2.5 gives 2 and 3.5 gives 4.
    const double rounded = std::nearbyint(value);
    // Out-of-range values are rejected before the cast to int, because converting such a double
    // would be undefined.
    if (rounded < std::numeric_limits<int>::min() || rounded > std::numeric_limits<int>::max())
        return std::nullopt;
    return int(rounded);
}

int databaseTypeOf(const QString& location)
{
    return DatabaseLocation::parse(location).engine == Engine::PostgreSQL ? 1 : 0;
}

QString WorkstationSettings::Read(const QString& valueName) const
{
    return m_registry.ReadRegistry(RegistryRoot::CurrentUser, kSettingsKey, valueName);
}

void WorkstationSettings::Write(const QString& valueName, const QString& value)
{
    m_registry.WriteRegistry(RegistryRoot::CurrentUser, kSettingsKey, valueName, value);
}

std::optional<QString> WorkstationSettings::databaseLocation() const
{
    const QString path = Path();
    // Read returns "0" for a missing value, so "0" covers an unset Path as well as a stored "0".
    if (path == QLatin1String("0") || path == QLatin1String("1") || path.trimmed().isEmpty())
        return std::nullopt;
    return path;
}

void WorkstationSettings::setPath(const QString& location)
{
    Write(QStringLiteral("Path"), storeConnectionPassword(location));
}

int WorkstationSettings::DatabaseType() const
{
    return settingToNumber(Read(QStringLiteral("DatabaseType"))).value_or(0);
}

void WorkstationSettings::setDatabaseType(int type)
{
    Write(QStringLiteral("DatabaseType"), QString::number(type));
}

int WorkstationSettings::Overlap() const
{
    // ValueExists is needed because Read gives "0" for a missing value, and that would otherwise
    // read as a stored tolerance of 0 instead of the default 1.
    if (!m_registry.ValueExists(RegistryRoot::CurrentUser, kSettingsKey, QStringLiteral("Overlap")))
        return 1;
    // The tolerance is a 16-bit number: anything else is garbled and leaves it at 0.
    const std::optional<int> days = settingToNumber(Read(QStringLiteral("Overlap")));
    if (!days || *days < std::numeric_limits<qint16>::min() || *days > std::numeric_limits<qint16>::max())
        return 0;
    return *days;
}

bool WorkstationSettings::MonthlyBilling() const
{
    return settingToBoolean(Read(QStringLiteral("MonthlyBilling")));
}

namespace {

std::optional<QString> unlessZero(const QString& text)
{
    if (text == QLatin1String("0") || text.trimmed().isEmpty())
        return std::nullopt;
    return text;
}

}  // namespace

std::optional<QString> WorkstationSettings::SettingsPath() const
{
    return unlessZero(Read(QStringLiteral("SettingsPath")));
}

std::optional<QString> WorkstationSettings::INIFilePath() const
{
    return unlessZero(Read(QStringLiteral("INIFilePath")));
}

int WorkstationSettings::DefaultGridOpen()
{
    if (const std::optional<int> number = settingToNumber(Read(QStringLiteral("DefaultGridOpen"))))
        return *number;
    // A missing value also lands here, since "0" parses, so only garbled text is rewritten.
    Write(QStringLiteral("DefaultGridOpen"), QStringLiteral("0"));
    return 0;
}

std::optional<bool> WorkstationSettings::PastelInterfaceOn() const
{
    const QString text = PastelInterface();
    if (text == QLatin1String("0"))
        return std::nullopt;
    return settingToBoolean(text);
}

QString WorkstationSettings::DatabasePassword() const
{
    // Checking existence keeps a deliberately stored empty password instead of replacing it with
    // the default.
    if (!m_registry.ValueExists(RegistryRoot::CurrentUser, kSettingsKey, QStringLiteral("DatabasePassword")))
        return QStringLiteral("Quarb7");
    return Read(QStringLiteral("DatabasePassword"));
}

}  // namespace rvh
