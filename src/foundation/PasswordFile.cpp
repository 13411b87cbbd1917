/*
 * Moves a PostgreSQL password out of a connection location and into the libpq password file.
 * storeConnectionPassword takes the password from the parsed location, or failing that from a
 * password= option, and builds the host:port:database:user key with the defaults libpq applies.
 * writeEntry then replaces the line with that key or appends one, rewriting the file through
 * QSaveFile with owner-only permissions. locationWithoutPassword returns the location with the
 * password removed. The file and the connection string escape differently, so each has its own
 * helper.
 */
#include "PasswordFile.h"

#include "Connection.h"
#include "Errors.h"

#include <pwd.h>
#include <unistd.h>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QStringList>
#include <QUrl>
#include <QUrlQuery>
#include <algorithm>
#include <optional>

namespace rvh {

namespace {

const QString kPasswordOption = QStringLiteral("password=");

// Backslashes are doubled first so that the backslashes added before colons are not doubled again:
// "a:b\c" becomes "a\:b\\c".
QString escapeField(QString field)
{
    field.replace(QLatin1Char('\\'), QLatin1String("\\\\"));
    field.replace(QLatin1Char(':'), QLatin1String("\\:"));
    return field;
}

// The first four fields of a password-file line as written, or nothing for a
// comment or a line with fewer fields.
std::optional<QString> entryKey(const QString& line)
{
    if (line.startsWith(QLatin1Char('#')))
        return std::nullopt;
    // Counts only unescaped colons, because a backslash skips the character after it. For
    // "h:5432:db:u:pw" the fourth colon is at index 11, so the key is "h:5432:db:u".
    int fields = 0;
    for (qsizetype i = 0; i < line.size(); ++i) {
        if (line[i] == QLatin1Char('\\'))
            ++i;
        else if (line[i] == QLatin1Char(':') && ++fields == 4)
            return line.left(i);
    }
    return std::nullopt;
}

QString osUserName()
{
    // Gives the effective user's account name, the user libpq assumes when none is given; USER is
    // used only when the account lookup fails.
    if (const passwd* pw = getpwuid(geteuid()))
        return QString::fromLocal8Bit(pw->pw_name);
    return qEnvironmentVariable("USER");
}

// A value of a "key=value" connection string, quoted when it must be.
QString connectionValue(const QString& value)
{
    // Empty values and values holding a blank, tab, quote or backslash get quoted: "my db" becomes
    // "'my db'", "it's" becomes "'it\'s'", and an empty value becomes "''".
    static const QString special = QStringLiteral(" \t'\\");
    const bool plain =
        !value.isEmpty() && std::none_of(value.begin(), value.end(), [](QChar c) { return special.contains(c); });
    if (plain)
        return value;
    QString quoted = value;
    quoted.replace(QLatin1Char('\\'), QLatin1String("\\\\"));
    quoted.replace(QLatin1Char('\''), QLatin1String("\\'"));
    return QLatin1Char('\'') + quoted + QLatin1Char('\'');
}

QString locationWithoutPassword(const QString& location, const DatabaseLocation& parsed)
{
    const QString text = location.trimmed();
    // A URL keeps its form and loses only the user-info password and every password query item.
    if (text.startsWith(QLatin1String("postgresql://")) || text.startsWith(QLatin1String("postgres://"))) {
        QUrl url(text);
        url.setPassword(QString());
        QUrlQuery query(url);
        query.removeAllQueryItems(QStringLiteral("password"));
        url.setQuery(query);
        return url.toString();
    }
    // Any other form is rebuilt from the parsed parts as key=value pairs. The port is always
    // written; the other parts are written only when set.
    QStringList pairs;
    if (!parsed.host.isEmpty())
        pairs << QStringLiteral("host=") + connectionValue(parsed.host);
    pairs << QStringLiteral("port=%1").arg(parsed.port);
    if (!parsed.database.isEmpty())
        pairs << QStringLiteral("dbname=") + connectionValue(parsed.database);
    if (!parsed.user.isEmpty())
        pairs << QStringLiteral("user=") + connectionValue(parsed.user);
    for (const QString& option : parsed.options.split(QLatin1Char(';'), Qt::SkipEmptyParts)) {
        if (option.startsWith(kPasswordOption))
            continue;
        const qsizetype eq = option.indexOf(QLatin1Char('='));
        pairs << option.left(eq + 1) + connectionValue(option.mid(eq + 1));
    }
    return pairs.join(QLatin1Char(' '));
}

void writeEntry(const QString& passwordFile, const QString& key, const QString& line)
{
    QStringList lines;
    QFile existing(passwordFile);
    if (existing.exists()) {
        if (!existing.open(QIODevice::ReadOnly))
            throw Error(QStringLiteral("The password file %1 could not be read.").arg(passwordFile));
        // A trailing newline leaves an empty last element, which is dropped so that each rewrite
        // does not add a blank line.
        lines = QString::fromUtf8(existing.readAll()).split(QLatin1Char('\n'));
        if (lines.last().isEmpty())
            lines.removeLast();
    }
    // Keys are compared as written, escapes included. Comments and lines with fewer than four
    // fields never match.
    const auto same = std::find_if(lines.begin(), lines.end(), [&](const QString& l) { return entryKey(l) == key; });
    if (same != lines.end())
        *same = line;
    else
        lines << line;

    const QString failed = QStringLiteral("The password file %1 could not be written.").arg(passwordFile);
    QDir().mkpath(QFileInfo(passwordFile).absolutePath());
    QSaveFile file(passwordFile);
    // Private before the secret goes in; libpq also ignores a file others can read.
    if (!file.open(QIODevice::WriteOnly) || !file.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner))
        throw Error(failed);
    file.write((lines.join(QLatin1Char('\n')) + QLatin1Char('\n')).toUtf8());
    if (!file.commit())
        throw Error(failed);
}

}  // namespace

QString passwordFilePath()
{
    const QString fromEnvironment = qEnvironmentVariable("PGPASSFILE");
    if (!fromEnvironment.isEmpty())
        return fromEnvironment;
    return QDir::home().filePath(QStringLiteral(".pgpass"));
}

QString storeConnectionPassword(const QString& location, const QString& passwordFile)
{
    const DatabaseLocation parsed = DatabaseLocation::parse(location);
    if (parsed.engine != Engine::PostgreSQL)
        return location;
    QString password = parsed.password;
    // The parsed password wins. A password= option counts only when that is empty, and of several
    // such options the first counts.
    for (const QString& option : parsed.options.split(QLatin1Char(';'), Qt::SkipEmptyParts)) {
        if (password.isEmpty() && option.startsWith(kPasswordOption))
            password = option.mid(kPasswordOption.size());
    }
    if (password.isEmpty())
        return location;
    // A line break would split the entry over two lines of the file.
    if (password.contains(QLatin1Char('\n')) || password.contains(QLatin1Char('\r')))
        throw Refusal(QStringLiteral("A database password cannot hold a line break."));

    // The defaults libpq applies, so that the line matches the connection it makes.
    const QString user = parsed.user.isEmpty() ? osUserName() : parsed.user;
    const QString host = parsed.host.isEmpty() ? QStringLiteral("localhost") : parsed.host;
    // libpq's default database is the user name, so this comes after the user default. With no
    // host, database or user, OS account "u" and port 5432, the key is "localhost:5432:u:u".
    const QString database = parsed.database.isEmpty() ? user : parsed.database;
    const QString key =
        QStringList{escapeField(host), QString::number(parsed.port), escapeField(database), escapeField(user)}.join(
            QLatin1Char(':'));
    writeEntry(passwordFile, key, key + QLatin1Char(':') + escapeField(password));
    return locationWithoutPassword(location, parsed);
}

}  // namespace rvh
