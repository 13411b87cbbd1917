/*
 * Reads Pastel's customer and supplier accounts from the company folder's record files through the
 * data dictionary, falling back to or merging with the accounts of the connector it wraps.
 * WithPackageRecordFiles decides at start-up whether to wrap; it wraps only for the Pastel
 * interface over a folder holding *.DAT files. Each read opens a fresh recordset on the wrapped
 * connector's data path and turns every dictionary field of a row into a map value. Writes,
 * documents, journals and withdrawals pass straight to the wrapped connector.
 */
#include "accounting/PackageRecordFiles.h"

#include "Money.h"
#include "accounting/FilePackageConnector.h"

#include <QDate>
#include <QDir>
#include <algorithm>

namespace rvh {

namespace {

// Values as the connector's files hold them: money as exact text, dates as dates.
QVariant ledgerValue(const QVariant& value)
{
    // Doubles become exact Money text and strings lose surrounding spaces, so accounts from both
    // sources compare and display alike.
    if (value.typeId() == QMetaType::Double)
        return Money::fromDouble(value.toDouble()).toSqlText();
    if (value.typeId() == QMetaType::QString)
        return value.toString().trimmed();
    return value;
}

QString numberOf(const QVariantMap& account)
{
    return account.value(QStringLiteral("Number")).toString().trimmed();
}

// The record files' accounts, then those only the connector's files hold, by Number.
QList<QVariantMap> merged(QList<QVariantMap> packaged, const QList<QVariantMap>& filed)
{
    for (const QVariantMap& account : filed) {
        const QString number = numberOf(account);
        // The match ignores case: a filed account "abc" is dropped when the record files hold
        // "ABC", and the record files' copy is kept.
        const bool held = std::any_of(packaged.begin(), packaged.end(), [&](const QVariantMap& a) {
            return numberOf(a).compare(number, Qt::CaseInsensitive) == 0;
        });
        if (!held)
            packaged.append(account);
    }
    // Example: packaged [B, D] and filed [a, C] become [B, D, a, C], then sort to [a, B, C, D].
    // The sort is stable, so accounts whose numbers differ only in case keep the record files' one
    // first.
    std::stable_sort(packaged.begin(), packaged.end(), [](const QVariantMap& a, const QVariantMap& b) {
        return numberOf(a).compare(numberOf(b), Qt::CaseInsensitive) < 0;
    });
    return packaged;
}

}  // namespace

bool HoldsPackageRecordFiles(const QString& dataPath)
{
    // An empty path is refused outright, because QDir over an empty path would list the current
    // directory instead.
    return !dataPath.isEmpty() &&
           !QDir(dataPath).entryList({QStringLiteral("*.DAT"), QStringLiteral("*.dat")}, QDir::Files).isEmpty();
}

PackageRecordFilesConnector::PackageRecordFilesConnector(std::shared_ptr<PackageConnector> files,
                                                         PastelDictionary dictionary)
    : m_files(std::move(files)), m_dictionary(std::move(dictionary))
{
}

QList<QVariantMap> PackageRecordFilesConnector::records(const QString& table, const QString& code)
{
    PastelRecordset rs(m_dictionary, m_files->DataPath());
    // The code is a quoted value of the query, its quotes doubled: it cannot change the query.
    QString sql = QStringLiteral("SELECT * FROM [") + table + QLatin1Char(']');
    // A blank or whitespace-only code selects every account. A code like O'Neil becomes the
    // literal 'O''Neil'.
    if (!code.trimmed().isEmpty())
        sql += QStringLiteral(" WHERE Number = '") + QString(code.trimmed()).replace(u'\'', QStringLiteral("''")) +
               QLatin1Char('\'');
    sql += QStringLiteral(" ORDER BY Number");
    rs.OpenRS(sql);
    // Every caller checks that the table exists in the dictionary before calling, so def is found.
    // Each map gets every field of the table's definition, in the dictionary's terms.
    const PastelTableDef* def = m_dictionary.table(table);
    QList<QVariantMap> accounts;
    for (; !rs.Eof(); rs.MoveNext()) {
        QVariantMap account;
        for (const PastelFieldDef& field : def->fields)
            account.insert(field.name, ledgerValue(rs.Fields(field.name)));
        accounts.append(account);
    }
    return accounts;
}

std::optional<QVariantMap> PackageRecordFilesConnector::ReadCustomer(const QString& code)
{
    // An account missing from the record files, or a dictionary without the table, sends the
    // lookup to the connector's files.
    if (m_dictionary.table(kPackageCustomerTable)) {
        const QList<QVariantMap> found = records(kPackageCustomerTable, code);
        if (!found.isEmpty())
            return found.first();
    }
    return m_files->ReadCustomer(code);
}

QList<QVariantMap> PackageRecordFilesConnector::ListCustomers()
{
    if (!m_dictionary.table(kPackageCustomerTable))
        return m_files->ListCustomers();
    // The full list of the record files is read on each call and the connector's accounts are
    // merged into it.
    return merged(records(kPackageCustomerTable, QString()), m_files->ListCustomers());
}

std::optional<QVariantMap> PackageRecordFilesConnector::ReadSupplier(const QString& code)
{
    if (m_dictionary.table(kPackageSupplierTable)) {
        const QList<QVariantMap> found = records(kPackageSupplierTable, code);
        if (!found.isEmpty())
            return found.first();
    }
    return m_files->ReadSupplier(code);
}

QList<QVariantMap> PackageRecordFilesConnector::ListSuppliers()
{
    if (!m_dictionary.table(kPackageSupplierTable))
        return m_files->ListSuppliers();
    return merged(records(kPackageSupplierTable, QString()), m_files->ListSuppliers());
}

std::shared_ptr<PackageConnector> WithPackageRecordFiles(std::shared_ptr<PackageConnector> package,
                                                         AccountingInterface accountingInterface,
                                                         const QString& programFolder, int packageVersion)
{
    // A null package, another interface, or a folder without record files is returned unchanged,
    // so callers can always use the result.
    if (!package || accountingInterface != AccountingInterface::Pastel || !HoldsPackageRecordFiles(package->DataPath()))
        return package;
    auto wrapped = std::make_shared<PackageRecordFilesConnector>(
        package, PastelDictionary::Load(DataDictionaryFolder(programFolder, packageVersion)));
    // Documents name accounts the record files hold.
    if (auto* files = dynamic_cast<FilePackageConnector*>(package.get()))
        files->checkAccountsAgainst(*wrapped);
    return wrapped;
}

}  // namespace rvh
