#pragma once

#include "DatabaseSets.h"

#include <QDialog>
#include <QStringList>

class QListWidget;
class QPushButton;

namespace rvh {

class Interaction;

// Picks several database sets to work over at once (reports across companies).
class frmSelectDatabaseSets : public QDialog {
    Q_OBJECT
public:
    frmSelectDatabaseSets(const collDatabaseSets& sets, Interaction& interaction, QWidget* parent = nullptr);

    QList<clsDatabaseSet> DbSets;  // the chosen sets, after OK
    QStringList DBSetNames;
    bool Cancel = true;

    QListWidget* lstSets;
    QPushButton* btnOK;
    QPushButton* btnCancel;

private:
    void checked(int row);

    const collDatabaseSets& m_sets;
    Interaction& m_interaction;
};

}  // namespace rvh
