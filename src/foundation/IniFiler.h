#pragma once

#include "SettingsFolder.h"

#include <QList>
#include <QString>
#include <utility>

namespace rvh {

// The workstation INI file: read once into ordered sections of ordered
// key/value pairs; every change rewrites the whole file.
class clsINIFiler {
public:
    explicit clsINIFiler(QString fileName);

    // INIFilePath when set, else the product's data folder plus
    // "Ravlon Vehicle Hire.ini" (the folder is created, and an old copy in the
    // program folder is copied there when the file does not exist yet).
    static QString FilePath(const WorkstationSettings& settings, const BaseFolders& folders);

    const QString& fileName() const { return m_fileName; }

    // Empty when the section or key is missing. Names are case-sensitive.
    QString ReadValue(const QString& section, const QString& key) const;
    // Adds a missing section or key at the end and rewrites the file.
    // Throws Error when the file cannot be written or the text cannot be kept.
    void WriteValue(const QString& section, const QString& key, const QString& value);

private:
    struct Section {
        QString name;
        QList<std::pair<QString, QString>> pairs;
    };

    void read();
    void write() const;

    QString m_fileName;
    QList<Section> m_sections;
};

}  // namespace rvh
