/*
 * Fills the database with demonstration data read from a JSON file. The file holds the company's
 * parameters and then lists of branches, categories, items, customers and reservations, which are
 * saved in that order. Each record's fields are set by column name through the type's column map.
 * Fields that the map does not take are removed first: a code handed to the save, or a branch
 * named by city, which is turned into the branch's colour or ID. Branches come first because items
 * and reservations look them up by city in the branches already saved. Dates may be given relative
 * to today.
 */
#include "DemoData.h"

#include "Context.h"
#include "Errors.h"
#include "Parameters.h"
#include "RecordMapping.h"
#include "ReservationPrice.h"
#include "customers/Customer.h"
#include "fleet/Branch.h"
#include "fleet/Category.h"
#include "fleet/Item.h"
#include "reservations/Reservation.h"

#include <QFile>
#include <QHash>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QRegularExpression>

namespace rvh {

namespace {

QDate dateOf(const QJsonValue& value, const QDate& today)
{
    // Matches "TODAY", "TODAY+3" or "TODAY-2". With no offset the capture is empty and toInt gives
    // 0, so plain "TODAY" is today itself, while "TODAY+3" is three days after it.
    static const QRegularExpression relative(QStringLiteral("^TODAY(?:([+-]\\d+))?$"));
    const QString text = value.toString().trimmed();
    if (const auto m = relative.match(text); m.hasMatch())
        return today.addDays(m.captured(1).toInt());
    // Any other text must be an ISO date (yyyy-MM-dd); anything else throws.
    const QDate date = QDate::fromString(text, Qt::ISODate);
    if (!date.isValid())
        throw Error(QStringLiteral("The demonstration data holds a date that is none: %1").arg(text));
    return date;
}

// Sets each field of the JSON object on the member its column maps to.
template <class T>
void assign(T& object, const QJsonObject& fields, std::span<const ColumnMap<T>> map, const QDate& today)
{
    for (auto field = fields.begin(); field != fields.end(); ++field) {
        // Column names match without regard to case. A field that names no column throws rather
        // than being skipped.
        const auto column = std::find_if(map.begin(), map.end(), [&](const ColumnMap<T>& c) {
            return field.key().compare(QLatin1String(c.column), Qt::CaseInsensitive) == 0;
        });
        if (column == map.end())
            throw Error(QStringLiteral("The demonstration data names no column %1.").arg(field.key()));
        const QJsonValue value = field.value();
        // The column's member pointer is a variant, and the if constexpr chain picks the
        // conversion by the member's type. Money goes through a double, and a time is read as
        // "HH:mm", with other text giving an invalid time. A member of any other type throws when
        // its field is met.
        std::visit(
            [&](auto member) {
                using V = std::remove_reference_t<decltype(object.*member)>;
                if constexpr (std::is_same_v<V, QString>)
                    object.*member = value.toString();
                else if constexpr (std::is_same_v<V, int>)
                    object.*member = value.toInt();
                else if constexpr (std::is_same_v<V, qint64>)
                    object.*member = value.toInteger();
                else if constexpr (std::is_same_v<V, bool>)
                    object.*member = value.toBool();
                else if constexpr (std::is_same_v<V, double>)
                    object.*member = value.toDouble();
                else if constexpr (std::is_same_v<V, Money>)
                    object.*member = Money::fromDouble(value.toDouble());
                else if constexpr (std::is_same_v<V, QDate>)
                    object.*member = dateOf(value, today);
                else if constexpr (std::is_same_v<V, QTime>)
                    object.*member = QTime::fromString(value.toString(), QStringLiteral("HH:mm"));
                else
                    throw Error(QStringLiteral("The demonstration data cannot set %1.").arg(field.key()));
            },
            column->member);
    }
}

// Takes a field out of the object, for the ones a save is given rather than a column.
QJsonValue take(QJsonObject& fields, const QString& name)
{
    // A field that is absent comes back undefined, which the callers test with isUndefined before
    // using it.
    QJsonValue value = fields.value(name);
    fields.remove(name);
    return value;
}

class DemoFiller {
public:
    DemoFiller(Context& context, const QDate& today) : m_context(context), m_today(today) {}

    void company(const QJsonObject& fields)
    {
        // The context's own parameters object is overwritten, so everything saved afterwards sees
        // the demonstration company.
        clsParameters& parameters = *m_context.gParameters;
        assign(parameters, fields, clsParameters::columns(), m_today);
        parameters.Save();
    }

    void branch(const QJsonObject& fields)
    {
        clsBranch branch(m_context);
        assign(branch, fields, clsBranch::columns(), m_today);
        branch.Save();
        // Branches are kept by lower-cased city for branchNamed. A second branch in the same city
        // replaces the first in the hash.
        m_branches.insert(branch.City.toLower(), branch);
    }

    void category(const QJsonObject& fields)
    {
        clsCategory category(m_context);
        assign(category, fields, clsCategory::columns(), m_today);
        category.SaveNew();
    }

    void item(QJsonObject fields)
    {
        const QString code = take(fields, QStringLiteral("Code")).toString();
        const QJsonObject details = take(fields, QStringLiteral("Details")).toObject();
        const QJsonValue city = take(fields, QStringLiteral("Branch"));
        clsItem item(m_context);
        assign(item, fields, clsItem::columns(), m_today);
        if (!city.isUndefined())
            item.Branch = branchNamed(city).Colour;
        assign(item.Details(), details, clsItemDetailsVehicle::columns(), m_today);
        item.Validate();
        item.Save(code);
    }

    void customer(QJsonObject fields)
    {
        const QString code = take(fields, QStringLiteral("Number")).toString();
        clsCustomer customer(m_context);
        // The record starts as a new customer, so the fields assigned next take precedence over
        // its defaults.
        customer.NewCustomer();
        assign(customer, fields, clsCustomer::masterColumns(), m_today);
        // Save reports a refusal as text, which is raised as a Refusal.
        if (const QString refused = customer.Save(code); !refused.isEmpty())
            throw Refusal(refused);
    }

    void reservation(QJsonObject fields)
    {
        const QString status = take(fields, QStringLiteral("Status")).toString();
        const QJsonValue start = take(fields, QStringLiteral("StartBranchID"));
        const QJsonValue end = take(fields, QStringLiteral("EndBranchID"));
        clsReservation r(m_context);
        assign(r, fields, clsReservation::columns(), m_today);
        if (!start.isUndefined())
            r.StartBranchID = branchNamed(start).ID;
        if (!end.isUndefined())
            r.EndBranchID = branchNamed(end).ID;
        // An empty category is taken from the reservation's item, so items must be saved before
        // reservations.
        if (r.Category.isEmpty())
            r.Category = r.Item().Category;
        if (r.ClientDescription.isEmpty() && !r.ClientCode.isEmpty()) {
            clsCustomer customer(m_context);
            if (customer.LoadFromId(r.ClientCode))
                r.ClientDescription = customer.Description;
        }
        r.Validate();
        // The price is recalculated from the assigned dates and item and stored on the reservation
        // before the status is set and the row saved.
        clsReservationPrice price(m_context, r);
        price.Recalculate();
        price.Store();
        if (!status.isEmpty())
            r.setStatus(status);
        r.Save();
    }

private:
    // The city lookup ignores case, and an unknown city throws Error. The reference points into
    // m_branches, to which Fill adds nothing once the branches list is done.
    const clsBranch& branchNamed(const QJsonValue& city)
    {
        const auto found = m_branches.constFind(city.toString().toLower());
        if (found == m_branches.cend())
            throw Error(QStringLiteral("The demonstration data names no branch %1.").arg(city.toString()));
        return *found;
    }

    Context& m_context;
    QDate m_today;
    QHash<QString, clsBranch> m_branches;
};

}  // namespace

void DemoDataFile::Fill(Context& context, const QDate& today)
{
    QFile file(m_path);
    // A file that cannot be opened and a file that is not a JSON object both give the missing-data
    // text, the second with the parser's message added.
    if (!file.open(QIODevice::ReadOnly))
        throw Error(demoDataMissingText());
    QJsonParseError parsed;
    const QJsonDocument document = QJsonDocument::fromJson(file.readAll(), &parsed);
    if (parsed.error != QJsonParseError::NoError || !document.isObject())
        throw Error(demoDataMissingText() + QStringLiteral(" (") + parsed.errorString() + QLatin1Char(')'));
    const QJsonObject data = document.object();
    // A list that is absent, or not an array, yields no records. An entry that is not an object is
    // passed on as an empty object.
    const auto each = [&](const char* list, auto&& save) {
        for (const auto& record : data.value(QLatin1String(list)).toArray())
            save(record.toObject());
    };
    DemoFiller filler(context, today);
    // A missing "company" object assigns nothing but still saves the parameters.
    filler.company(data.value(QStringLiteral("company")).toObject());
    each("branches", [&](const QJsonObject& o) { filler.branch(o); });
    each("categories", [&](const QJsonObject& o) { filler.category(o); });
    each("items", [&](const QJsonObject& o) { filler.item(o); });
    each("customers", [&](const QJsonObject& o) { filler.customer(o); });
    each("reservations", [&](const QJsonObject& o) { filler.reservation(o); });
}

}  // namespace rvh
