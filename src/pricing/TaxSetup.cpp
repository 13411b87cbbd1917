/*
 * Checks and writes tax types and tax-rate changes, each one in a transaction that also saves the
 * company settings held by the context. SaveTaxTypes and AdjustTaxRate copy those settings before
 * the transaction and restore the copy if anything throws, so memory matches the database; only
 * after success do they call RefreshTaxTypes. adjustPrices rewrites stored prices with tax by
 * taking off the tax under the old percentage and adding it back under the new one.
 * SkipTaxAdjustment only sets the adjustment flag and saves the settings.
 */
#include "TaxSetup.h"

#include "Context.h"
#include "DataAccess.h"
#include "Errors.h"

#include <QSet>

namespace rvh {

namespace {

void checkPercentage(Money percentage)
{
    // Both bounds are included, so 0 and 100 pass.
    if (percentage < Money() || percentage > Money::fromUnits(100 * 10000))
        throw Refusal(QStringLiteral("A tax percentage must lie between 0 and 100."));
}

clsParameters& writableParameters(Context& context)
{
    // A missing settings object is an Error rather than a Refusal, since the user cannot correct
    // it.
    if (!context.gParameters)
        throw Error(QStringLiteral("The company settings are not loaded."));
    return *context.gParameters;
}

// The stored prices with tax of one table whose rows the filter picks, rewritten so that
// their price without tax stays. Returns the rows changed.
int adjustPrices(Connection& connection, const QString& table, const QString& key, const QStringList& priceColumns,
                 const QString& filter, const QVariantList& params, const TaxTypeList& before, const TaxTypeList& after,
                 int taxCode)
{
    // The table, key, columns and filter are joined into the SQL text; only the filter's values
    // travel as parameters.
    Recordset rs = connection.OpenRecordset(QStringLiteral("SELECT %1, %2 FROM %3 WHERE %4")
                                                .arg(key, priceColumns.join(QStringLiteral(", ")), table, filter),
                                            params, adOpenStatic);
    QStringList sets;
    for (const QString& column : priceColumns)
        sets << column + QStringLiteral(" = ?");
    const QString update =
        QStringLiteral("UPDATE %1 SET %2 WHERE %3 = ?").arg(table, sets.join(QStringLiteral(", ")), key);
    int changed = 0;
    // Each row is written back on its own through its key, and changed adds up the affected counts
    // of those updates.
    for (; !rs.eof(); rs.moveNext()) {
        QVariantList values;
        for (const QString& column : priceColumns) {
            const Money incl = rs.field(column).toMoney();
            // Example: a stored 115 at 15 % gives 100 without tax; at 16 % it is written as 116.
            values << QVariant::fromValue(InclFromExcl(after, ExclFromIncl(before, incl, taxCode), taxCode));
        }
        // The key value goes last, for the WHERE placeholder.
        values << rs.field(key).value();
        changed += connection.ExecuteSql(update, values);
    }
    return changed;
}

}  // namespace

void SaveTaxTypes(Context& context, const std::vector<clsRavlonTaxType>& types, int defaultTaxType,
                  bool applyToItemsAndRates)
{
    // Every check runs before the transaction starts, so a refused list writes nothing.
    QSet<int> codes;
    for (const clsRavlonTaxType& t : types) {
        if (codes.contains(t.RavlonTaxRateID))
            throw Refusal(QStringLiteral("The tax code %1 has been given more than once.").arg(t.RavlonTaxRateID));
        codes.insert(t.RavlonTaxRateID);
        if (t.TaxDescription.trimmed().isEmpty())
            throw Refusal(QStringLiteral("Please enter a description for every tax type."));
        checkPercentage(t.TaxPercentage);
    }
    // The default must be one of the codes being saved.
    if (!codes.contains(defaultTaxType))
        throw Refusal(QStringLiteral("Please choose the default tax type from the list."));

    Connection& connection = context.connection();
    clsParameters& parameters = writableParameters(context);
    // The fields changed below are restored from this copy if the transaction throws.
    const clsParameters before = parameters;
    try {
        runInTransaction(connection, [&] {
            Recordset stored = connection.OpenRecordset(
                QStringLiteral("SELECT RavlonTaxRateID, TaxDescription FROM RavlonTaxTypes"), {}, adOpenStatic);
            for (; !stored.eof(); stored.moveNext()) {
                const int code = stored.field(0).toInt();
                // Only stored types left out of the new list are removed, and each only when no
                // item or rate uses it as either tax code.
                if (codes.contains(code))
                    continue;
                // The code is given twice, once for each placeholder.
                const QVariantList uses{code, code};
                if (connection
                            .OpenRecordset(
                                QStringLiteral("SELECT COUNT(*) FROM Item WHERE TaxCode = ? OR SuppTaxCode = ?"), uses)
                            .field(0)
                            .toLong() > 0 ||
                    connection
                            .OpenRecordset(
                                QStringLiteral("SELECT COUNT(*) FROM Rates WHERE TaxCode = ? OR SuppTaxCode = ?"), uses)
                            .field(0)
                            .toLong() > 0)
                    throw Refusal(QStringLiteral("The tax type ") + stored.field(1).toString() +
                                  QStringLiteral(" cannot be removed because it is currently in use."));
                // A type in use stops the whole save at the first one found.
                connection.ExecuteSql(QStringLiteral("DELETE FROM RavlonTaxTypes WHERE RavlonTaxRateID = ?"), {code});
            }
            // The read of RavlonTaxTypes is closed before rows of that table are written.
            stored.close();
            for (const clsRavlonTaxType& t : types)
                saveRow(connection, QStringLiteral("RavlonTaxTypes"), t, clsRavlonTaxType::columns());
            if (applyToItemsAndRates) {
                // The same default fills both placeholders, so sales and purchase tax codes become
                // equal.
                const QVariantList codes2{defaultTaxType, defaultTaxType};
                connection.ExecuteSql(
                    QStringLiteral("UPDATE Item SET TaxCode = ?, SuppTaxCode = ? WHERE AllowTax = True"), codes2);
                connection.ExecuteSql(
                    QStringLiteral("UPDATE Rates SET TaxCode = ?, SuppTaxCode = ? WHERE AllowTax = True"), codes2);
            }
            // Set inside the body so that they are saved with the rest of the transaction.
            parameters.DefaultTaxType = defaultTaxType;
            parameters.DefaultTaxTypesSet = true;
            parameters.Save();
        });
    } catch (...) {
        // Memory goes back to the settings before the attempt, and the error goes on to the
        // caller.
        parameters = before;
        throw;
    }
    // Reached only when the transaction has succeeded.
    RefreshTaxTypes(context);
}

TaxAdjustmentResult AdjustTaxRate(Context& context, int taxCode, Money newPercentage, bool keepPricesExclTax)
{
    checkPercentage(newPercentage);
    Connection& connection = context.connection();
    clsParameters& parameters = writableParameters(context);
    const clsParameters before = parameters;
    TaxAdjustmentResult result;
    try {
        runInTransaction(connection, [&] {
            // Reset at the start of each run of the body, so the counts describe only the writes
            // of that run.
            result = {};
            Recordset type = connection.OpenRecordset(
                QStringLiteral("SELECT TaxPercentage FROM RavlonTaxTypes WHERE RavlonTaxRateID = ?"), {taxCode});
            if (type.eof())
                throw Refusal(QStringLiteral("There is no tax type with the code %1.").arg(taxCode));
            // One-entry lists make the conversions below use just this code's old and new
            // percentage.
            const TaxTypeList old{{{taxCode, type.field(0).toMoney(), QString()}}};
            type.close();
            const TaxTypeList now{{{taxCode, newPercentage, QString()}}};
            connection.ExecuteSql(
                QStringLiteral("UPDATE RavlonTaxTypes SET TaxPercentage = ? WHERE RavlonTaxRateID = ?"),
                {QVariant::fromValue(newPercentage), taxCode});
            // Whether this is the default code is decided before anything changes and governs both
            // the category prices and TaxPercentage.
            const bool isDefault = taxCode == parameters.DefaultTaxType;
            if (keepPricesExclTax) {
                const QVariantList code{taxCode};
                result.rates =
                    adjustPrices(connection, QStringLiteral("Rates"), QStringLiteral("Code"), {QStringLiteral("Rate")},
                                 QStringLiteral("AllowTax = True AND TaxCode = ?"), code, old, now, taxCode);
                QStringList itemPrices;
                // Items carry ten prices, Price1 to Price10, all converted.
                for (int i = 1; i <= 10; ++i)
                    itemPrices << QStringLiteral("Price%1").arg(i);
                result.items = adjustPrices(connection, QStringLiteral("Item"), QStringLiteral("Code"), itemPrices,
                                            QStringLiteral("AllowTax = True AND TaxCode = ?"), code, old, now, taxCode);
                // Only categories with NonVATAble = False, and only for the default code; the
                // filter takes no parameters.
                if (isDefault)
                    result.categories =
                        adjustPrices(connection, QStringLiteral("Categories"), QStringLiteral("CategoryName"),
                                     {QStringLiteral("RentalPrice"), QStringLiteral("InsurancePrice"),
                                      QStringLiteral("ContractPrice"), QStringLiteral("BuyingPrice1")},
                                     QStringLiteral("NonVATAble = False"), {}, old, now, taxCode);
                // Each matrix table names its owner column; the join keeps only prices of taxable
                // rates with this code.
                for (const auto& [table, key] :
                     {std::pair{"SpecialRatePrices", "SpecialId"}, std::pair{"CustomerRatePrices", "CustomerCode"},
                      std::pair{"CustomerCategoryRatePrices", "CustomerCategory"}}) {
                    Recordset prices = connection.OpenRecordset(
                        QStringLiteral("SELECT m.%2, m.RateCode, m.ExclUnitPrice FROM %1 m INNER JOIN Rates r "
                                       "ON m.RateCode = r.Code WHERE r.AllowTax = True AND r.TaxCode = ?")
                            .arg(QLatin1String(table), QLatin1String(key)),
                        code, adOpenStatic);
                    const QString update =
                        QStringLiteral("UPDATE %1 SET InclUnitPrice = ? WHERE %2 = ? AND RateCode LIKE ?")
                            .arg(QLatin1String(table), QLatin1String(key));
                    // A matrix price is rebuilt from its stored ExclUnitPrice at the new
                    // percentage, not from its old price with tax; each row is matched by owner
                    // and RateCode.
                    for (; !prices.eof(); prices.moveNext())
                        result.matrixPrices += connection.ExecuteSql(
                            update, {QVariant::fromValue(InclFromExcl(now, prices.field(2).toMoney(), taxCode)),
                                     prices.field(0).value(), prices.field(1).toString()});
                }
            }
            if (isDefault)
                parameters.TaxPercentage = newPercentage;
            // Set whether or not prices were kept, so start-up treats the adjustment as done
            // either way.
            parameters.ZATaxAdjusted = true;
            parameters.Save();
        });
    } catch (...) {
        parameters = before;
        throw;
    }
    RefreshTaxTypes(context);
    return result;
}

void SkipTaxAdjustment(Context& context)
{
    // Only the flag is saved; if saving throws, the flag is put back to false and the error goes
    // on.
    clsParameters& parameters = writableParameters(context);
    parameters.ZATaxAdjusted = true;
    try {
        parameters.Save();
    } catch (...) {
        parameters.ZATaxAdjusted = false;
        throw;
    }
}

}  // namespace rvh
