#pragma once

#include <QMainWindow>

class QLabel;

namespace rvh {

class Context;

// The main window: the frame every other window opens in.
class MainWindow : public QMainWindow {
    Q_OBJECT
public:
    explicit MainWindow(Context& context, QWidget* parent = nullptr);

    void ShowDatabasePath();

private:
    Context& m_context;
    QLabel* m_databaseLabel;
};

}  // namespace rvh
