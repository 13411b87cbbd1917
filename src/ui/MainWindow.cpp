/*
 * The main window frame, which shows the current database location in a permanent label on the
 * status bar.
 */
#include "MainWindow.h"

#include "Context.h"

#include <QLabel>
#include <QStatusBar>

namespace rvh {

MainWindow::MainWindow(Context& context, QWidget* parent)
    : QMainWindow(parent), m_context(context), m_databaseLabel(new QLabel(this))
{
    setWindowTitle(QStringLiteral("Ravlon Vehicle Hire"));
    resize(1024, 700);
    statusBar()->addPermanentWidget(m_databaseLabel);
    ShowDatabasePath();
}

void MainWindow::ShowDatabasePath()
{
    // With no connection the label reads "Database : " with nothing after it. The label only
    // changes when this method is called again.
    const QString shown = m_context.gConnection ? m_context.gConnection->parsedLocation().display() : QString();
    m_databaseLabel->setText(QStringLiteral("Database : %1").arg(shown));
}

}  // namespace rvh
