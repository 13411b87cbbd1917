/*
 * Builds and caches the benchmark databases. openBenchDatabase finds the database named after the
 * size and seed and keeps it when its BenchStamp row matches the stamp of the wanted figures;
 * otherwise it drops or deletes it and calls generate. generate brings the schema up to date, then
 * fills categories, items, monthly seasons, seasonal prices, back-to-back reservations and
 * receipts in one transaction through BulkInsert, which batches rows into multi-row INSERTs. One
 * QRandomGenerator seeded by the caller drives every random choice in a fixed order, so equal
 * figures and seed give equal rows.
 */
#include "BenchData.h"

#include "DataAccess.h"
#include "DatabaseUpdater.h"

#include <QDir>
#include <QFile>
#include <QRandomGenerator>
#include <QStringList>
#include <cmath>
#include <functional>

namespace bench {

namespace {

// Categories are named CAT0 to CAT9, and items and seasonal prices pick one by index modulo this
// count.
constexpr int kCategories = 10;
// Rows per INSERT statement, so a batch of 200 rows of 7 columns binds 1,400 values.
constexpr int kRowsPerInsert = 200;

// Many rows per INSERT, one prepared statement per batch size.
class BulkInsert {
public:
    // m_head is the INSERT with its column list, and columns must equal the number of values in
    // each row passed to add, since flush writes that many placeholders per row.
    BulkInsert(rvh::Connection& connection, QString head, int columns)
        : m_connection(connection), m_head(std::move(head)), m_columns(columns)
    {
    }
    ~BulkInsert() = default;

    // Appends the row's values to one flat list and sends the batch once it holds kRowsPerInsert
    // rows.
    void add(const QVariantList& row)
    {
        m_values << row;
        if (++m_rows == kRowsPerInsert)
            flush();
    }

    // Nothing is sent on destruction, so callers flush after their last add or the rows of a final
    // partial batch are never inserted.
    void flush()
    {
        // An empty batch would give VALUES with no tuples, so it is skipped.
        if (m_rows == 0)
            return;
        QStringList marks;
        for (int i = 0; i < m_columns; ++i)
            marks << QStringLiteral("?");
        const QString tuple = QStringLiteral("(") + marks.join(QStringLiteral(", ")) + QStringLiteral(")");
        QStringList tuples;
        for (int i = 0; i < m_rows; ++i)
            tuples << tuple;
        // For 2 columns and 3 rows the text becomes head VALUES (?, ?), (?, ?), (?, ?), bound to
        // the six values in the order they were added.
        m_connection.ExecuteSql(m_head + QStringLiteral(" VALUES ") + tuples.join(QStringLiteral(", ")), m_values);
        m_values.clear();
        m_rows = 0;
    }

private:
    rvh::Connection& m_connection;
    QString m_head;
    int m_columns;
    QVariantList m_values;
    int m_rows = 0;
};

// Size S with seed 17 gives S:300:30000:2:5:15:3000:17, and M appends :110d. Any changed figure
// changes the stamp, which makes openBenchDatabase regenerate.
QString stamp(const DataSize& size, quint32 seed)
{
    const QString days = size.days > 0 ? QStringLiteral(":%1d").arg(size.days) : QString();
    return QStringLiteral("%1:%2:%3:%4:%5:%6:%7:%8")
               .arg(size.name)
               .arg(size.items)
               .arg(size.reservations)
               .arg(size.years)
               .arg(size.cancelledPercent)
               .arg(size.futurePercent)
               .arg(size.receipts)
               .arg(seed) +
           days;
}

}  // namespace

// Braced in declaration order: name, items, reservations, years, cancelledPercent, futurePercent,
// receipts, then days. S and L leave days at 0, so their span comes from years.
DataSize sizeS()
{
    return {QStringLiteral("S"), 300, 30000, 2, 5, 15, 3000};
}

DataSize sizeM()
{
    return {QStringLiteral("M"), 3000, 100000, 0, 5, 15, 10000, 110};
}

DataSize sizeL()
{
    return {QStringLiteral("L"), 3000, 1000000, 3, 5, 15, 100000};
}

DataSize sizeFromEnvironment()
{
    // Matched case-insensitively, and any other value or none gives S.
    const QString name = qEnvironmentVariable("RVH_BENCH_SIZE").toUpper();
    if (name == QLatin1String("L"))
        return sizeL();
    if (name == QLatin1String("M"))
        return sizeM();
    return sizeS();
}

QDate benchToday()
{
    // Fixed, so reservation statuses and the span don't depend on the day the benchmark runs.
    return QDate(2026, 6, 1);
}

bool Engines::usePostgres()
{
    // Any non-empty value selects PostgreSQL, and the value serves as the server connection string
    // to which benchLocation appends a dbname.
    return !qEnvironmentVariable("RVH_TEST_PG").isEmpty();
}

QString Engines::engineName()
{
    return usePostgres() ? QStringLiteral("PostgreSQL") : QStringLiteral("SQLite");
}

QString itemCode(int index)
{
    // Zero-padded to five digits, so index 42 gives CAR00042.
    return QStringLiteral("CAR%1").arg(index, 5, 10, QLatin1Char('0'));
}

QString benchLocation(const DataSize& size, quint32 seed)
{
    // A lowercased name such as rvh_bench_s_17. On PostgreSQL it is appended as dbname, and on
    // SQLite it becomes a .db file in RVH_BENCH_DIR.
    const QString name = QStringLiteral("rvh_bench_%1_%2").arg(size.name.toLower()).arg(seed);
    if (Engines::usePostgres())
        return qEnvironmentVariable("RVH_TEST_PG") + QStringLiteral(" dbname=") + name;
    const QString dir = qEnvironmentVariable("RVH_BENCH_DIR", QStringLiteral("/tmp"));
    return QDir(dir).filePath(name + QStringLiteral(".db"));
}

std::unique_ptr<rvh::Connection> openBenchDatabase(const DataSize& size, quint32 seed)
{
    const QString location = benchLocation(size, seed);
    const QString wanted = stamp(size, seed);
    if (Engines::usePostgres()) {
        const QString name = QStringLiteral("rvh_bench_%1_%2").arg(size.name.toLower()).arg(seed);
        // The admin session on the bare server string looks up, drops and creates the bench
        // database, which cannot be dropped from a session connected to it.
        rvh::Connection admin(qEnvironmentVariable("RVH_TEST_PG"));
        admin.open();
        rvh::Recordset rs =
            admin.OpenRecordset(QStringLiteral("SELECT COUNT(*) FROM pg_database WHERE datname = ?"), {name});
        const bool exists = rs.field(0).toLong() > 0;
        rs.close();
        if (exists) {
            auto connection = std::make_unique<rvh::Connection>(location);
            connection->open();
            if (connection->tableExists(QStringLiteral("BenchStamp"))) {
                rvh::Recordset s = connection->OpenRecordset(QStringLiteral("SELECT Stamp FROM BenchStamp"));
                if (!s.eof() && s.field(0).toString() == wanted) {
                    s.close();
                    rvh::updateDatabase(*connection);  // indexes and tables added since it was made
                    return connection;
                }
            }
            // This session is closed before the drop, and WITH (FORCE) ends any other sessions
            // still on it.
            connection.reset();
            admin.executeNative(QStringLiteral("DROP DATABASE %1 WITH (FORCE)").arg(name));
        }
        // Reached when the database was missing or just dropped, so generate gets an empty one.
        admin.executeNative(QStringLiteral("CREATE DATABASE %1").arg(name));
    } else if (QFile::exists(location)) {
        {
            // Scoped so that this connection is destroyed, closing the file, before the file is
            // removed below.
            rvh::Connection connection(location);
            connection.open();
            if (connection.tableExists(QStringLiteral("BenchStamp"))) {
                rvh::Recordset s = connection.OpenRecordset(QStringLiteral("SELECT Stamp FROM BenchStamp"));
                if (!s.eof() && s.field(0).toString() == wanted) {
                    s.close();
                    connection.close();
                    // A heap connection is returned for the caller to own; the stack one was
                    // closed first, so only one handle is open.
                    auto reopened = std::make_unique<rvh::Connection>(location);
                    reopened->open();
                    rvh::updateDatabase(*reopened);
                    return reopened;
                }
            }
        }
        // The -wal and -shm companions are removed too, so a leftover write-ahead log is not
        // applied to the new file.
        QFile::remove(location);
        QFile::remove(location + QStringLiteral("-wal"));
        QFile::remove(location + QStringLiteral("-shm"));
    }
    auto connection = std::make_unique<rvh::Connection>(location);
    connection->open();
    generate(*connection, size, seed);
    return connection;
}

void generate(rvh::Connection& connection, const DataSize& size, quint32 seed)
{
    // The schema is created before any row, and the caller passes an empty database.
    rvh::updateDatabase(connection);
    QRandomGenerator random(seed);
    const QDate today = benchToday();
    // Days covered by reservations: size.days when set, else years × 365. S gives 730.
    const int span = size.days > 0 ? size.days : size.years * 365;
    // Starts far enough back that futurePercent of the span lies after today. For S that is 730 ×
    // 85 / 100 = 620 days before today.
    const QDate first = today.addDays(-span * (100 - size.futurePercent) / 100);
    // Hires per item by integer division (S: 30000 / 300 = 100). step is the average days per
    // hire, here 730 / 100 = 7.3.
    const int perItem = size.reservations / size.items;
    const double step = double(span) / perItem;

    rvh::runInTransaction(connection, [&] {
        {
            BulkInsert categories(connection, QStringLiteral("INSERT INTO Categories (CategoryName, BuyingPrice1)"), 2);
            for (int c = 0; c < kCategories; ++c)
                categories.add({QStringLiteral("CAT%1").arg(c), 40 + 10 * c});
            categories.flush();
        }
        {
            BulkInsert items(connection,
                             QStringLiteral("INSERT INTO Item (Code, Description, Registration, Manufacturer, "
                                            "Category, SubhireItem, ShowOnGrid, Disposed, AllowTax)"),
                             9);
            for (int i = 0; i < size.items; ++i)
                items.add({itemCode(i), QStringLiteral("Vehicle %1").arg(i), QStringLiteral("REG%1").arg(i),
                           QStringLiteral("Maker %1").arg(i % 17), QStringLiteral("CAT%1").arg(i % kCategories), false,
                           true, false, true});
            items.flush();
        }
        // Monthly seasons over the whole span; every item placed in each.
        int seasons = 0;
        {
            BulkInsert rows(connection, QStringLiteral("INSERT INTO Seasons (Code, Description, DateStart, DateEnd)"),
                            4);
            // One season per calendar month, from the month of first to a year after today, coded
            // 1, 2, … in order. seasons counts them for the price loop.
            for (QDate month(first.year(), first.month(), 1); month <= today.addYears(1); month = month.addMonths(1)) {
                ++seasons;
                rows.add({seasons, QStringLiteral("Season %1").arg(seasons), month, month.addMonths(1).addDays(-1)});
            }
            rows.flush();
        }
        {
            BulkInsert prices(connection, QStringLiteral("INSERT INTO SeasonalPrices (Item, Season, Category)"), 3);
            // Only the first 300 items get seasonal prices: one row per season, the category
            // rotating with item and season.
            for (int i = 0; i < std::min(size.items, 300); ++i)
                for (int s = 1; s <= seasons; ++s)
                    prices.add({itemCode(i), s, QStringLiteral("CAT%1").arg((i + s) % kCategories)});
            prices.flush();
        }
        // Each item hired back to back: the next hire starts after the last one ends.
        {
            BulkInsert bookings(connection,
                                QStringLiteral("INSERT INTO Bookings (BookingNumber, ItemCode, ArrivalDate, "
                                               "ArrivalTime, DepartureDate, DepartureTime, Status)"),
                                7);
            qint64 number = 0;
            // Hire lengths range around step. For S, low = int(3.65) = 3 and high = max(4,
            // lround(10.95)) = 11. The max calls keep at least one day and at least two values
            // when step is small.
            const int low = std::max(1, int(step * 0.5));
            const int high = std::max(low + 1, int(std::lround(step * 1.5)));
            for (int i = 0; i < size.items; ++i) {
                const QString code = itemCode(i);
                // Each item's first hire starts a random 0 to high − 1 days after first, so items
                // don't all start together.
                QDate from = first.addDays(random.bounded(high));
                for (int h = 0; h < perItem; ++h) {
                    const int days = random.bounded(low, high + 1);
                    // The hire ends one or two days before from + days, clamped to from, and the
                    // next hire starts at from + days, so an item's hires never overlap.
                    const QDate to = from.addDays(std::max(0, days - 1 - random.bounded(2)));
                    const int roll = random.bounded(100);
                    // The roll gives C for the cancelledPercent share; otherwise P for hires
                    // starting after today and T for the rest.
                    const QString status = roll < size.cancelledPercent ? QStringLiteral("C")
                                           : from > today               ? QStringLiteral("P")
                                                                        : QStringLiteral("T");
                    // Booking numbers run 1, 2, … across all items. Arrivals are at 08:00 to 11:00
                    // and departures at 13:00 to 17:00.
                    bookings.add({++number, code, from, QTime(8 + random.bounded(4), 0), to,
                                  QTime(13 + random.bounded(5), 0), status});
                    from = from.addDays(days);
                }
            }
            bookings.flush();
        }
        {
            BulkInsert receipts(connection,
                                QStringLiteral("INSERT INTO TransactionHeader (ShiftNumber, Price1, BookingNum, "
                                               "PaymentType, TransactionType, DocumentNum, Status)"),
                                7);
            // Receipt r refers to booking number r, and its document number is REC plus six
            // digits, e.g. REC000042.
            for (int r = 1; r <= size.receipts; ++r)
                receipts.add({QStringLiteral("1"), 100, qint64(r), 0, 0,
                              QStringLiteral("REC%1").arg(r, 6, 10, QLatin1Char('0')), true});
            receipts.flush();
        }
        // The stamp is the last statement of the transaction, so a database carries it only after
        // all its rows were inserted.
        connection.executeNative(QStringLiteral("CREATE TABLE BenchStamp (Stamp VARCHAR(200))"));
        connection.ExecuteSql(QStringLiteral("INSERT INTO BenchStamp (Stamp) VALUES (?)"), {stamp(size, seed)});
    });
    // The server gathers statistics and marks pages visible on its own in time; a
    // freshly loaded database gets that at once.
    if (connection.engine() == rvh::Engine::PostgreSQL)
        connection.executeNative(QStringLiteral("VACUUM ANALYZE"));
}

}  // namespace bench
