#pragma once

#include <QObject>
#include <QString>

class QLocalServer;

namespace rvh {

// One running copy per user: a second copy asks the first to come to the
// front, then ends.
class SingleInstance : public QObject {
    Q_OBJECT
public:
    explicit SingleInstance(const QString& key, QObject* parent = nullptr);

    // True when another copy answered and was asked to come forward.
    bool askRunningCopyToComeForward();
    // Starts listening for later copies; false when the name cannot be taken.
    bool listen();

signals:
    void comeForwardRequested();

private:
    QString m_name;
    QLocalServer* m_server = nullptr;
};

}  // namespace rvh
