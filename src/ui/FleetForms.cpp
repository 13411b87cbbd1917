/*
 * Fills combo boxes with fleet choices that carry their code as item data, and selects entries by
 * data or by text. A value missing from the list is appended rather than dropped.
 */
#include "FleetForms.h"

#include <QComboBox>

namespace rvh {

void fillChoices(QComboBox* combo, const std::vector<FleetChoice>& choices, const QString& firstEntry,
                 bool showDescription)
{
    combo->clear();
    // A null firstEntry adds nothing, but an empty, non-null one adds a blank first entry. Its
    // data is an empty string, so reading it back gives no code.
    if (!firstEntry.isNull())
        combo->addItem(firstEntry, QString());
    for (const FleetChoice& c : choices) {
        const bool described = showDescription && !c.description.isEmpty();
        combo->addItem(described ? c.code + QStringLiteral(" - ") + c.description : c.code, c.code);
        // The description is stored under kDescriptionRole even when only the code is displayed.
        combo->setItemData(combo->count() - 1, c.description, kDescriptionRole);
    }
}

void selectData(QComboBox* combo, const QVariant& data)
{
    int index = combo->findData(data);
    if (index < 0) {
        // An unknown value is appended with its text as both label and data. A code no longer in
        // the list therefore still shows and reads back unchanged.
        combo->addItem(data.toString(), data);
        index = combo->count() - 1;
    }
    combo->setCurrentIndex(index);
}

void selectText(QComboBox* combo, const QString& text)
{
    // findText matches the whole text exactly and case-sensitively by default, so "abc" does not
    // select "ABC" and is added as a new entry.
    int index = combo->findText(text);
    if (index < 0) {
        combo->addItem(text);
        index = combo->count() - 1;
    }
    combo->setCurrentIndex(index);
}

}  // namespace rvh
