/*
 * Backs up and restores the database for both engines. For PostgreSQL the work goes to the pg_dump
 * and pg_restore client programs, with the server details passed through their environment. For
 * SQLite, a backup snapshots the open database into a temporary file with VACUUM INTO and gzips it
 * into a QSaveFile, which only appears on commit. A SQLite restore expands the gzip beside the
 * database file, checks that it opens as this program's database, then renames it over the old
 * file. Progress runs from 0 to 100; the SQLite paths report the compression or expansion phase in
 * proportion to the bytes processed.
 */
#include "Backup.h"

#include "DataAccess.h"
#include "DatabaseUpdater.h"

#include <unistd.h>
#include <zlib.h>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QProcessEnvironment>
#include <QSaveFile>
#include <QStandardPaths>
#include <QTemporaryFile>
#include <cstdio>

namespace rvh {

namespace {

void report(const ProgressReport& progress, int percent)
{
    // The progress callback may be an empty std::function. Calling an empty one would throw, so it
    // is checked first.
    if (progress)
        progress(percent);
}

// Copies `from` into the open `to`, compressing or expanding through zlib's gzip streams.
void gzipFile(const QString& from, QSaveFile& to, const ProgressReport& progress)
{
    QFile in(from);
    if (!in.open(QIODevice::ReadOnly))
        throw Error(QStringLiteral("The database copy could not be read: %1").arg(in.errorString()));
    // gzclose closes the descriptor it was given. Handing it a duplicate keeps QSaveFile's own
    // handle open for the later commit.
    const int fd = ::dup(to.handle());
    // "wb6" means write mode at zlib compression level 6.
    gzFile out = gzdopen(fd, "wb6");
    if (!out)
        throw Error(QStringLiteral("The backup file could not be written."));
    // Clamped to at least 1 so that an empty copy does not divide by zero below.
    const qint64 total = qMax<qint64>(in.size(), 1);
    qint64 done = 0;
    QByteArray buffer(1 << 16, Qt::Uninitialized);
    for (qint64 n; (n = in.read(buffer.data(), buffer.size())) > 0;) {
        if (gzwrite(out, buffer.constData(), unsigned(n)) != int(n)) {
            gzclose(out);
            throw Error(QStringLiteral("The backup file could not be written."));
        }
        done += n;
        // Maps the bytes read onto 10..95 percent. For example, 500 of 1000 bytes gives 10 +
        // 85*500/1000 = 52.
        report(progress, int(10 + 85 * done / total));
    }
    if (gzclose(out) != Z_OK)
        throw Error(QStringLiteral("The backup file could not be written."));
}

void gunzipFile(const QString& from, const QString& to, const ProgressReport& progress)
{
    gzFile in = gzopen(QFile::encodeName(from).constData(), "rb");
    if (!in)
        throw Error(QStringLiteral("The backup file could not be read."));
    QFile out(to);
    if (!out.open(QIODevice::WriteOnly | QIODevice::Truncate)) {
        gzclose(in);
        throw Error(QStringLiteral("The database could not be written: %1").arg(out.errorString()));
    }
    // The total is the compressed file size, measured against gzoffset, the compressed read
    // position. qMin keeps the figure within 10..70 percent even if the offset overshoots.
    const qint64 total = qMax<qint64>(QFileInfo(from).size(), 1);
    QByteArray buffer(1 << 16, Qt::Uninitialized);
    int n = 0;
    while ((n = gzread(in, buffer.data(), unsigned(buffer.size()))) > 0) {
        out.write(buffer.constData(), n);
        report(progress, int(10 + 60 * qMin<qint64>(gzoffset(in), total) / total));
    }
    // gzread returns a negative value on a read or decompression error, and 0 at the end of the
    // stream.
    const bool failed = n < 0;
    gzclose(in);
    out.close();
    // The results of individual writes are not checked. close() flushes the file, and error() then
    // reports any write failure. A damaged stream and a failed write both end in the same message.
    if (failed || out.error() != QFile::NoError)
        throw Error(QStringLiteral("The backup file is damaged and cannot be restored."));
}

bool isOwnDatabase(const QString& location)
{
    // Any Error while opening the file counts as "not ours", so a corrupt or foreign file is
    // refused instead of thrown through.
    try {
        Connection connection(location);
        connection.open();
        return isRavlonDatabase(connection);
    } catch (const Error&) {
        return false;
    }
}

// pg_dump and pg_restore take the server from the environment, never from
// their command line, where other users could read a password.
QProcessEnvironment serverEnvironment(const DatabaseLocation& location)
{
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("PGHOST"), location.host);
    env.insert(QStringLiteral("PGPORT"), QString::number(location.port));
    env.insert(QStringLiteral("PGDATABASE"), location.database);
    if (!location.user.isEmpty())
        env.insert(QStringLiteral("PGUSER"), location.user);
    if (!location.password.isEmpty())
        env.insert(QStringLiteral("PGPASSWORD"), location.password);
    return env;
}

void runServerTool(const QString& tool, const QStringList& arguments, const DatabaseLocation& location)
{
    // findExecutable searches PATH, so the client programs must be installed where the user's PATH
    // reaches them.
    const QString program = QStandardPaths::findExecutable(tool);
    if (program.isEmpty())
        throw Error(QStringLiteral("%1 is not installed on this computer. Install the PostgreSQL client programs "
                                   "to back up or restore a server database.")
                        .arg(tool));
    QProcess process;
    process.setProcessEnvironment(serverEnvironment(location));
    process.start(program, arguments);
    if (!process.waitForStarted())
        throw Error(QStringLiteral("%1 could not be started: %2").arg(tool, process.errorString()));
    // Waits with no time limit. A crash or a non-zero exit code becomes an Error that carries the
    // tool's trimmed standard error.
    process.waitForFinished(-1);
    if (process.exitStatus() != QProcess::NormalExit || process.exitCode() != 0)
        throw Error(QStringLiteral("%1 failed: %2")
                        .arg(tool, QString::fromLocal8Bit(process.readAllStandardError()).trimmed()));
}

}  // namespace

void BackupDatabase(Connection& connection, const QString& file, const ProgressReport& progress)
{
    report(progress, 0);
    const DatabaseLocation& location = connection.parsedLocation();
    if (location.engine == Engine::PostgreSQL) {
        // The dump goes to a ".partial" file first, so an existing backup at the target survives
        // until a complete dump is ready. A failed dump removes the partial file.
        const QString partial = file + QStringLiteral(".partial");
        QFile::remove(partial);
        try {
            runServerTool(
                QStringLiteral("pg_dump"),
                {QStringLiteral("--format=custom"), QStringLiteral("--no-owner"), QStringLiteral("--file"), partial},
                location);
        } catch (...) {
            QFile::remove(partial);
            throw;
        }
        // QFile::rename does not overwrite, so the old file is removed first. Between these two
        // calls, neither the old backup nor the new one is at the target name.
        QFile::remove(file);
        if (!QFile::rename(partial, file))
            throw Error(QStringLiteral("The backup file could not be written: %1").arg(file));
        report(progress, 100);
        return;
    }
    // A consistent copy while other workstations may go on writing.
    QTemporaryFile copy(QDir::temp().filePath(QStringLiteral("rvh-backup-XXXXXX.db")));
    if (!copy.open())
        throw Error(QStringLiteral("A temporary copy of the database could not be made."));
    const QString copyName = copy.fileName();
    // VACUUM INTO needs a target that does not exist. The temporary file is therefore closed and
    // deleted, and only its unique name is kept.
    copy.close();
    QFile::remove(copyName);
    // VACUUM INTO writes a consistent snapshot of the open database, even while others hold it,
    // which a plain file copy would not guarantee.
    connection.ExecuteSql(QStringLiteral("VACUUM INTO ?"), {copyName});
    report(progress, 10);
    // QSaveFile writes to a temporary file and only replaces the target on commit(). Any throw
    // before commit therefore leaves the old backup in place.
    QSaveFile out(file);
    try {
        if (!out.open(QIODevice::WriteOnly))
            throw Error(QStringLiteral("The backup file could not be written: %1").arg(out.errorString()));
        gzipFile(copyName, out, progress);
        if (!out.commit())
            throw Error(QStringLiteral("The backup file could not be written: %1").arg(out.errorString()));
    } catch (...) {
        // The snapshot is deleted on both the failure path and the success path.
        QFile::remove(copyName);
        throw;
    }
    QFile::remove(copyName);
    report(progress, 100);
}

void RestoreDatabase(const QString& location, const QString& file, const ProgressReport& progress)
{
    if (!QFileInfo::exists(file))
        throw Error(QStringLiteral("The backup file %1 does not exist.").arg(file));
    report(progress, 0);
    const DatabaseLocation parsed = DatabaseLocation::parse(location);
    if (parsed.engine == Engine::PostgreSQL) {
        // --clean with --if-exists drops existing objects before recreating them.
        // --single-transaction means a failed restore leaves the server database unchanged. No
        // file check is done here; pg_restore itself refuses a file it cannot read.
        runServerTool(QStringLiteral("pg_restore"),
                      {QStringLiteral("--clean"), QStringLiteral("--if-exists"), QStringLiteral("--no-owner"),
                       QStringLiteral("--single-transaction"), QStringLiteral("--dbname"), parsed.database, file},
                      parsed);
        report(progress, 100);
        return;
    }
    // Expand beside the database, check it, then put it in place in one rename.
    const QString target = QFileInfo(parsed.path).absoluteFilePath();
    const QString expanded = target + QStringLiteral(".restoring");
    try {
        gunzipFile(file, expanded, progress);
        // The check runs before anything at the target is touched, so a wrong or damaged backup
        // only costs the temporary ".restoring" file.
        if (!isOwnDatabase(expanded))
            throw Error(QStringLiteral("The backup is not a Ravlon Vehicle Hire database; nothing was restored."));
    } catch (...) {
        QFile::remove(expanded);
        throw;
    }
    report(progress, 80);
    // Stale WAL and shared-memory files belong to the old database. If they were left, SQLite
    // could apply the old journal to the restored file.
    QFile::remove(target + QStringLiteral("-wal"));
    QFile::remove(target + QStringLiteral("-shm"));
    // std::rename replaces an existing target on POSIX, which QFile::rename would refuse to do.
    // The restored file therefore takes the database's place in one step.
    if (std::rename(QFile::encodeName(expanded).constData(), QFile::encodeName(target).constData()) != 0) {
        QFile::remove(expanded);
        throw Error(QStringLiteral("The database could not be replaced by the backup."));
    }
    report(progress, 100);
}

}  // namespace rvh
