#pragma once

#include <QApplication>
#include <QTimer>
#include <QWidget>
#include <functional>

namespace rvh {

// Runs the action on the next modal window of type W as soon as it shows, so
// that a test can drive a window another one opens with exec().
template <class W>
void whenModal(std::function<void(W&)> action)
{
    auto* timer = new QTimer;
    QObject::connect(timer, &QTimer::timeout, [timer, action] {
        if (auto* window = qobject_cast<W*>(QApplication::activeModalWidget())) {
            timer->stop();
            timer->deleteLater();
            action(*window);
        }
    });
    timer->start(10);
}

template <class T>
T* child(QWidget& window, const char* name)
{
    T* found = window.findChild<T*>(QString::fromLatin1(name));
    if (!found)
        throw std::logic_error(std::string("no child ") + name);
    return found;
}

}  // namespace rvh
