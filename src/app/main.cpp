// The desktop program.

#include "Context.h"
#include "Errors.h"
#include "MessageBoxInteraction.h"
#include "Startup.h"
#include "frmMDIMain.h"

#include <QApplication>
#include <QMessageBox>

int main(int argc, char* argv[])
{
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Ravlon Vehicle Hire"));

    rvh::MessageBoxInteraction interaction;
    rvh::Context context;
    context.setInteraction(&interaction);
    const QStringList args = QApplication::arguments();
    const QString location = args.size() > 1 ? args.at(1) : rvh::defaultDatabaseLocation();
    try {
        rvh::ChooseDatabase(context, location);
    } catch (const rvh::Error& e) {
        QMessageBox::critical(nullptr, rvh::kAppTitle, QStringLiteral("The following error occurred: ") + e.message());
        return 1;
    }
    rvh::frmMDIMain window(interaction);
    interaction.setParent(&window);
    window.ShowDatabasePath(context.gConnection->parsedLocation().display());
    window.show();
    return app.exec();
}
