/*
 * Lets a second copy find the first through a local socket named from the key. A new copy tries to
 * connect and send a come-forward line. A copy that gets no answer listens under that name and
 * emits comeForwardRequested when a client's data starts with that word.
 */
#include "SingleInstance.h"

#include <QLocalServer>
#include <QLocalSocket>

namespace rvh {

namespace {
const QByteArray kComeForward = "come-forward\n";
}

SingleInstance::SingleInstance(const QString& key, QObject* parent)
    : QObject(parent), m_name(QStringLiteral("ravlon-vehicle-hire-") + key)
{
}

bool SingleInstance::askRunningCopyToComeForward()
{
    QLocalSocket socket;
    socket.connectToServer(m_name);
    // If no server answers within half a second, no other copy is taken to be running.
    if (!socket.waitForConnected(500))
        return false;
    socket.write(kComeForward);
    socket.waitForBytesWritten(500);
    socket.disconnectFromServer();
    return true;
}

bool SingleInstance::listen()
{
    m_server = new QLocalServer(this);
    // UserAccessOption restricts the socket to the same user.
    m_server->setSocketOptions(QLocalServer::UserAccessOption);
    if (!m_server->listen(m_name)) {
        // A copy that crashed leaves its socket behind.
        QLocalServer::removeServer(m_name);
        if (!m_server->listen(m_name))
            return false;
    }
    connect(m_server, &QLocalServer::newConnection, this, [this] {
        while (QLocalSocket* socket = m_server->nextPendingConnection()) {
            connect(socket, &QLocalSocket::readyRead, this, [this, socket] {
                // Each chunk that arrives is tested on its own; the word is matched without its
                // newline.
                if (socket->readAll().startsWith(kComeForward.trimmed()))
                    emit comeForwardRequested();
            });
            // Each client socket deletes itself after the client disconnects.
            connect(socket, &QLocalSocket::disconnected, socket, &QObject::deleteLater);
        }
    });
    return true;
}

}  // namespace rvh
