#pragma once

#include <QString>
#include <QStringList>
#include <functional>
#include <map>
#include <string>

namespace rvh {

// Tests that need several processes start their own test program again as
// workers: `<program> --rvh-worker=<name> <arguments...>`. The test main hands
// such a start to the worker registered under that name; its return value is
// the process's exit code.
using TestWorker = std::function<int(const QStringList& arguments)>;

inline std::map<std::string, TestWorker>& testWorkers()
{
    static std::map<std::string, TestWorker> workers;
    return workers;
}

// For a namespace-scope `static const bool registered = registerTestWorker(...)`.
inline bool registerTestWorker(const std::string& name, TestWorker worker)
{
    testWorkers()[name] = std::move(worker);
    return true;
}

inline const QString kTestWorkerOption = QStringLiteral("--rvh-worker=");

// The worker's exit code when the arguments ask for one, else -1.
inline int runTestWorkerIfAsked(const QStringList& arguments)
{
    if (arguments.size() < 2 || !arguments[1].startsWith(kTestWorkerOption))
        return -1;
    const auto found = testWorkers().find(arguments[1].mid(kTestWorkerOption.size()).toStdString());
    if (found == testWorkers().end())
        return 2;
    return found->second(arguments.mid(2));
}

}  // namespace rvh
