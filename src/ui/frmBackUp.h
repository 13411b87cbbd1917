#pragma once

#include <QDialog>

class QLabel;
class QLineEdit;
class QProgressBar;
class QPushButton;

namespace rvh {

class Context;

// The backup and restore panels: a file, a progress bar and a start button.
class frmBackUp : public QDialog {
    Q_OBJECT
public:
    enum class Mode { Backup, Restore };
    frmBackUp(Context& context, Mode mode, QWidget* parent = nullptr);

    // True after a restore replaced the database: the program must reopen it.
    bool Restored = false;

    QLineEdit* txtFile;
    QPushButton* btnBrowse;
    QPushButton* btnStart;
    QPushButton* btnClose;
    QProgressBar* prgProgress;

    // Runs the backup or restore on the file in txtFile (the confirmation of a restore included).
    void start();

private:
    Context& m_context;
    Mode m_mode;
};

}  // namespace rvh
