/*
 * Creates a new database or brings an existing one up to the program's version. syncSchema adds
 * missing tables, columns and indexes from the schema definition and sets up the longest-hire
 * triggers. Then the versioned update steps whose versions lie after the stored version and no
 * later than the target run in list order. Everything after the PostgreSQL extension check runs in
 * one transaction, which ends by writing the target version to Parameter. Versions are compared as
 * decimal numbers made by versionNumber.
 */
#include "DatabaseUpdater.h"

#include "Codes.h"
#include "DataAccess.h"
#include "Passwords.h"
#include "Schema.h"
#include "UserMaintenance.h"
#include "Users.h"

#include <QSet>

namespace rvh {

QString updaterVersion()
{
    return QStringLiteral(RVH_VERSION);
}

Money versionNumber(const QString& version)
{
    const QString text = version.trimmed();
    const qsizetype dot = text.indexOf(QLatin1Char('.'));
    QString number = text;
    if (dot >= 0)
        number = text.left(dot + 1) + text.mid(dot + 1).remove(QLatin1Char('.'));
    return Money::parse(number).value_or(Money());
}

namespace {

QString columnTypeSql(const ColumnDef& c, Engine engine);

QString quoteName(const QString& name, Engine engine)
{
    // PostgreSQL folds unquoted names to lower case; creating them lower-case
    // lets business SQL name them in any case.
    return QLatin1Char('"') + (engine == Engine::PostgreSQL ? name.toLower() : name) + QLatin1Char('"');
}

// Booleans are always NOT NULL, with a default of true only when the definition's default word is
// TRUE in any case; SQLite stores them as 1 and 0.
QString defaultSql(const ColumnDef& c, Engine engine)
{
    if (c.type == ColumnType::Boolean) {
        const bool on = c.defaultValue &&
                        QString::fromLatin1(c.defaultValue).compare(QLatin1String("TRUE"), Qt::CaseInsensitive) == 0;
        if (engine == Engine::SQLite)
            return on ? QStringLiteral(" NOT NULL DEFAULT 1") : QStringLiteral(" NOT NULL DEFAULT 0");
        return on ? QStringLiteral(" NOT NULL DEFAULT TRUE") : QStringLiteral(" NOT NULL DEFAULT FALSE");
    }
    QString sql;
    if (c.required)
        sql += QStringLiteral(" NOT NULL");
    if (c.defaultValue)
        sql += QStringLiteral(" DEFAULT ") + QString::fromLatin1(c.defaultValue);
    return sql;
}

QString columnSql(const ColumnDef& c, Engine engine)
{
    QString sql = quoteName(QString::fromLatin1(c.name), engine) + QLatin1Char(' ') + columnTypeSql(c, engine);
    // Counter columns get neither NOT NULL nor a default; their type text already makes them the
    // identity key.
    if (c.type != ColumnType::Counter)
        sql += defaultSql(c, engine);
    return sql;
}

QString createTableSql(const TableDef& t, Engine engine)
{
    QStringList parts;
    for (const ColumnDef& c : t.columns)
        parts << columnSql(c, engine);
    // A table-level key is written only when the definition lists key columns.
    if (!t.primaryKey.empty()) {
        QStringList keys;
        for (const char* k : t.primaryKey)
            keys << quoteName(QString::fromLatin1(k), engine);
        parts << QStringLiteral("PRIMARY KEY (%1)").arg(keys.join(QStringLiteral(", ")));
    }
    return QStringLiteral("CREATE TABLE %1 (\n  %2\n)")
        .arg(quoteName(QString::fromLatin1(t.name), engine), parts.join(QStringLiteral(",\n  ")));
}

QString createIndexSql(const TableDef& t, const IndexDef& index, Engine engine)
{
    QStringList columns;
    for (const char* c : index.columns)
        columns << quoteName(QString::fromLatin1(c), engine);
    // IF NOT EXISTS lets syncSchema issue every index on every update without failing on those
    // already there.
    return QStringLiteral("CREATE %1INDEX IF NOT EXISTS %2 ON %3 (%4)")
        .arg(index.unique ? QStringLiteral("UNIQUE ") : QString(), quoteName(QString::fromLatin1(index.name), engine),
             quoteName(QString::fromLatin1(t.name), engine), columns.join(QStringLiteral(", ")));
}

// Table and column names from the database are compared in lower case, since PostgreSQL holds them
// lower-cased and SQLite keeps them as created.
QSet<QString> lowerSet(const QStringList& names)
{
    QSet<QString> set;
    for (const QString& n : names)
        set.insert(n.toLower());
    return set;
}

// HireSpan.LongestDays: filled from the reservations there are, then raised by the
// database itself on every insert or change of a reservation's dates, whoever writes
// them, so that it is never less than any hire's length.
void keepLongestHire(Connection& connection)
{
    // The HireSpan row is seeded only once; later values come from the triggers.
    Recordset rs = connection.OpenRecordset(QStringLiteral("SELECT COUNT(*) FROM HireSpan"));
    const bool hasRow = rs.field(0).toLong() > 0;
    rs.close();
    // Seeds the longest hire in days counting both ends, plus one: a hire from the 1st to the 3rd
    // counts 3 days; no bookings gives 1.
    if (!hasRow)
        connection.ExecuteSql(
            QStringLiteral("INSERT INTO HireSpan (LongestDays) "
                           "SELECT COALESCE(MAX(DateDiff('d', ArrivalDate, DepartureDate)), 0) + 1 FROM Bookings"));
    if (connection.engine() == Engine::SQLite) {
        // Dates are stored as text in SQLite, so the length is worked out through julianday on the
        // date part.
        const QString length = QStringLiteral(
            "CAST(julianday(date(NEW.DepartureDate)) - julianday(date(NEW.ArrivalDate)) AS INTEGER) + 1");
        // The WHERE makes each trigger only ever raise the value, never lower it when a hire is
        // shortened or removed.
        const QString raise =
            QStringLiteral("BEGIN UPDATE HireSpan SET LongestDays = %1 WHERE LongestDays < %1; END").arg(length);
        // IF NOT EXISTS keeps triggers from earlier updates and lets this run on every update.
        connection.executeNative(
            QStringLiteral("CREATE TRIGGER IF NOT EXISTS Bookings_LongestHireAdded AFTER INSERT ON Bookings ") + raise);
        connection.executeNative(QStringLiteral("CREATE TRIGGER IF NOT EXISTS Bookings_LongestHireChanged "
                                                "AFTER UPDATE OF ArrivalDate, DepartureDate ON Bookings ") +
                                 raise);
        return;
    }
    // In PostgreSQL the date columns subtract to a whole number of days. CREATE OR REPLACE
    // refreshes the function and trigger on each update.
    connection.executeNative(QStringLiteral(
        "CREATE OR REPLACE FUNCTION bookings_longest_hire() RETURNS trigger LANGUAGE plpgsql AS $$ BEGIN "
        "UPDATE hirespan SET longestdays = NEW.departuredate - NEW.arrivaldate + 1 "
        "WHERE longestdays < NEW.departuredate - NEW.arrivaldate + 1; RETURN NULL; END $$"));
    connection.executeNative(
        QStringLiteral("CREATE OR REPLACE TRIGGER bookings_longest_hire AFTER INSERT OR UPDATE OF arrivaldate, "
                       "departuredate ON bookings FOR EACH ROW EXECUTE FUNCTION bookings_longest_hire()"));
}

// Adds what the definition has and the database lacks.
void syncSchema(Connection& connection, UpdateResult& result)
{
    const Engine engine = connection.engine();
    const QSet<QString> existing = lowerSet(connection.tableNames());
    // Only adds: existing columns are never altered or dropped and extra tables or columns are
    // left alone.
    for (const TableDef& t : allTables()) {
        const QString name = QString::fromLatin1(t.name);
        if (!existing.contains(name.toLower())) {
            connection.executeNative(createTableSql(t, engine));
            result.changes << QStringLiteral("table %1").arg(name);
        } else {
            const QSet<QString> columns = lowerSet(connection.columnNames(name));
            for (const ColumnDef& c : t.columns) {
                if (columns.contains(QString::fromLatin1(c.name).toLower()))
                    continue;
                // A missing identity column cannot be added to a table that already exists, so the
                // update stops and the transaction is rolled back.
                if (c.type == ColumnType::Counter)
                    throw Error(QStringLiteral("The key column %1.%2 is missing and cannot be added.")
                                    .arg(name, QString::fromLatin1(c.name)));
                connection.executeNative(
                    QStringLiteral("ALTER TABLE %1 ADD COLUMN %2").arg(quoteName(name, engine), columnSql(c, engine)));
                result.changes << QStringLiteral("column %1.%2").arg(name, QString::fromLatin1(c.name));
            }
        }
        for (const IndexDef& index : t.indexes)
            connection.executeNative(createIndexSql(t, index, engine));  // IF NOT EXISTS
    }
    // Runs after the tables exist, since it reads HireSpan and Bookings.
    keepLongestHire(connection);
}

QString columnTypeSql(const ColumnDef& c, Engine engine)
{
    const bool pg = engine == Engine::PostgreSQL;
    switch (c.type) {
    // Text columns compare without regard to case on both engines: citext in PostgreSQL, NOCASE
    // collation in SQLite.
    case ColumnType::Text:
        return pg ? QStringLiteral("citext") : QStringLiteral("TEXT COLLATE NOCASE");
    case ColumnType::Memo:
        return pg ? QStringLiteral("text") : QStringLiteral("TEXT");
    case ColumnType::Integer:
    case ColumnType::Long:
    case ColumnType::Colour:
        return pg ? QStringLiteral("integer") : QStringLiteral("INTEGER");
    case ColumnType::Counter:
        return pg ? QStringLiteral("integer GENERATED BY DEFAULT AS IDENTITY PRIMARY KEY")
                  : QStringLiteral("INTEGER PRIMARY KEY AUTOINCREMENT");
    case ColumnType::Boolean:
        return pg ? QStringLiteral("boolean") : QStringLiteral("INTEGER");
    case ColumnType::Date:
        return pg ? QStringLiteral("date") : QStringLiteral("TEXT");
    case ColumnType::Time:
        return pg ? QStringLiteral("time(0)") : QStringLiteral("TEXT");
    case ColumnType::DateTime:
        return pg ? QStringLiteral("timestamp(0)") : QStringLiteral("TEXT");
    case ColumnType::Money:
        // Money keeps four decimals exactly in PostgreSQL; SQLite holds it as a floating-point
        // number.
        return pg ? QStringLiteral("numeric(19,4)") : QStringLiteral("REAL");
    case ColumnType::Double:
        return pg ? QStringLiteral("double precision") : QStringLiteral("REAL");
    }
    return QString();
}

}  // namespace

// Gives the create statement followed by one statement for each of the table's indexes, in
// definition order.
QStringList createTableStatements(const TableDef& table, Engine engine)
{
    QStringList statements{createTableSql(table, engine)};
    for (const IndexDef& index : table.indexes)
        statements << createIndexSql(table, index, engine);
    return statements;
}

bool isRavlonDatabase(Connection& connection)
{
    // A database counts as ours when it has a Parameter table with a Version column, in any case.
    return connection.tableExists(QStringLiteral("Parameter")) &&
           lowerSet(connection.columnNames(QStringLiteral("Parameter"))).contains(QStringLiteral("version"));
}

bool databaseNeedsUpdate(Connection& connection)
{
    // Without Parameter, an update is needed only for an empty database to be created; a database
    // of other tables gives false.
    if (!connection.tableExists(QStringLiteral("Parameter")))
        return connection.tableNames().isEmpty();
    Recordset rs = connection.OpenRecordset(QStringLiteral("SELECT Version FROM Parameter"));
    // No Parameter row gives an empty version, whose number any real target exceeds.
    const QString stored = rs.eof() ? QString() : rs.field(0).toString();
    return versionNumber(updaterVersion()) > versionNumber(stored);
}

UpdateStep cardDataStep()
{
    return {QStringLiteral("4.1.0.3"), [](Connection& connection) {
                const auto mask = [&](const QString& table, const QString& column) {
                    // All distinct numbers are read and the recordset closed before any update is
                    // made.
                    QStringList stored;
                    Recordset rs = connection.OpenRecordset(
                        QStringLiteral("SELECT DISTINCT %2 FROM %1 WHERE %2 <> ''").arg(table, column));
                    for (; !rs.eof(); rs.moveNext())
                        stored << rs.field(0).value().toString();
                    rs.close();
                    // Numbers that masking leaves unchanged are skipped; each changed one is
                    // rewritten in every row holding it with one bound update.
                    for (const QString& number : stored)
                        if (MaskCardNumber(number) != number)
                            connection.ExecuteSql(
                                QStringLiteral("UPDATE %1 SET %2 = ? WHERE %2 = ?").arg(table, column),
                                {MaskCardNumber(number), number});
                };
                mask(QStringLiteral("TransactionHeader"), QStringLiteral("CreditCardNumber"));
                mask(QStringLiteral("Bookings"), QStringLiteral("DCCCNumber"));
                connection.ExecuteSql(QStringLiteral("UPDATE Bookings SET CVVNum = '' WHERE CVVNum <> ''"));
            }};
}

UpdateStep codeCollationStep()
{
    return {QStringLiteral("4.1.0.4"), [](Connection& connection) {
                if (connection.engine() != Engine::SQLite)
                    return;
                // Indexes written while codes folded ASCII letters only are sorted by that
                // rule; the connection's NOCASE now folds every letter.
                try {
                    // Rebuilds every index that uses NOCASE so that its order follows the
                    // connection's folding; it fails when a unique index then finds two equal
                    // codes.
                    connection.executeNative(QStringLiteral("REINDEX NOCASE"));
                } catch (const DatabaseError& e) {
                    throw Error(QStringLiteral("Two codes differ only in the case of accented letters, which now "
                                               "makes them the same code (%1). Rename one of them and update the "
                                               "database again.")
                                    .arg(e.message().section(QLatin1Char('\n'), 0, 0)));
                }
            }};
}

UpdateStep administratorRightsStep()
{
    return {QStringLiteral("4.1.0.5"), [](Connection& connection) {
                // Only administrator-profile users holding exactly the old administrator mask are
                // moved to the new profile mask; custom rights are left as they were.
                connection.ExecuteSql(
                    QStringLiteral("UPDATE Users SET [Permission] = ? WHERE [Permission] = ? AND Profile = ?"),
                    {ToBin(kAdministratorProfileMask), ToBin(kAdministratorMask), int(kProfileAdministrator)});
            }};
}

UpdateStep vehicleDefaultDatesStep()
{
    return {QStringLiteral("4.1.0.6"), [](Connection& connection) {
                // Vehicles were entered with both reminders and the sale date set to the day
                // they were entered; a date a user chose is kept.
                struct Cleared {
                    QString code;
                    QStringList itemColumns;
                    bool saleDate = false;
                };
                std::vector<Cleared> cleared;
                Recordset rs = connection.OpenRecordset(
                    QStringLiteral("SELECT I.Code, I.DateCreated, I.Disposed, I.UDFReminder1, I.UDFReminder2, "
                                   "V.Code AS DetailsCode, V.DateSold FROM Item AS I "
                                   "LEFT JOIN ItemDetailsVehicle AS V ON V.Code = I.Code"));
                for (; !rs.eof(); rs.moveNext()) {
                    // Items with no creation date give nothing to compare with and are left as
                    // they are.
                    if (rs.field(QStringLiteral("DateCreated")).isNull())
                        continue;
                    const QDate entered = rs.field(QStringLiteral("DateCreated")).toDateTime().date();
                    const auto isEntered = [&](const QString& column) {
                        const Field date = rs.field(column);
                        return !date.isNull() && date.toDate() == entered;
                    };
                    Cleared item{rs.field(QStringLiteral("Code")).value().toString(), {}, false};
                    for (const QString& column : {QStringLiteral("UDFReminder1"), QStringLiteral("UDFReminder2")})
                        if (isEntered(column))
                            item.itemColumns << column;
                    // The sale date is cleared only for vehicles not disposed of that have a
                    // details row; the LEFT JOIN leaves DetailsCode null when there is none.
                    item.saleDate = !rs.field(QStringLiteral("Disposed")).toBool() &&
                                    !rs.field(QStringLiteral("DetailsCode")).isNull() &&
                                    isEntered(QStringLiteral("DateSold"));
                    if (!item.itemColumns.isEmpty() || item.saleDate)
                        cleared.push_back(std::move(item));
                }
                rs.close();
                // Writes happen after the read recordset is closed, one update per column and
                // item.
                for (const Cleared& item : cleared) {
                    for (const QString& column : item.itemColumns)
                        connection.ExecuteSql(QStringLiteral("UPDATE Item SET %1 = NULL WHERE Code = ?").arg(column),
                                              {item.code});
                    if (item.saleDate)
                        connection.ExecuteSql(
                            QStringLiteral("UPDATE ItemDetailsVehicle SET DateSold = NULL WHERE Code = ?"),
                            {item.code});
                }
            }};
}

const std::vector<UpdateStep>& updateSteps()
{
    // Built once. updateDatabase runs these in list order after filtering them by version, so a
    // step's place here must follow its version.
    static const std::vector<UpdateStep> steps{
        legacyCredentialsStep(CredentialKey::defaultPath()),
        cardDataStep(),
        codeCollationStep(),
        administratorRightsStep(),
        vehicleDefaultDatesStep(),
    };
    return steps;
}

UpdateResult updateDatabase(Connection& connection, const std::vector<UpdateStep>& steps, const QString& targetVersion)
{
    UpdateResult result;
    result.toVersion = targetVersion;
    const QStringList tables = connection.tableNames();
    const bool empty = tables.isEmpty();
    // An empty database is created; a non-empty one without the Parameter Version column is
    // refused before anything is changed.
    if (!empty && !isRavlonDatabase(connection))
        throw Error(QStringLiteral("The database %1 is not a Ravlon Vehicle Hire database; it was left unchanged.")
                        .arg(connection.parsedLocation().display()));
    result.created = empty;
    if (!empty) {
        Recordset rs = connection.OpenRecordset(QStringLiteral("SELECT Version FROM Parameter"));
        if (!rs.eof())
            result.fromVersion = rs.field(0).toString();
    }
    const Money from = versionNumber(result.fromVersion);
    // A database newer than the target is refused, before the extension or any schema change is
    // made.
    if (versionNumber(targetVersion) < from)
        throw Error(QStringLiteral("The database is of version %1, newer than this updater (%2).")
                        .arg(result.fromVersion, targetVersion));

    // Done before the transaction, since citext columns cannot be created without the extension.
    if (connection.engine() == Engine::PostgreSQL)
        connection.executeNative(QStringLiteral("CREATE EXTENSION IF NOT EXISTS citext"));

    runInTransaction(connection, [&] {
        syncSchema(connection, result);
        Recordset rs = connection.OpenRecordset(QStringLiteral("SELECT COUNT(*) FROM Parameter"));
        const bool hasRow = rs.field(0).toLong() > 0;
        rs.close();
        // A created database gets its Parameter row here, already at the target version.
        if (!hasRow)
            connection.ExecuteSql(QStringLiteral("INSERT INTO Parameter (Version) VALUES (?)"), {targetVersion});
        for (const UpdateStep& step : steps) {
            const Money v = versionNumber(step.version);
            if (!empty && v > from && !(v > versionNumber(targetVersion))) {
                step.apply(connection);
                result.changes << QStringLiteral("step %1").arg(step.version);
            }
        }
        // Written last, so a failing step rolls back with everything else and the stored version
        // stays as it was.
        connection.ExecuteSql(QStringLiteral("UPDATE Parameter SET Version = ?"), {targetVersion});
    });
    return result;
}

}  // namespace rvh
