#pragma once

#include <QString>

namespace rvh {

// The registry roots the program reads. Each root is one settings file.
enum class RegistryRoot { CurrentUser };

// The workstation's registry: a key path ("Software\Ravlon Vehicle Hire") is a
// group of string values in an INI-format settings file of the user.
class clsRegEdit {
public:
    // configFolder holds the settings files; empty means the user's config folder.
    explicit clsRegEdit(QString configFolder = QString());

    // The value as text; "0" when the value or its key does not exist.
    QString ReadRegistry(RegistryRoot root, const QString& keyPath, const QString& valueName) const;
    // Creates the key when missing. Throws Error when the settings file cannot be written.
    void WriteRegistry(RegistryRoot root, const QString& keyPath, const QString& valueName, const QString& value);

    bool ValueExists(RegistryRoot root, const QString& keyPath, const QString& valueName) const;
    // True when the key holds at least one value.
    bool KeyHasValues(RegistryRoot root, const QString& keyPath) const;

    QString fileName(RegistryRoot root) const;
    static QString defaultConfigFolder();

private:
    QString m_folder;
};

}  // namespace rvh
