/*
 * Declares the Qt dialog implementation of StartupWindows. It keeps references to a Context and to
 * WorkstationSettings, so both must outlive it, along with a callback that gives the settings
 * folder and an optional callback for item setup. setParent should be called before any window is
 * shown; until then the forms open with a null parent.
 */
#pragma once

#include "Startup.h"

#include <functional>

class QWidget;

namespace rvh {

class Interaction;

// Start-up's windows as real dialogs.
class AppStartupWindows : public StartupWindows {
public:
    AppStartupWindows(Context& context, WorkstationSettings& settings, std::function<QString()> settingsFolder);

    void setParent(QWidget* parent) { m_parent = parent; }
    // The window that keeps the fleet, once there is one.
    void setItemSetup(std::function<void()> open) { m_itemSetup = std::move(open); }

    void showDateCheck() override;
    int screenHeight() const override;
    std::optional<QString> selectDatabase() override;
    bool setupDatabaseSet(bool selectMode) override;
    void openItemSetup() override;
    void openTaxAdjustment() override;
    void openTaxTypeSetup() override;

private:
    Context& m_context;
    WorkstationSettings& m_settings;
    std::function<QString()> m_settingsFolder;
    std::function<void()> m_itemSetup;
    // Null until setParent is called, and passed to every form as its parent.
    QWidget* m_parent = nullptr;
};

}  // namespace rvh
