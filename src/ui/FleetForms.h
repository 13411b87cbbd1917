#pragma once

// What the fleet windows share: choice lists in combo boxes.

#include "fleet/FleetChoices.h"

#include <QVariant>
#include <vector>

class QComboBox;

namespace rvh {

// Where fillChoices keeps each entry's description.
inline constexpr int kDescriptionRole = Qt::UserRole + 1;

// The choices with their code as data, shown as "code - description" (or the code
// alone); a first entry with empty data when firstEntry is given.
void fillChoices(QComboBox* combo, const std::vector<FleetChoice>& choices, const QString& firstEntry = {},
                 bool showDescription = true);
// Selects the entry with the data; a value not in the list is added as it stands, so
// that saving keeps it.
void selectData(QComboBox* combo, const QVariant& data);
// The same for a list of plain texts.
void selectText(QComboBox* combo, const QString& text);

}  // namespace rvh
