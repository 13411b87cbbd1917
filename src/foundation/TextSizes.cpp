/*
 * Checks text values against their columns' declared sizes before a record is saved, and throws a
 * Refusal naming the first column that is too long.
 */
#include "TextSizes.h"

namespace rvh {

void refuseOverlongText(const QString& table, const QStringList& columns, const QVariantList& values)
{
    const TableDef& declared = tableOf(table);
    for (qsizetype i = 0; i < columns.size() && i < values.size(); ++i) {
        const ColumnDef* column = findColumn(declared, columns[i]);
        // Only string values bound for Text columns are checked; columns the table does not
        // declare are skipped.
        if (!column || column->type != ColumnType::Text || values[i].typeId() != QMetaType::QString)
            continue;
        // A Text column declared with size 0 is taken to hold 255 characters. For example, with
        // size 40 a 45-character value throws "may hold 40 characters, not 45".
        const qsizetype size = column->size == 0 ? 255 : column->size;
        const qsizetype length = values[i].toString().size();
        if (length > size)
            throw Refusal(QStringLiteral("%1 is too long: it may hold %2 characters, not %3.")
                              .arg(QLatin1String(column->name))
                              .arg(size)
                              .arg(length),
                          QStringLiteral("Text Too Long"), Interaction::Icon::Exclamation,
                          QString::fromLatin1(column->name));
    }
}

}  // namespace rvh
