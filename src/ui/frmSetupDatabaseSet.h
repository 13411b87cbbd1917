#pragma once

#include "DatabaseSets.h"

#include <QDialog>

class QComboBox;
class QLineEdit;
class QPushButton;
class QTableWidget;

namespace rvh {

class Interaction;
class WorkstationSettings;

// Keeps the database sets (setup mode) or chooses one of them (selection mode).
class frmSetupDatabaseSet : public QDialog {
    Q_OBJECT
public:
    frmSetupDatabaseSet(const QString& settingsFolder, WorkstationSettings& settings, Interaction& interaction,
                        bool SetupSelect, QWidget* parent = nullptr);

    bool DatabaseSetChosen = false;

    QTableWidget* grdSets;
    QLineEdit* txtDescription;
    QLineEdit* txtDatabase;
    QLineEdit* txtPastelTrust;
    QLineEdit* txtPastelBusiness;
    QComboBox* cboInterface;
    QComboBox* cboPackageVersion;
    QPushButton* btnNew;
    QPushButton* btnEdit;
    QPushButton* btnSave;
    QPushButton* btnDelete;
    QPushButton* btnSelect;
    QPushButton* btnClose;

private:
    void fill();
    QString selectedName() const;
    void setEditing(bool editing);
    void newSet();
    void editSet();
    void saveSet();
    void deleteSet();
    void selectSet();

    collDatabaseSets m_sets;
    WorkstationSettings& m_settings;
    Interaction& m_interaction;
    QString m_editing;  // the name being edited, empty for a new set
    bool m_isEditing = false;
};

}  // namespace rvh
