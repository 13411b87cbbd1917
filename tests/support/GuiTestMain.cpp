#include <gtest/gtest.h>
#include <QApplication>
#include <cstdlib>
#include <ctime>

int main(int argc, char* argv[])
{
    // Test discovery runs this at build time, often without a display.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    setenv("TZ", "America/Sao_Paulo", 1);
    tzset();
    QApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
