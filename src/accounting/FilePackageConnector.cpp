#include "accounting/FilePackageConnector.h"

#include "Errors.h"

#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLockFile>
#include <QSaveFile>
#include <algorithm>

namespace rvh {

namespace {

constexpr const char* kNumber = "Number";
constexpr int kLockWaitMs = 10000;

QString codeOf(const QVariantMap& account)
{
    return account.value(QLatin1String(kNumber)).toString().trimmed();
}

}  // namespace

FilePackageConnector::FilePackageConnector(QString folder) : m_folder(std::move(folder)) {}

QString FilePackageConnector::pathOf(const char* file) const
{
    if (m_folder.isEmpty() || !QDir(m_folder).exists())
        throw Error(QStringLiteral("The accounting package folder \"%1\" cannot be found.").arg(m_folder));
    return QDir(m_folder).filePath(QLatin1String(file));
}

QList<QVariantMap> FilePackageConnector::readList(const Ledger& ledger) const
{
    const QString path = pathOf(ledger.file);
    QFile file(path);
    if (!file.exists())
        return {};
    if (!file.open(QIODevice::ReadOnly))
        throw Error(
            QStringLiteral("The accounting package file \"%1\" cannot be read: %2").arg(path, file.errorString()));
    QJsonParseError parseError;
    const QJsonDocument document = QJsonDocument::fromJson(file.readAll(), &parseError);
    if (parseError.error != QJsonParseError::NoError || !document.isObject() ||
        !document.object().value(QLatin1String(ledger.key)).isArray())
        throw Error(QStringLiteral("The accounting package file \"%1\" cannot be read: it is damaged (%2).")
                        .arg(path, parseError.error != QJsonParseError::NoError
                                       ? parseError.errorString()
                                       : QStringLiteral("no \"%1\" list").arg(QLatin1String(ledger.key))));
    QList<QVariantMap> list;
    for (const QJsonValue& entry : document.object().value(QLatin1String(ledger.key)).toArray())
        list.append(entry.toObject().toVariantMap());
    return list;
}

std::optional<QVariantMap> FilePackageConnector::find(const Ledger& ledger, const QString& code) const
{
    for (const QVariantMap& account : readList(ledger))
        if (codeOf(account).compare(code.trimmed(), Qt::CaseInsensitive) == 0)
            return account;
    return std::nullopt;
}

void FilePackageConnector::write(const Ledger& ledger, const QVariantMap& account)
{
    const QString code = codeOf(account);
    if (code.isEmpty())
        throw Error(QStringLiteral("An account without a code cannot be written to the accounting package."));
    const QString path = pathOf(ledger.file);

    QLockFile lock(QDir(m_folder).filePath(QStringLiteral("ledgers.lock")));
    if (!lock.tryLock(kLockWaitMs))
        throw Error(QStringLiteral("The accounting package is in use by another workstation. Please try again."));

    QList<QVariantMap> list = readList(ledger);
    const auto same = [&](const QVariantMap& a) { return codeOf(a).compare(code, Qt::CaseInsensitive) == 0; };
    const auto found = std::find_if(list.begin(), list.end(), same);
    if (found != list.end())
        *found = account;
    else
        list.append(account);
    std::stable_sort(list.begin(), list.end(), [](const QVariantMap& a, const QVariantMap& b) {
        return codeOf(a).compare(codeOf(b), Qt::CaseInsensitive) < 0;
    });

    QJsonArray array;
    for (const QVariantMap& a : list)
        array.append(QJsonObject::fromVariantMap(a));
    QJsonObject root;
    root.insert(QLatin1String(ledger.key), array);

    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(QJsonDocument(root).toJson(QJsonDocument::Indented)) < 0 ||
        !file.commit())
        throw Error(
            QStringLiteral("The accounting package file \"%1\" cannot be written: %2").arg(path, file.errorString()));
}

std::optional<QVariantMap> FilePackageConnector::ReadCustomer(const QString& code)
{
    return find(kCustomers, code);
}

void FilePackageConnector::WriteCustomer(const QVariantMap& account)
{
    write(kCustomers, account);
}

bool FilePackageConnector::CustomerExists(const QString& code)
{
    return ReadCustomer(code).has_value();
}

QList<QVariantMap> FilePackageConnector::ListCustomers()
{
    return readList(kCustomers);
}

QList<clsCustomerCategoryInfo> FilePackageConnector::ListCustomerCategories()
{
    QList<clsCustomerCategoryInfo> categories;
    for (const QVariantMap& entry : readList(kCategories))
        categories.append(
            {entry.value(QStringLiteral("Code")).toInt(), entry.value(QStringLiteral("Description")).toString()});
    std::stable_sort(
        categories.begin(), categories.end(),
        [](const clsCustomerCategoryInfo& a, const clsCustomerCategoryInfo& b) { return a.Code < b.Code; });
    return categories;
}

std::optional<QVariantMap> FilePackageConnector::ReadSupplier(const QString& code)
{
    return find(kSuppliers, code);
}

void FilePackageConnector::WriteSupplier(const QVariantMap& account)
{
    write(kSuppliers, account);
}

bool FilePackageConnector::SupplierExists(const QString& code)
{
    return ReadSupplier(code).has_value();
}

QList<QVariantMap> FilePackageConnector::ListSuppliers()
{
    return readList(kSuppliers);
}

}  // namespace rvh
