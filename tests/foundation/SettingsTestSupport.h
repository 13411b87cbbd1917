#pragma once

#include "SettingsFolder.h"

#include <gtest/gtest.h>
#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

namespace rvh {

// A workstation in a temporary folder: its base folders, its settings store,
// and PGPASSFILE pointing at a password file of its own.
class TempWorkstation : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_dir.isValid());
        m_savedPassFile = qgetenv("PGPASSFILE");
        m_hadPassFile = qEnvironmentVariableIsSet("PGPASSFILE");
        qputenv("PGPASSFILE", passwordFile().toUtf8());
    }
    void TearDown() override
    {
        if (m_hadPassFile)
            qputenv("PGPASSFILE", m_savedPassFile);
        else
            qunsetenv("PGPASSFILE");
    }

    QString path(const QString& relative) const { return m_dir.filePath(relative); }
    QString passwordFile() const { return path(QStringLiteral("home/.pgpass")); }
    BaseFolders folders() const
    {
        return {path(QStringLiteral("data")), path(QStringLiteral("program")), path(QStringLiteral("config"))};
    }

    static void writeFile(const QString& name, const QByteArray& content)
    {
        QDir().mkpath(QFileInfo(name).absolutePath());
        QFile file(name);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(content);
    }
    static QByteArray readFile(const QString& name)
    {
        QFile file(name);
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }

    QTemporaryDir m_dir;
    clsRegEdit registry{path(QStringLiteral("config"))};
    WorkstationSettings settings{registry};

private:
    QByteArray m_savedPassFile;
    bool m_hadPassFile = false;
};

}  // namespace rvh
