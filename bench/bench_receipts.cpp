// Receipt numbering under contention: several workstation processes record receipts on one
// PostgreSQL database at once; then the same number of clients only update one counter row
// (pgbench when it is installed, else the same loop through libpq), the floor of any
// numbering that commits a shared row per document. Prints one JSON object.
//   bench_receipts [workstations] [receipts each]      RVH_TEST_PG names the server,
//   RVH_BENCH_ROUNDS how many times receipts and floor alternate (3)
// Each workstation is this program started again with --workstation.

#include "Context.h"
#include "DataAccess.h"
#include "DatabaseUpdater.h"
#include "Users.h"
#include "cashiering/Payments.h"

#include <libpq-fe.h>
#include <QCoreApplication>
#include <QDateTime>
#include <QDir>
#include <QElapsedTimer>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <algorithm>
#include <cstdio>
#include <thread>
#include <vector>

namespace {

// Dropped and created again in every round by freshDatabase.
const QString kDatabase = QStringLiteral("rvh_bench_receipts");
constexpr qint64 kBooking = 1;
constexpr qint64 kUser = 1;

QString location()
{
    // RVH_TEST_PG is a libpq connection string, so appending dbname picks this database, e.g.
    // "host=db user=x" becomes "host=db user=x dbname=rvh_bench_receipts".
    return qEnvironmentVariable("RVH_TEST_PG") + QStringLiteral(" dbname=") + kDatabase;
}

// One workstation: logs in as the cashier and records the receipts; prints when it began
// and ended, in milliseconds since the epoch.
int workstation(int receipts)
{
    rvh::Context context;
    context.openDatabase(location());
    context.loadCaptionsAndParameters(*context.gConnection);
    // The same user that freshDatabase gives the open shift SFT00001.
    context.gUser->UserId = kUser;
    rvh::BookingReceipt receipt;
    receipt.Amount = rvh::Money::fromUnits(100 * 10000);
    receipt.BookingNumber = kBooking;
    receipt.CustomerCode = QStringLiteral("ACME");
    receipt.tender = rvh::Tender::Cash(receipt.Amount);
    const qint64 began = QDateTime::currentMSecsSinceEpoch();
    // Every receipt is recorded from the same BookingReceipt, so the workstations contend only
    // over what RecordBookingReceipt writes.
    for (int i = 0; i < receipts; ++i)
        rvh::RecordBookingReceipt(context, receipt);
    // One line, "began ended", which recordReceipts splits on the space.
    std::printf("%lld %lld\n", began, QDateTime::currentMSecsSinceEpoch());
    return 0;
}

void freshDatabase()
{
    rvh::Connection admin(qEnvironmentVariable("RVH_TEST_PG"));
    admin.open();
    // WITH (FORCE) ends other sessions on the old database, so the drop does not wait for them.
    admin.executeNative(QStringLiteral("DROP DATABASE IF EXISTS %1 WITH (FORCE)").arg(kDatabase));
    admin.executeNative(QStringLiteral("CREATE DATABASE %1").arg(kDatabase));
    rvh::Connection db(location());
    db.open();
    rvh::updateDatabase(db);
    // The one booking every receipt refers to; the open shift and the BenchCounter row set up
    // below are likewise shared by all clients.
    db.ExecuteSql(QStringLiteral("INSERT INTO Bookings (BookingNumber, ItemCode, ClientCode, Status) "
                                 "VALUES (?, 'CAR1', 'ACME', 'D')"),
                  {kBooking});
    db.ExecuteSql(QStringLiteral("INSERT INTO TransactionShift (ShiftNumber, UserID, Status) VALUES (?, ?, TRUE)"),
                  {QStringLiteral("SFT00001"), kUser});
    db.executeNative(QStringLiteral("CREATE TABLE BenchCounter (N integer)"));
    db.executeNative(QStringLiteral("INSERT INTO BenchCounter VALUES (0)"));
}

// seconds runs from the earliest start to the latest end over all workstations; duplicates and
// gaps are counted from the DocumentNum values written.
struct Receipts {
    double seconds = 0;
    qint64 rows = 0, duplicates = 0, gaps = 0;
};

Receipts recordReceipts(int workstations, int each)
{
    std::vector<std::unique_ptr<QProcess>> running;
    // Every workstation is started before any is waited on, so all of them run at once.
    for (int w = 0; w < workstations; ++w) {
        auto p = std::make_unique<QProcess>();
        p->start(QCoreApplication::applicationFilePath(), {QStringLiteral("--workstation"), QString::number(each)});
        running.push_back(std::move(p));
    }
    qint64 first = 0, last = 0;
    for (auto& p : running) {
        // Waits without a time limit; a workstation that crashes or exits non-zero throws with its
        // stderr.
        if (!p->waitForFinished(-1) || p->exitCode() != 0)
            throw std::runtime_error("a workstation failed: " + p->readAllStandardError().toStdString());
        const QStringList times = QString::fromLatin1(p->readAllStandardOutput()).split(QLatin1Char(' '));
        const qint64 began = times.value(0).toLongLong(), ended = times.value(1).trimmed().toLongLong();
        // first is 0 only before the first workstation is read; after that it keeps the earliest
        // start.
        first = first == 0 ? began : std::min(first, began);
        last = std::max(last, ended);
    }
    Receipts r;
    // E.g. the first start at 1000 ms and the last end at 6000 ms give 5.0 seconds.
    r.seconds = double(last - first) / 1000.0;
    rvh::Connection db(location());
    db.open();
    rvh::Recordset rs =
        db.OpenRecordset(QStringLiteral("SELECT COUNT(*), COUNT(DISTINCT DocumentNum), MIN(DocumentNum), "
                                        "MAX(DocumentNum) FROM TransactionHeader"));
    r.rows = rs.field(0).toLong();
    // Rows whose DocumentNum repeats an earlier one.
    r.duplicates = r.rows - rs.field(1).toLong();
    // REC00001 to the highest, every one present.
    const qint64 highest = rs.field(3).toString().mid(3).toLongLong();
    // mid(3) drops the three-letter prefix; e.g. numbers up to REC00010 with 9 distinct values and
    // REC00001 present give 10 - 9 + 0 = 1 gap.
    r.gaps = highest - rs.field(1).toLong() + (rs.field(2).toString() == QLatin1String("REC00001") ? 0 : 1);
    return r;
}

QString pgbenchPath()
{
    // RVH_PGBENCH, when set, is used as given, without any search.
    QString named = qEnvironmentVariable("RVH_PGBENCH");
    if (!named.isEmpty())
        return named;
    QStringList found = QDir(QStringLiteral("/usr/lib/postgresql")).entryList(QDir::Dirs | QDir::NoDotAndDotDot);
    // Version folders are sorted numerically, highest first, so the newest installed pgbench is
    // found first; names that are not numbers sort as 0.
    std::sort(found.begin(), found.end(), [](const QString& a, const QString& b) { return a.toInt() > b.toInt(); });
    for (const QString& version : found) {
        QString path = QStringLiteral("/usr/lib/postgresql/%1/bin/pgbench").arg(version);
        if (QFileInfo::exists(path))
            return path;
    }
    // An empty path makes main fall back to the libpq loop.
    return QString();
}

const char* const kCounterUpdate = "UPDATE BenchCounter SET N = N + 1";

// Counter updates a second with that many clients, each committing its own: as a statement
// of its own, or in a transaction begun and committed around it as a numbered save is.
double counterByPgbench(const QString& pgbench, int clients, int each, bool transaction)
{
    QTemporaryDir dir;
    const QString script = dir.filePath(QStringLiteral("counter.sql"));
    QFile file(script);
    if (!file.open(QIODevice::WriteOnly))
        throw std::runtime_error("cannot write the pgbench script");
    file.write(transaction ? QByteArray("BEGIN;\n") + kCounterUpdate + ";\nCOMMIT;\n"
                           : QByteArray(kCounterUpdate) + ";\n");
    file.close();
    QProcess p;
    // -n skips the vacuum, -c and -j give each client its own thread, -t sets the transactions per
    // client and -f names the script; the connection string comes last as the database.
    p.start(pgbench, {QStringLiteral("-n"), QStringLiteral("-c"), QString::number(clients), QStringLiteral("-j"),
                      QString::number(clients), QStringLiteral("-t"), QString::number(each), QStringLiteral("-f"),
                      script, location()});
    if (!p.waitForFinished(-1) || p.exitCode() != 0)
        throw std::runtime_error("pgbench failed: " + p.readAllStandardError().toStdString());
    const QString out = QString::fromLocal8Bit(p.readAllStandardOutput());
    const QRegularExpressionMatch m =
        QRegularExpression(QStringLiteral("tps = ([0-9.]+) \\(without initial connection time\\)")).match(out);
    if (!m.hasMatch())
        throw std::runtime_error("pgbench said: " + out.toStdString());
    return m.captured(1).toDouble();
}

double counterByLibpq(int clients, int each, bool transaction)
{
    std::vector<PGconn*> connections;
    connections.reserve(size_t(clients));
    // All connections are made before the timer starts, so connecting is not measured.
    for (int c = 0; c < clients; ++c)
        connections.push_back(PQconnectdb(location().toUtf8().constData()));
    QElapsedTimer timer;
    timer.start();
    std::vector<std::thread> threads;
    threads.reserve(connections.size());
    for (PGconn* connection : connections)
        threads.emplace_back([connection, each, transaction] {
            for (int i = 0; i < each; ++i) {
                if (transaction)
                    PQclear(PQexec(connection, "BEGIN"));
                PQclear(PQexec(connection, kCounterUpdate));
                if (transaction)
                    PQclear(PQexec(connection, "COMMIT"));
            }
        });
    for (std::thread& t : threads)
        t.join();
    const double seconds = double(timer.nsecsElapsed()) / 1e9;
    for (PGconn* connection : connections)
        PQfinish(connection);
    // E.g. 4 clients doing 2500 updates each in 5 seconds give 2000 per second.
    return clients * each / seconds;
}

}  // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    const QStringList arguments = app.arguments();
    try {
        // The child mode that recordReceipts starts; it runs before the server check and returns
        // that workstation's result.
        if (arguments.value(1) == QLatin1String("--workstation"))
            return workstation(arguments.value(2).toInt());
        if (qEnvironmentVariable("RVH_TEST_PG").isEmpty()) {
            std::fprintf(stderr, "RVH_TEST_PG must name a PostgreSQL server\n");
            return 2;
        }
        // Defaults to 4 workstations of 2500 receipts each.
        const int workstations = arguments.size() > 1 ? arguments[1].toInt() : 4;
        const int each = arguments.size() > 2 ? arguments[2].toInt() : 2500;
        // The machine may be shared: rounds of receipts and floor alternate, so that both
        // meet the same load, and the medians are compared.
        const int rounds = std::max(1, qEnvironmentVariableIntValue("RVH_BENCH_ROUNDS") > 0
                                           ? qEnvironmentVariableIntValue("RVH_BENCH_ROUNDS")
                                           : 3);
        const QString pgbench = pgbenchPath();
        const auto counter = [&](bool transaction) {
            return pgbench.isEmpty() ? counterByLibpq(workstations, each, transaction)
                                     : counterByPgbench(pgbench, workstations, each, transaction);
        };
        std::vector<Receipts> measured;
        std::vector<double> rates, floors;
        qint64 duplicates = 0, gaps = 0, rows = 0;
        for (int round = 0; round < rounds; ++round) {
            // A fresh database each round restarts the numbering and resets the counter row.
            freshDatabase();
            const Receipts r = recordReceipts(workstations, each);
            measured.push_back(r);
            rates.push_back(double(r.rows) / r.seconds);
            duplicates += r.duplicates;
            gaps += r.gaps;
            // The receipt count reported is the smallest of all rounds.
            rows = round == 0 ? r.rows : std::min(rows, r.rows);
            // The floor inside a transaction is measured right after each round's receipts, under
            // the same load.
            floors.push_back(counter(true));
        }
        // The bare counter rate is measured once, after all the rounds.
        const double alone = counter(false);
        const auto median = [](std::vector<double> v) {
            std::sort(v.begin(), v.end());
            // An odd count takes the middle value; an even one averages the two middle values,
            // e.g. {1, 3, 5, 7} gives 4.
            return v.size() % 2 ? v[v.size() / 2] : (v[v.size() / 2 - 1] + v[v.size() / 2]) / 2;
        };
        const auto list = [](const std::vector<double>& v) {
            QStringList texts;
            for (double x : v)
                texts << QString::number(x, 'f', 1);
            return texts.join(QStringLiteral(", ")).toStdString();
        };
        std::vector<double> seconds;
        seconds.reserve(measured.size());
        for (const Receipts& r : measured)
            seconds.push_back(r.seconds);
        // Times and rates are the medians over the rounds; duplicates and gaps are totals over all
        // rounds.
        std::printf(
            "{\"workstations\": %d, \"each\": %d, \"rounds\": %d, \"receipts\": %lld, \"seconds\": %.3f, "
            "\"per_second\": %.1f, \"per_second_rounds\": [%s], \"duplicates\": %lld, \"gaps\": %lld, "
            "\"counter_per_second\": %.1f, \"counter_in_transaction_per_second\": %.1f, "
            "\"counter_in_transaction_rounds\": [%s], \"counter_tool\": \"%s\"}\n",
            workstations, each, rounds, rows, median(seconds), median(rates), list(rates).c_str(), duplicates, gaps,
            alone, median(floors), list(floors).c_str(), pgbench.isEmpty() ? "libpq" : "pgbench");
        return 0;
    } catch (const std::exception& e) {
        std::fprintf(stderr, "%s\n", e.what());
        return 1;
    }
}
