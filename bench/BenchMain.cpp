#include <benchmark/benchmark.h>
#include <QCoreApplication>

// The suites need a Qt application for the database drivers.
int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    return 0;
}
