#pragma once

// Pieces every window builds the same way.

#include <QString>
#include <initializer_list>

class QPushButton;
class QTableView;
class QWidget;

namespace rvh {

class Context;

// A named command button that Enter in another field does not press.
QPushButton* button(QWidget* parent, const char* name, const QString& text);

// The window's list with its commands: beside it in a column (Qt::Vertical) or below
// it in a row (Qt::Horizontal), Close set apart at the end.
void layOutListWithCommands(QWidget* window, QWidget* list, std::initializer_list<QWidget*> commands,
                            QPushButton* close, Qt::Orientation commandsRun);

// A setting of this workstation's INI file; empty when the workstation has no file.
QString workstationValue(Context& context, const QString& section, const QString& key);
// Writes the setting when it differs from the file's; a file that cannot be written is
// reported and the window goes on.
void keepWorkstationValue(Context& context, const QString& section, const QString& key, const QString& value);
// A header click sorts the list by its column; the column is kept in the INI file under the
// section and key, and taken again now, as the window opens.
void keepSortColumn(Context& context, QTableView* list, const QString& section, const QString& key);

}  // namespace rvh
