/*
 * Helpers shared by the windows: a named button that is not auto-default, a layout that places a
 * list beside or above its command buttons, and reading and writing of this workstation's INI
 * settings. keepSortColumn uses those settings to restore a list's sort column and to save every
 * new one.
 */
#include "WindowParts.h"

#include "Context.h"
#include "Errors.h"
#include "IniFiler.h"

#include <QBoxLayout>
#include <QHeaderView>
#include <QPushButton>
#include <QTableView>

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
    // The stretch pushes Close away from the other commands, to the far end.
    buttons->addStretch();
    buttons->addWidget(close);
    auto* layout = new QBoxLayout(column ? QBoxLayout::LeftToRight : QBoxLayout::TopToBottom, window);
    // Stretch factor 1 gives the list all the spare space.
    layout->addWidget(list, 1);
    layout->addLayout(buttons);
}

QString workstationValue(Context& context, const QString& section, const QString& key)
{
    const std::shared_ptr<clsINIFiler> ini = context.service<clsINIFiler>();
    return ini ? ini->ReadValue(section, key) : QString();
}

void keepWorkstationValue(Context& context, const QString& section, const QString& key, const QString& value)
{
    const std::shared_ptr<clsINIFiler> ini = context.service<clsINIFiler>();
    // When there is no INI file, or the value is unchanged, nothing is written.
    if (!ini || ini->ReadValue(section, key) == value)
        return;
    try {
        ini->WriteValue(section, key, value);
    } catch (const Error& e) {
        showError(context.interaction(), e);
    }
}

void keepSortColumn(Context& context, QTableView* list, const QString& section, const QString& key)
{
    bool numeric = false;
    const int kept = workstationValue(context, section, key).toInt(&numeric);
    // Only a number that is a valid column of the current model is restored. For example, a kept 7
    // is ignored for a 5-column list, and a list with no model yet is left unsorted.
    if (numeric && kept >= 0 && list->model() && kept < list->model()->columnCount())
        list->sortByColumn(kept, Qt::AscendingOrder);
    // Every later change of the header's sort column is written at once. The context is captured
    // by reference and must outlive the list.
    QObject::connect(
        list->horizontalHeader(), &QHeaderView::sortIndicatorChanged, list,
        [&context, section, key](int column) { keepWorkstationValue(context, section, key, QString::number(column)); });
}

}  // namespace rvh
