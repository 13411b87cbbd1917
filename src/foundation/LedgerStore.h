#pragma once

// Where the ledger records of an account kind (customers, suppliers) live: the
// system's own master table, or the ledger of the accounting package the
// workstation links. Both ledgers are kept by this one template; a kind gives
// its table, columns and package calls through a traits struct:
//
//   struct Traits {
//       using Record = ...;  // holds Number, Description and a private m_storedCode,
//                            // and befriends LedgerStore<Traits>
//       using Store = ...;   // the class that derives from LedgerStore<Traits>
//       using Ledger = ...;  // the package's interface for the kind
//       static QString masterTable();
//       static std::span<const ColumnMap<Record>> masterColumns();  // the code column first
//       static std::span<const ColumnMap<Record>> packageFields();
//       static std::optional<QVariantMap> read(Ledger&, const QString& code);
//       static void write(Ledger&, const QVariantMap& account);
//       static bool exists(Ledger&, const QString& code);
//       static QList<QVariantMap> list(Ledger&);
//   };
//
// Codes are compared as the data layer compares codes: exactly, without regard to case.

#include "Context.h"
#include "DataAccess.h"
#include "RecordFields.h"

#include <QHash>
#include <QList>
#include <QString>
#include <QVariantMap>
#include <functional>
#include <memory>
#include <optional>
#include <utility>

namespace rvh {

template <class Traits>
class LedgerStore : public std::enable_shared_from_this<typename Traits::Store> {
public:
    using Record = typename Traits::Record;
    using Ledger = typename Traits::Ledger;

    LedgerStore(const LedgerStore&) = delete;
    LedgerStore& operator=(const LedgerStore&) = delete;

    // The package's ledger when one is given, else the master table.
    bool LinksPackage() const { return m_ledger != nullptr; }
    Context& context() const { return m_context; }
    // Throws Error when no database is open.
    Connection& connection() const
    {
        if (!m_context.gConnection)
            throw Error(QStringLiteral("No database is open."));
        return *m_context.gConnection;
    }

    bool Exists(const QString& code)
    {
        if (m_ledger)
            return Traits::exists(*m_ledger, code);
        return !connection().OpenRecordset(selectByCode(QStringLiteral("[Number]")), {code}).eof();
    }

    // Every record's ledger fields, by code, each marked as stored under its code.
    QList<Record> List()
    {
        QList<Record> records;
        const auto add = [&](const auto& load) {
            Record record(m_context, this->shared_from_this());
            load(record);
            record.m_storedCode = record.Number;
            records.append(record);
        };
        if (m_ledger) {
            for (const QVariantMap& account : Traits::list(*m_ledger))
                add([&](Record& r) { loadFields(r, account, Traits::packageFields()); });
        } else {
            Recordset rs = connection().OpenRecordset(QStringLiteral("SELECT * FROM ") + Traits::masterTable() +
                                                      QStringLiteral(" ORDER BY [Number]"));
            for (; !rs.eof(); rs.moveNext())
                add([&](Record& r) { loadColumns(r, rs, Traits::masterColumns()); });
        }
        return records;
    }

    std::optional<QString> Description(const QString& code)
    {
        if (m_ledger) {
            const std::optional<QVariantMap> account = Traits::read(*m_ledger, code);
            if (!account)
                return std::nullopt;
            return account->value(QStringLiteral("Description")).toString();
        }
        Recordset rs = connection().OpenRecordset(selectByCode(QStringLiteral("Description")), {code});
        if (rs.eof())
            return std::nullopt;
        return rs.field(0).toString();
    }

    // Code and name of every record, by code.
    QList<std::pair<QString, QString>> Descriptions()
    {
        QList<std::pair<QString, QString>> list;
        if (m_ledger) {
            for (const QVariantMap& account : Traits::list(*m_ledger))
                list.append({account.value(QStringLiteral("Number")).toString(),
                             account.value(QStringLiteral("Description")).toString()});
            return list;
        }
        Recordset rs = connection().OpenRecordset(QStringLiteral("SELECT [Number], Description FROM ") +
                                                  Traits::masterTable() + QStringLiteral(" ORDER BY [Number]"));
        for (; !rs.eof(); rs.moveNext())
            list.append({rs.field(0).toString(), rs.field(1).toString()});
        return list;
    }

    // Reads the code's ledger record into a copy of the record, then what
    // `beside` reads from the system's own tables; on success the copy, marked
    // as stored under its code, replaces the record. False, leaving the record
    // as it was, when no record has the code.
    bool Load(const QString& code, Record& record, const std::function<void(Record&)>& beside = {})
    {
        Record loaded = record;
        if (!ReadRecord(code, loaded))
            return false;
        if (beside)
            beside(loaded);
        loaded.m_storedCode = loaded.Number;
        record = loaded;
        return true;
    }

    // Saves the record under the code the user typed, in one transaction: an
    // update when it was loaded under that code, else a new record, refused when
    // the code is taken. `beside` checks and writes what the system keeps in its
    // own tables; the ledger record is written last, so that a package write is
    // the final step. On success the record takes the code; on failure it keeps
    // its values. Returns the error text, empty on success.
    QString SaveUnderCode(Record& record, const QString& code, const QString& caption,
                          const std::function<void(Record& saved)>& beside)
    {
        const QString typed = code.trimmed();
        if (typed.isEmpty())
            return QStringLiteral("Please enter a code for the ") + caption.toLower() + QStringLiteral(".");
        // A new code, or another one than it was loaded under, makes a new record.
        const bool isNew =
            record.m_storedCode.isEmpty() || record.m_storedCode.compare(typed, Qt::CaseInsensitive) != 0;
        Record saved = record;
        saved.Number = isNew ? typed : record.m_storedCode;
        try {
            runInTransaction(connection(), [&] {
                if (isNew && Exists(saved.Number))
                    throw Error(QStringLiteral("A ") + caption.toLower() + QStringLiteral(" with the code ") +
                                saved.Number + QStringLiteral(" already exists."));
                beside(saved);
                WriteRecord(saved, isNew);
            });
        } catch (const Error& e) {
            return e.message();
        }
        saved.m_storedCode = saved.Number;
        record = saved;
        return {};
    }

protected:
    LedgerStore(Context& context, std::shared_ptr<Ledger> ledger) : m_context(context), m_ledger(std::move(ledger)) {}
    ~LedgerStore() = default;

    // The package's ledger; null for the master table.
    Ledger* linkedLedger() const { return m_ledger.get(); }

    // The ledger fields only; false when no record has the code.
    bool ReadRecord(const QString& code, Record& record)
    {
        if (m_ledger) {
            const std::optional<QVariantMap> account = Traits::read(*m_ledger, code);
            if (!account)
                return false;
            loadFields(record, *account, Traits::packageFields());
            return true;
        }
        Recordset rs = connection().OpenRecordset(selectByCode(QStringLiteral("*")), {code});
        if (rs.eof())
            return false;
        loadColumns(record, rs, Traits::masterColumns());
        return true;
    }

    void WriteRecord(const Record& record, bool isNew)
    {
        if (m_ledger) {
            Traits::write(*m_ledger, fieldsOf(record, Traits::packageFields()));
            return;
        }
        Connection& db = connection();
        const auto columns = Traits::masterColumns();
        if (!isNew) {
            QVariantList values = columnValues(record, columns, Updated);
            values << record.Number;
            // A record deleted meanwhile by another workstation is written again rather than lost.
            if (db.ExecuteSql(updateStatement(Traits::masterTable(), columns, QStringLiteral("[Number] LIKE ?")),
                              values) > 0)
                return;
        }
        db.ExecuteSql(insertStatement(Traits::masterTable(), columns), columnValues(record, columns, Inserted));
    }

private:
    static QString selectByCode(const QString& what)
    {
        return QStringLiteral("SELECT ") + what + QStringLiteral(" FROM ") + Traits::masterTable() +
               QStringLiteral(" WHERE [Number] LIKE ?");
    }

    Context& m_context;
    std::shared_ptr<Ledger> m_ledger;
};

// The names of a ledger's records by code, read one at a time or, once
// CacheAllDescriptions has run, from memory.
template <class Store>
class LedgerDescFinder {
public:
    void CacheAllDescriptions()
    {
        m_cache.clear();
        for (const auto& [code, name] : m_store->Descriptions())
            m_cache.insert(code.toUpper(), name);
        m_cached = true;
    }
    // The name, or NoDescriptionFoundMessage when no record has the code.
    QString FindDescription(const QString& code)
    {
        if (!m_cached)
            return LoadDescriptionFromDB(code);
        const auto found = m_cache.constFind(code.toUpper());
        return found == m_cache.constEnd() ? NoDescriptionFoundMessage : *found;
    }
    QString LoadDescriptionFromDB(const QString& code)
    {
        return m_store->Description(code).value_or(NoDescriptionFoundMessage);
    }

    QString NoDescriptionFoundMessage;

protected:
    explicit LedgerDescFinder(std::shared_ptr<Store> store) : m_store(std::move(store)) {}

private:
    std::shared_ptr<Store> m_store;
    bool m_cached = false;
    QHash<QString, QString> m_cache;  // upper-cased code -> name
};

}  // namespace rvh
