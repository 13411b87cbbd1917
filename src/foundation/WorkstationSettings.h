#pragma once

#include "RegEdit.h"

#include <QString>
#include <optional>

namespace rvh {

inline const QString kSettingsKey = QStringLiteral("Software\\Ravlon Vehicle Hire");
inline const QString kOldSettingsKey = QStringLiteral("Software\\Ravlon Reservations");

// The workstation values of the program's settings key, each with its default
// and its reading rule. Other values are read and written by name.
class WorkstationSettings {
public:
    explicit WorkstationSettings(clsRegEdit& registry) : m_registry(registry) {}

    clsRegEdit& registry() const { return m_registry; }

    // The stored text; "0" when missing.
    QString Read(const QString& valueName) const;
    void Write(const QString& valueName, const QString& value);

    // The database location, or nothing when Path is "0", "1" or empty.
    std::optional<QString> databaseLocation() const;
    QString Path() const { return Read(QStringLiteral("Path")); }
    // Stores the location after moving a server password into the password file.
    void setPath(const QString& location);

    int DatabaseType() const;
    void setDatabaseType(int type);
    // The overlap tolerance in days: 1 when the value is missing, the number when it is
    // one that fits 16 bits, else 0.
    int Overlap() const;
    bool MonthlyBilling() const;
    // Nothing when "0" or empty: the caller computes the default.
    std::optional<QString> SettingsPath() const;
    std::optional<QString> INIFilePath() const;
    // A value that is not numeric is rewritten as "0".
    int DefaultGridOpen();
    QString PastelInterface() const { return Read(QStringLiteral("PastelInterface")); }
    // The older workstations' switch: nothing when "0", else its Boolean reading.
    std::optional<bool> PastelInterfaceOn() const;
    QString ThirdPartyInterface() const { return Read(QStringLiteral("Third Party Interface")); }
    QString PastelPath() const { return Read(QStringLiteral("PastelPath")); }
    QString PastelPathBusinessCompany() const { return Read(QStringLiteral("PastelPathBusinessCompany")); }
    QString DBUpdateSuccess() const { return Read(QStringLiteral("DBUpdateSuccess")); }
    QString GridWidth() const { return Read(QStringLiteral("GridWidth")); }
    QString ImagesPath() const { return Read(QStringLiteral("ImagesPath")); }
    QString AutoCustomer() const { return Read(QStringLiteral("AutoCustomer")); }
    QString ApplicationPath() const { return Read(QStringLiteral("Application Path")); }
    // Password of the embedded database file; "Quarb7" unless set.
    QString DatabasePassword() const;

private:
    clsRegEdit& m_registry;
};

// "True"/"False" in any case, or a number (non-zero is true); anything else is false.
bool settingToBoolean(const QString& text);
// The number in the text when it is one (surrounding blanks allowed), rounded half to even.
std::optional<int> settingToNumber(const QString& text);

// 1 for a PostgreSQL location, 0 for a database file. Throws Error for a
// location this platform cannot open.
int databaseTypeOf(const QString& location);

}  // namespace rvh
