#pragma once

// Saving the company's settings from the company window.

#include <QString>

namespace rvh {

class Context;
class clsParameters;

// What saving the company settings asks of the user.
inline const QString kCompanySettingsToDo = QStringLiteral("change the company settings");

// Saves the settings (Refusal without the "Users Setup" right or for a value Validate
// refuses), then brings this workstation's copies up to date: the parameters, the
// distance unit of the captions, the tax types that follow TaxAllow, the grace period.
void SaveCompanySettings(Context& context, clsParameters& edited);

}  // namespace rvh
