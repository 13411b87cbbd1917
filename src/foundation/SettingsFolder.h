#pragma once

#include "WorkstationSettings.h"

#include <QString>

namespace rvh {

inline const QString kProductFolder = QStringLiteral("Ravlon Vehicle Hire");
inline const QString kOldProductFolder = QStringLiteral("Ravlon Reservations");

// The base folders the workstation's files live under; tests point them at
// temporary folders.
struct BaseFolders {
    QString applicationData;  // holds the product's data folder
    QString programFolder;    // where older versions kept their files
    QString configFolder;     // holds the settings store

    static BaseFolders standard();
};

// The per-user settings folder: SettingsPath when set, else the product's data
// folder plus "Settings". A missing folder is copied from an older one (the old
// product name's, then the program folder's) or created. The result is written
// back to SettingsPath. Throws Error when the folder cannot be made.
QString SettingsFolder(WorkstationSettings& settings, const BaseFolders& folders);

// Carries the data folder and the settings of the product's old name over to
// this name where this name has none yet; returns the settings folder.
QString MigrateFromOldName(WorkstationSettings& settings, const BaseFolders& folders);

}  // namespace rvh
