/*
 * Builds one dialog that either backs the open database up to a file or restores it from one. The
 * mode is fixed at construction and sets the title, the labels, the kind of file dialog and what
 * start does. The path lives only in txtFile: the constructor suggests one for a backup, Browse
 * replaces it, and start reads it trimmed. start runs BackupDatabase or RestoreDatabase with a
 * callback that moves the progress bar, and sets Restored so the caller knows to reopen the
 * database.
 */
#include "frmBackUp.h"

#include "Backup.h"
#include "Context.h"
#include "Errors.h"

#include <QApplication>
#include <QDate>
#include <QDir>
#include <QFileDialog>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QStandardPaths>
#include <QVBoxLayout>

namespace rvh {

frmBackUp::frmBackUp(Context& context, Mode mode, QWidget* parent) : QDialog(parent), m_context(context), m_mode(mode)
{
    const bool backup = mode == Mode::Backup;
    setWindowTitle(backup ? QStringLiteral("Backup Database") : QStringLiteral("Restore Database"));
    txtFile = new QLineEdit(this);
    if (backup) {
        // A backup starts with a suggested file in the documents folder, named with today's date
        // from the context clock in ISO form and ending in .rvb. A restore starts with an empty
        // field.
        const QString folder = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
        txtFile->setText(QDir(folder).filePath(
            QStringLiteral("Ravlon Backup %1.rvb").arg(m_context.clock().today().toString(Qt::ISODate))));
    }
    btnBrowse = new QPushButton(QStringLiteral("&Browse..."), this);
    btnStart = new QPushButton(backup ? QStringLiteral("&Backup") : QStringLiteral("&Restore"), this);
    btnStart->setDefault(true);
    btnClose = new QPushButton(QStringLiteral("&Close"), this);
    prgProgress = new QProgressBar(this);
    prgProgress->setRange(0, 100);
    prgProgress->setValue(0);

    auto* fileRow = new QHBoxLayout;
    fileRow->addWidget(new QLabel(backup ? QStringLiteral("Back up to:") : QStringLiteral("Restore from:"), this));
    fileRow->addWidget(txtFile, 1);
    fileRow->addWidget(btnBrowse);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(btnStart);
    buttons->addWidget(btnClose);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(fileRow);
    layout->addWidget(prgProgress);
    layout->addLayout(buttons);
    resize(560, 140);

    const QString filter = QStringLiteral("Ravlon Vehicle Hire Backups (*.rvb)");
    // A backup asks for a name to save to and a restore for an existing file, both starting from
    // the current text. Cancelling returns an empty string, which keeps the old text.
    connect(btnBrowse, &QPushButton::clicked, this, [this, backup, filter] {
        const QString chosen = backup ? QFileDialog::getSaveFileName(this, windowTitle(), txtFile->text(), filter)
                                      : QFileDialog::getOpenFileName(this, windowTitle(), txtFile->text(), filter);
        if (!chosen.isEmpty())
            txtFile->setText(chosen);
    });
    connect(btnStart, &QPushButton::clicked, this, &frmBackUp::start);
    connect(btnClose, &QPushButton::clicked, this, &QDialog::accept);
}

void frmBackUp::start()
{
    Interaction& ui = m_context.interaction();
    const QString file = txtFile->text().trimmed();
    if (file.isEmpty()) {
        ui.inform(QStringLiteral("Please choose a file."), kAppTitle, Interaction::Icon::Exclamation);
        return;
    }
    // Each step repaints the bar by running pending events. User input is excluded, so no button
    // can be clicked while the work runs.
    const auto progress = [this](int percent) {
        prgProgress->setValue(percent);
        QApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
    };
    // The button is disabled for the whole run and enabled again after it. This also happens after
    // an error or a declined restore, because the catch does not return.
    btnStart->setEnabled(false);
    try {
        if (m_mode == Mode::Backup) {
            BackupDatabase(*m_context.gConnection, file, progress);
            ui.inform(QStringLiteral("The database was backed up to ") + file + QLatin1Char('.'));
        } else if (ui.askYesNo(QStringLiteral("Restoring replaces ALL DATA of the open database with the backup. "
                                              "Do you wish to continue ?"),
                               kAppTitle, Interaction::Icon::Exclamation)) {
            // The path is copied before closeDatabase, so RestoreDatabase gets the location of the
            // database that was open, whatever closing does to the context.
            const QString location = m_context.gDatabasePath;
            m_context.closeDatabase();
            Restored = true;  // the database must be reopened whatever happens next
            RestoreDatabase(m_context, location, file, progress);
            ui.inform(QStringLiteral("The database was restored."));
        }
    } catch (const Error& e) {
        showError(ui, e);
    }
    btnStart->setEnabled(true);
}

}  // namespace rvh
