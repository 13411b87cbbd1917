#include "WindowParts.h"

#include <QBoxLayout>
#include <QPushButton>

namespace rvh {

QPushButton* button(QWidget* parent, const char* name, const QString& text)
{
    auto* b = new QPushButton(text, parent);
    b->setObjectName(QString::fromLatin1(name));
    b->setAutoDefault(false);
    return b;
}

void layOutListWithCommands(QWidget* window, QWidget* list, std::initializer_list<QWidget*> commands,
                            QPushButton* close, Qt::Orientation commandsRun)
{
    const bool column = commandsRun == Qt::Vertical;
    auto* buttons = new QBoxLayout(column ? QBoxLayout::TopToBottom : QBoxLayout::LeftToRight);
    for (QWidget* command : commands)
        buttons->addWidget(command);
    buttons->addStretch();
    buttons->addWidget(close);
    auto* layout = new QBoxLayout(column ? QBoxLayout::LeftToRight : QBoxLayout::TopToBottom, window);
    layout->addWidget(list, 1);
    layout->addLayout(buttons);
}

}  // namespace rvh
