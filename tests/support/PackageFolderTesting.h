#pragma once

#include <QDir>
#include <QFile>
#include <QStringList>
#include <QTemporaryDir>

namespace rvh {

// A package's company folder made for one test, and the documents the connector filed there.
class PackageFolder : public QTemporaryDir {
public:
    QStringList documents() const
    {
        return QDir(QDir(path()).filePath(QStringLiteral("Documents"))).entryList(QDir::Files);
    }
    QString document(const QString& name) const
    {
        QFile f(QDir(path()).filePath(QStringLiteral("Documents/") + name));
        return f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()) : QString();
    }
};

}  // namespace rvh
