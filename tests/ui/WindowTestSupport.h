#pragma once

#include <QAbstractButton>
#include <QApplication>
#include <QGroupBox>
#include <QLabel>
#include <QMap>
#include <QTabBar>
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

// The Alt+letter keys that more than one shown label, button, group or tab of the window
// answers to, with the texts that claim them.
inline QStringList clashingMnemonics(QWidget& window)
{
    QMap<QChar, QStringList> claims;
    const auto claim = [&](const QString& text) {
        for (qsizetype i = text.indexOf(QLatin1Char('&')); i >= 0 && i + 1 < text.size();
             i = text.indexOf(QLatin1Char('&'), i + 2)) {
            if (text[i + 1] != QLatin1Char('&')) {
                claims[text[i + 1].toLower()] << text;
                return;
            }
        }
    };
    for (QWidget* widget : window.findChildren<QWidget*>()) {
        if (!widget->isVisibleTo(&window))
            continue;
        if (auto* label = qobject_cast<QLabel*>(widget))
            claim(label->text());
        else if (auto* button = qobject_cast<QAbstractButton*>(widget))
            claim(button->text());
        else if (auto* group = qobject_cast<QGroupBox*>(widget))
            claim(group->title());
        else if (auto* tabs = qobject_cast<QTabBar*>(widget))
            for (int i = 0; i < tabs->count(); ++i)
                claim(tabs->tabText(i));
    }
    QStringList clashes;
    for (auto it = claims.cbegin(); it != claims.cend(); ++it)
        if (it.value().size() > 1)
            clashes << QStringLiteral("Alt+%1: %2").arg(it.key(), it.value().join(QStringLiteral(", ")));
    return clashes;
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
