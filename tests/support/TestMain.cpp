#include "TestWorkers.h"

#include <gtest/gtest.h>
#include <QCoreApplication>
#include <cstdlib>
#include <ctime>

int main(int argc, char* argv[])
{
    // A zone far from the test server's, so that a value shifted by a zone
    // difference shows up.
    setenv("TZ", "America/Sao_Paulo", 1);
    tzset();
    QCoreApplication app(argc, argv);
    if (const int code = rvh::runTestWorkerIfAsked(app.arguments()); code >= 0)
        return code;
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
