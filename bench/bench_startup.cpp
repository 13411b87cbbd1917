// Start-up to the main window on the demonstration database, offscreen. Each start is this
// program started again with --start: a fresh process going the desktop program's way
// (settings, date check, database, application objects, menus, main window), timed from
// its launch to the main window shown and painted. The first start creates the demo
// database in a home folder of its own and is reported apart. Prints one JSON object.
//   bench_startup [starts]

#include "AppController.h"
#include "Errors.h"
#include "Startup.h"
#include "UpdaterCommand.h"

#include <QApplication>
#include <QDialog>
#include <QDir>
#include <QElapsedTimer>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTextStream>
#include <QTimer>
#include <algorithm>
#include <cstdio>
#include <ctime>
#include <exception>
#include <vector>

namespace {

double processCpuMilliseconds()
{
    timespec t{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
    return double(t.tv_sec) * 1e3 + double(t.tv_nsec) / 1e6;
}

// Answers each window start-up shows before the main one (the date check) at once, as a
// clerk pressing Close without a pause would, and names it on stderr.
class AnswerAtOnce : public QObject {
protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::Show) {
            if (auto* dialog = qobject_cast<QDialog*>(watched)) {
                std::fprintf(stderr, "answered: %s\n", qPrintable(dialog->windowTitle()));
                QTimer::singleShot(0, dialog, &QDialog::accept);
            }
        }
        return false;
    }
};

// One start, as main() makes it without the single-instance check and the command line.
int start(int argc, char* argv[])
{
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Ravlon Vehicle Hire"));
    QApplication::setApplicationVersion(QStringLiteral(RVH_VERSION));
    AnswerAtOnce answer;
    app.installEventFilter(&answer);
    const rvh::StartupPaths paths{
        rvh::BaseFolders::standard(),
        QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation),
    };
    // The updater in this process: the program's own runs only when the database is new or
    // older than the program, as at the first start here.
    const auto updater = [](const QString& location) {
        QString report;
        QTextStream out(&report);
        QTextStream err(&report);
        if (rvh::runDatabaseUpdate(location, out, err) != 0)
            throw rvh::Error(QStringLiteral("The database could not be updated: ") + report);
    };
    rvh::AppController controller(paths, updater, true);
    if (!controller.start())
        return 1;
    QCoreApplication::processEvents();  // the first paint
    std::printf("shown %.3f\n", processCpuMilliseconds());
    std::fflush(stdout);
    return 0;
}

struct Start {
    double wallMs = 0;
    double cpuMs = 0;
};

Start timeStart(const QString& program, const QProcessEnvironment& environment)
{
    QProcess p;
    p.setProcessEnvironment(environment);
    p.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    QElapsedTimer clock;
    clock.start();
    p.start(program, {QStringLiteral("--start")});
    Start s;
    QByteArray output;
    while (!output.contains('\n') && p.waitForReadyRead(60'000))
        output += p.readAllStandardOutput();
    s.wallMs = double(clock.nsecsElapsed()) / 1e6;
    p.waitForFinished(60'000);
    output += p.readAllStandardOutput();
    if (!output.startsWith("shown ") || p.exitCode() != 0) {
        std::fprintf(stderr, "the start failed: %s\n", output.constData());
        std::exit(1);
    }
    s.cpuMs = output.mid(6).trimmed().toDouble();
    return s;
}

double median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    const size_t n = values.size();
    return n % 2 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2;
}

int run(int argc, char* argv[])
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    if (argc > 1 && qstrcmp(argv[1], "--start") == 0)
        return start(argc, argv);

    QCoreApplication app(argc, argv);
    const int starts = argc > 1 ? std::max(1, QByteArray(argv[1]).toInt()) : 5;
    // A new workstation's home: settings and the demo database of these starts only.
    QTemporaryDir home;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("HOME"), home.path());
    for (const char* name : {"XDG_CONFIG_HOME", "XDG_DATA_HOME", "XDG_CACHE_HOME", "XDG_DOCUMENTS_DIR"})
        environment.remove(QString::fromLatin1(name));
    const QString program = QCoreApplication::applicationFilePath();

    const Start first = timeStart(program, environment);
    std::vector<double> wall, cpu;
    for (int i = 0; i < starts; ++i) {
        const Start s = timeStart(program, environment);
        wall.push_back(s.wallMs);
        cpu.push_back(s.cpuMs);
    }
    std::printf(
        "{\"starts\": %d, \"first_wall_ms\": %.1f, \"first_cpu_ms\": %.1f, \"wall_ms\": %.1f, "
        "\"cpu_ms\": %.1f, \"max_wall_ms\": %.1f}\n",
        starts, first.wallMs, first.cpuMs, median(wall), median(cpu), *std::max_element(wall.begin(), wall.end()));
    return 0;
}

}  // namespace

int main(int argc, char* argv[])
{
    try {
        return run(argc, argv);
    } catch (const std::exception& e) {
        std::fprintf(stderr, "%s\n", e.what());
        return 1;
    }
}
