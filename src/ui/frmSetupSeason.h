#pragma once

#include "pricing/Season.h"

#include <QDialog>

class QDateEdit;
class QLineEdit;
class QTableWidget;

namespace rvh {

class Context;

// The seasons, one after the other; only those not yet started may change.
class frmSetupSeason : public QDialog {
    Q_OBJECT
public:
    explicit frmSetupSeason(Context& context, QWidget* parent = nullptr);

    void Refresh();
    // Empties the fields for a season after the last one.
    void NewSeason();

private:
    void showSelected();
    void apply();
    void deleteSeason();

    Context& m_context;
    collSeasons m_seasons;
    qint64 m_code = 0;  // the season in the fields; 0 for a new one
    QTableWidget* m_grid;
    QLineEdit* m_description;
    QDateEdit* m_start;
    QDateEdit* m_end;
};

}  // namespace rvh
