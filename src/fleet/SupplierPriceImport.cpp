/*
 * Reads the whole CSV file into memory. The separator is chosen from the raw first line, and
 * parseCsv splits the text into records that remember their starting line. The heading's column
 * names are then mapped to indexes. Every data row is checked against the Categories table and the
 * supplier store and collected before anything is written. The collected prices are then stored
 * together in one transaction.
 */
#include "fleet/SupplierPriceImport.h"

#include "Context.h"
#include "DataAccess.h"
#include "fleet/Supplier.h"
#include "fleet/SupplierPrices.h"

#include <QFile>
#include <QSet>
#include <QStringList>
#include <QTextStream>

namespace rvh {

namespace {

struct CsvRecord {
    // One-based line, counted across line breaks inside quoted fields, so error messages point at
    // the right line even after multi-line fields.
    int line = 0;  // where the record starts
    QStringList fields;
};

// Splits CSV text into records; a quoted field may hold separators, doubled
// quotes and line breaks.
QList<CsvRecord> parseCsv(const QString& text, QChar separator)
{
    QList<CsvRecord> records;
    CsvRecord record{1, {}};
    QString field;
    bool quoted = false;
    // Becomes true once the field holds a non-space character or has opened a quote. A quote after
    // leading spaces still opens quoted mode, and a quote after other text is kept as a plain
    // character.
    bool fieldStarted = false;
    int line = 1;
    const auto endRecord = [&] {
        record.fields.append(field);
        // A record made of one whitespace-only field is an empty line and is dropped. A line such
        // as "," has two fields and is kept.
        const bool blank = record.fields.size() == 1 && record.fields.first().trimmed().isEmpty();
        if (!blank)
            records.append(record);
        // The line counter has already moved past the newline, so the next record starts on the
        // following line.
        record = CsvRecord{line, {}};
        field.clear();
        fieldStarted = false;
    };
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text.at(i);
        if (quoted) {
            if (c == u'"') {
                // A doubled quote inside quotes yields one quote, so "a""b" gives a"b.
                if (i + 1 < text.size() && text.at(i + 1) == u'"') {
                    field += u'"';
                    ++i;
                } else {
                    quoted = false;
                }
            } else {
                // A line break inside quotes stays in the field but still advances the line count.
                if (c == u'\n')
                    ++line;
                field += c;
            }
        } else if (c == u'"' && !fieldStarted) {
            quoted = true;
            fieldStarted = true;
        } else if (c == separator) {
            record.fields.append(field);
            field.clear();
            fieldStarted = false;
        } else if (c == u'\n') {
            ++line;
            endRecord();
        } else if (c != u'\r') {
            field += c;
            if (!c.isSpace())
                fieldStarted = true;
        }
    }
    // Flushes a last record that has no trailing newline. Text ending in a newline leaves both
    // empty, so no extra record is made.
    if (!field.isEmpty() || !record.fields.isEmpty())
        endRecord();
    return records;
}

QString lineError(int line, const QString& text)
{
    return QStringLiteral("Line %1: %2").arg(line).arg(text);
}

}  // namespace

QString SupplierPriceImportExample()
{
    return QStringLiteral(
        "CATEGORY,SUPPLIER,SUPPCOST\n"
        "GROUP A,SUP001,350.00\n"
        "GROUP A,SUP002,365.50\n"
        "GROUP B,SUP001,420.00\n");
}

int ImportSupplierPrices(Context& context, const QString& path)
{
    // Checked before the file is opened, so without a database the file is never read.
    if (!context.gConnection)
        throw Error(QStringLiteral("No database is open."));
    Connection& db = *context.gConnection;
    // Falls back to the default caption wording when no caption object is loaded. The caption
    // texts appear only in error messages, in lower case.
    const QString category = context.gCaptions ? context.gCaptions->CategoryCaption() : clsCaptions().CategoryCaption();
    const QString supplier = supplierCaption(context);

    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        throw Error(QStringLiteral("The file \"%1\" cannot be opened: %2").arg(path, file.errorString()));
    QTextStream in(&file);
    const QString text = in.readAll();
    const QString heading = text.section(u'\n', 0, 0);
    // A semicolon is used only when the first line has a semicolon and no comma.
    // "CATEGORY;SUPPLIER;SUPPCOST" gives ';', while a heading with both gives ','.
    const QChar separator = !heading.contains(u',') && heading.contains(u';') ? u';' : u',';
    const QList<CsvRecord> records = parseCsv(text, separator);

    const QString columnsMissing =
        QStringLiteral("The file has no heading row with the columns CATEGORY, SUPPLIER and SUPPCOST.");
    if (records.isEmpty())
        throw Error(columnsMissing);
    QStringList names;
    // Names are trimmed and upper-cased, so " suppcost" matches. With a repeated name, indexOf
    // takes the first.
    for (const QString& name : records.first().fields)
        names << name.trimmed().toUpper();
    const qsizetype colCategory = names.indexOf(QStringLiteral("CATEGORY"));
    const qsizetype colSupplier = names.indexOf(QStringLiteral("SUPPLIER"));
    const qsizetype colCost = names.indexOf(QStringLiteral("SUPPCOST"));
    if (colCategory < 0 || colSupplier < 0 || colCost < 0)
        throw Error(columnsMissing);
    // A row must reach the right-most needed column. Columns at indexes 2, 0 and 5 give needed =
    // 6, and further trailing fields are allowed.
    const qsizetype needed = std::max({colCategory, colSupplier, colCost}) + 1;

    std::shared_ptr<clsSupplierStore> suppliers = clsSupplierStore::For(context);
    QList<clsSupplierPrice> prices;
    QSet<QString> seen;
    for (qsizetype r = 1; r < records.size(); ++r) {
        const CsvRecord& rec = records[r];
        if (rec.fields.size() < needed)
            throw Error(lineError(rec.line, QStringLiteral("the row has fewer columns than the heading.")));
        clsSupplierPrice price;
        price.Category = rec.fields[colCategory].trimmed();
        price.Supplier = rec.fields[colSupplier].trimmed();
        const QString costText = rec.fields[colCost].trimmed();
        if (price.Category.isEmpty())
            throw Error(lineError(rec.line, QStringLiteral("the %1 is empty.").arg(category.toLower())));
        if (price.Supplier.isEmpty())
            throw Error(lineError(rec.line, QStringLiteral("the %1 is empty.").arg(supplier.toLower())));
        const std::optional<Money> cost = Money::parse(costText);
        // A cost that does not parse or is negative is refused. Zero is accepted.
        if (!cost || *cost < Money())
            throw Error(lineError(rec.line, QStringLiteral("the cost \"%1\" is not a valid amount.").arg(costText)));
        Recordset known = db.OpenRecordset(
            QStringLiteral("SELECT CategoryName FROM Categories WHERE CategoryName LIKE ?"), {price.Category});
        if (known.eof())
            throw Error(lineError(
                rec.line, QStringLiteral("the %1 \"%2\" does not exist.").arg(category.toLower(), price.Category)));
        // The stored spelling of the category replaces the file's. The duplicate key and the saved
        // row then use the table's name.
        price.Category = known.field(0).toString();
        if (!suppliers->SupplierExist(price.Supplier))
            throw Error(lineError(
                rec.line, QStringLiteral("the %1 \"%2\" does not exist.").arg(supplier.toLower(), price.Supplier)));
        // The newline between the parts keeps category "AB" with supplier "C" apart from "A" with
        // "BC".
        const QString key = price.Category.toUpper() + u'\n' + price.Supplier.toUpper();
        if (seen.contains(key))
            throw Error(
                lineError(rec.line, QStringLiteral("the %1 \"%2\" is listed for the %3 \"%4\" more than once.")
                                        .arg(category.toLower(), price.Category, supplier.toLower(), price.Supplier)));
        seen.insert(key);
        price.SuppCost = *cost;
        prices.append(price);
    }

    // Reached only when every row has passed its checks, so one bad row means no price is written.
    runInTransaction(db, [&] {
        // Taken by value because RatePerDay and Profit are filled in on the copy.
        for (clsSupplierPrice price : prices) {
            Recordset rs = db.OpenRecordset(
                QStringLiteral("SELECT RatePerDay FROM SupplierPrices WHERE Supplier = ? AND Category = ?"),
                {price.Supplier, price.Category});
            // An existing row keeps its rate per day and takes the new cost. A new row starts from
            // the category's rental price. With a rate of 500.00 and a cost of 350.00, the profit
            // is 150.00.
            price.RatePerDay = rs.eof() ? CategoryRentalPrice(db, price.Category) : rs.field(0).toMoney();
            price.Profit = price.RatePerDay - price.SuppCost;
            SaveSupplierPrice(db, price);
        }
    });
    context.interaction().inform(QStringLiteral("Saved succesfully."));
    // Counts the data rows only. The heading is not included.
    return int(prices.size());
}

}  // namespace rvh
