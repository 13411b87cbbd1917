// The desktop program.

#include "Context.h"
#include "Errors.h"
#include "MainWindow.h"
#include "Startup.h"

#include <QApplication>
#include <QMessageBox>

int main(int argc, char* argv[])
{
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Ravlon Vehicle Hire"));

    rvh::Context context;
    const QStringList args = QApplication::arguments();
    const QString location = args.size() > 1 ? args.at(1) : rvh::defaultDatabaseLocation();
    try {
        rvh::ChooseDatabase(context, location);
    } catch (const rvh::Error& e) {
        QMessageBox::critical(nullptr, QStringLiteral("Ravlon Vehicle Hire"),
                              QStringLiteral("The following error occurred: ") + e.message());
        return 1;
    }
    rvh::MainWindow window(context);
    window.show();
    return app.exec();
}
