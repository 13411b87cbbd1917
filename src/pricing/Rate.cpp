/*
 * Keeps rates in the Rates table and answers what the rate window and the delete action ask of
 * them. clsRate moves between row and fields through its one column map, which loading, the
 * overlong-text check and saveRow all share, so a new column is added there once. SaveChecked
 * checks the "Edit Rates" right first, then runs CheckRules and Save in one transaction. The price
 * getters and setters convert through the context's tax types only when taxApplies. collRates
 * loads and searches rates in memory, and deletes one only after the kRateUses tables and the
 * supervisor shifts show it is free, checking again after the user confirms.
 */
#include "Rate.h"

#include "Context.h"
#include "DataAccess.h"
#include "Errors.h"
#include "Tax.h"
#include "TextSizes.h"
#include "Users.h"
#include "fleet/FleetRights.h"

#include <QUuid>
#include <array>

namespace rvh {

namespace {

// Drops the milliseconds and keeps the date, hour, minute and second: 10:15:30.750 becomes
// 10:15:30. The constructor and Save stamp their dates through it.
QDateTime toTheSecond(const QDateTime& at)
{
    const QTime t = at.time();
    return QDateTime(at.date(), QTime(t.hour(), t.minute(), t.second()));
}

// Used for the scale-item rule. An empty text is not all digits. QChar::isDigit accepts any
// Unicode decimal digit, not only 0 to 9.
bool isAllDigits(const QString& text)
{
    if (text.isEmpty())
        return false;
    for (const QChar c : text)
        if (!c.isDigit())
            return false;
    return true;
}

// The columns that name a rate, one per table that may use one.
struct RateUse {
    const char* table;
    const char* column;
};
// RateInUse queries these in order and stops at the first hit. The count in the array type must
// match the entries listed, so adding a table means raising it.
constexpr std::array<RateUse, 11> kRateUses{{
    {"AdditionalCostsPaymentReceived", "Rate"},
    {"ContractAdditionalCosts", "Rate"},
    {"ContractSubhireFixedAddCosts", "Rate"},
    {"Damages", "Rate"},
    {"GroupAdditionalCosts", "Rate"},
    {"ReservationAdditionalCosts", "RateCode"},
    {"SubhireAdditionalCosts", "RateCode"},
    {"SubhireDeductions", "RateCode"},
    {"TransactionDeleteLog", "ItemDeleted"},
    {"TransactionLines", "Rate"},
    {"Users", "GratuityRateCode"},
}};

// Keeping rates is the "Edit Rates" right's, whichever window asks.
void requireEditRates(const Context& context)
{
    // A context without a user is refused like a user lacking the right. The message uses the
    // lowercased plural caption, so with "Rates" it reads "You do not have the rights to edit
    // rates."
    if (!context.gUser || !context.gUser->CheckPermission(kEditRates))
        throw Refusal(QStringLiteral("You do not have the rights to edit ") +
                      context.captions().RateCaptionPlural().toLower() + QStringLiteral("."));
}

}  // namespace

clsRate::clsRate(Context& context) : m_context(&context)
{
    // Both dates start equal and to the second, so a rate never saved shows the same created and
    // modified time.
    DateCreated = toTheSecond(context.clock().now());
    DateModified = DateCreated;
}

std::span<const ColumnMap<clsRate>> clsRate::columns()
{
    using R = clsRate;
    // The names on the left are the Rates table's columns and the members on the right hold them;
    // "Rate" holds RateIncl, the price with tax. IRate's members are cast to clsRate member
    // pointers so one map type covers both. Only Code, GUID and DateCreated carry Loaded |
    // Inserted.
    static const ColumnMap<R> map[] = {
        {"Code", static_cast<QString R::*>(&IRate::Code), Loaded | Inserted},
        {"Description", static_cast<QString R::*>(&IRate::Description)},
        {"AllowTax", static_cast<bool R::*>(&IRate::AllowTax)},
        {"BarItem", &R::BarItem},
        {"ComponentItem", &R::ComponentItem},
        {"LinkedMenuItem", &R::LinkedMenuItem},
        {"MenuItem", &R::MenuItem},
        {"PastelCode", &R::PastelCode},
        {"POSItem", &R::POSItem},
        {"Rate", &R::RateIncl},
        {"UserDefined1", &R::m_UserDefined1},
        {"UserDefined2", &R::m_UserDefined2},
        {"UserDefined3", &R::m_UserDefined3},
        {"UserDefined4", &R::m_UserDefined4},
        {"UserDefined5", &R::m_UserDefined5},
        {"Barcode", &R::Barcode},
        {"ShopItem", &R::ShopItem},
        {"MultipleItem", &R::MultipleItem},
        {"PhysicalQty", &R::PhysicalQty},
        {"POSCategory", &R::POSCategory},
        {"PayoutItem", &R::PayoutItem},
        {"MunicipalItem", &R::MunicipalItem},
        {"DisplayOnInvoice", &R::DisplayOnInvoice},
        {"ScaleItem", &R::ScaleItem},
        {"DeductBeforeComm", &R::DeductBeforeComm},
        {"RefundableChargeItem", &R::RefundableChargeItem},
        {"Blocked", &R::Blocked},
        {"AddBeforeComm", &R::AddBeforeComm},
        {"WSItem", &R::WSItem},
        {"GUID", &R::GUID, Loaded | Inserted},
        {"DateCreated", &R::DateCreated, Loaded | Inserted},
        {"DateModified", &R::DateModified},
        {"BBITem", &R::BBItem},
        {"Density", &R::Density},
        {"MeasurementType", &R::Measurement},
        {"ProductType", &R::Product},
        {"TaxCode", &R::TaxCode},
        {"SuppTaxCode", &R::SuppTaxCode},
        {"XeroTrackingCategoryID", &R::XeroTrackingCategoryID},
        {"XeroTrackingCategoryOptionID", &R::XeroTrackingCategoryOptionID},
    };
    return map;
}

void clsRate::LoadFromId(const QString& code)
{
    Recordset rs =
        m_context->connection().OpenRecordset(QStringLiteral("SELECT * FROM Rates WHERE Code LIKE ?"), {code});
    // With no row, the object is replaced by a fresh rate that keeps only the code asked for.
    // Every field from an earlier load is dropped, and DateCreated becomes now.
    if (rs.eof()) {
        clsRate fresh(*m_context);
        fresh.Code = code;
        *this = std::move(fresh);
        return;
    }
    LoadFromRs(rs);
}

void clsRate::LoadFromRs(const Recordset& rs)
{
    loadColumns(*this, rs, columns());
}

bool clsRate::RateExist(const QString& code) const
{
    return !m_context->connection()
                .OpenRecordset(QStringLiteral("SELECT Code FROM Rates WHERE Code LIKE ?"), {code})
                .eof();
}

bool clsRate::RateDescExist(const QString& description, const QString& code) const
{
    // The rate's own code is left out, so a rate saved under its unchanged description does not
    // find itself.
    return !m_context->connection()
                .OpenRecordset(QStringLiteral("SELECT Code FROM Rates WHERE Description LIKE ? AND Code NOT LIKE ?"),
                               {description, code})
                .eof();
}

bool clsRate::RateBarcodeExist(const QString& barcode, const QString& code) const
{
    // As with descriptions, the rate's own barcode never counts against it.
    return !m_context->connection()
                .OpenRecordset(QStringLiteral("SELECT Code FROM Rates WHERE Barcode LIKE ? AND Code NOT LIKE ?"),
                               {barcode, code})
                .eof();
}

bool clsRate::RateInCashup(const QString& code) const
{
    // Any line of the rate counts, not only the first one the database happens to return.
    return !m_context->connection()
                .OpenRecordset(QStringLiteral("SELECT TOP 1 TSS.Status FROM TransactionLines TL, TransactionHeader TH, "
                                              "TransactionShift TS, TransactionSupervisorShift TSS "
                                              "WHERE TL.Rate LIKE ? AND TL.TransID = TH.ID "
                                              "AND TH.ShiftNumber LIKE TS.ShiftNumber "
                                              "AND TS.SupervisorShiftNumber LIKE TSS.Number AND TSS.Status = True"),
                               {code})
                .eof();
}

void clsRate::Save()
{
    // Checked here as well as in CheckRules, so even a plain Save of a blank or spaces-only code
    // throws Error before any query runs.
    if (Code.trimmed().isEmpty())
        throw Error(QStringLiteral("A rate needs a code before it can be saved."));
    Connection& connection = m_context->connection();
    // The work is done on a copy. If the length check or the transaction throws, this object keeps
    // its old DateModified, GUID and DateCreated; the copy replaces it only after both succeed.
    clsRate saved = *this;
    saved.DateModified = toTheSecond(m_context->clock().now());
    // Runs before the transaction, so text too long for a column is refused without touching the
    // database.
    refuseOverlongText(QStringLiteral("Rates"), saved, columns());
    runInTransaction(connection, [&] {
        // The lambda fills the fields a new row needs: a braced, upper-case GUID, and a creation
        // date equal to this save's DateModified.
        saveRow(connection, QStringLiteral("Rates"), saved, columns(), false, [](clsRate& rate) {
            rate.GUID = QUuid::createUuid().toString(QUuid::WithBraces).toUpper();
            rate.DateCreated = rate.DateModified;
        });
    });
    *this = std::move(saved);
}

void clsRate::CheckRules(bool isNew) const
{
    // Rules are checked in order and the first broken one throws, so a blank code is reported
    // before a duplicate description or barcode.
    const QString caption = m_context->captions().RateCaption();
    if (Code.trimmed().isEmpty())
        throw Refusal(QStringLiteral("Please enter a code for the ") + caption.toLower() + QStringLiteral("."));
    // Only a new rate's code must be free, since an edited rate is already stored under its own
    // code.
    if (isNew && RateExist(Code))
        throw Refusal(QStringLiteral("A ") + caption.toLower() +
                      QStringLiteral(" with the specified code already exists."));
    // Unique descriptions depend on a company parameter. Blank descriptions, like blank barcodes
    // below, are never compared.
    if (m_context->parameters().UniqueRateDesc && !Description.trimmed().isEmpty() && RateDescExist(Description, Code))
        throw Refusal(QStringLiteral("The description entered is already used by another ") + caption.toLower() +
                      QStringLiteral("."));
    if (!Barcode.trimmed().isEmpty() && RateBarcodeExist(Barcode, Code))
        throw Refusal(QStringLiteral("The barcode entered is already used by another ") + caption.toLower() +
                      QStringLiteral("."));
    // Spaces around the code are ignored: " 0123 " passes and "12A" is refused.
    if (ScaleItem && !isAllDigits(Code.trimmed()))
        throw Refusal(QStringLiteral("Scale Items can only contain a numeric code."));
}

void clsRate::SaveChecked(bool isNew)
{
    // The right is checked before the transaction, so a user without it causes no database reads.
    requireEditRates(*m_context);
    runInTransaction(m_context->connection(), [&] {
        // The rule queries run in the same transaction as the write, so the checks and the save
        // form one unit.
        CheckRules(isNew);
        Save();
    });
}

bool clsRate::taxApplies() const
{
    // The company switch and the rate's own flag must both be on. With either off the stored price
    // is used as it is, so a RateIncl of 115.00 gives a RateExcl of 115.00.
    return m_context->parameters().TaxAllow && AllowTax;
}

Money clsRate::RateExcl() const
{
    return taxApplies() ? ExclFromIncl(TaxTypesOf(*m_context), RateIncl, TaxCode) : RateIncl;
}

void clsRate::setRateExcl(Money price)
{
    // Only RateIncl is stored, so setting a price without tax converts it to the included price
    // using the sales tax code.
    RateIncl = taxApplies() ? InclFromExcl(TaxTypesOf(*m_context), price, TaxCode) : price;
}

Money clsRate::RateExclSupp() const
{
    // Converts with purchaseTaxCode rather than TaxCode; the value converted is still the one
    // stored RateIncl.
    return taxApplies() ? ExclFromIncl(TaxTypesOf(*m_context), RateIncl, purchaseTaxCode()) : RateIncl;
}

void clsRate::setRateExclSupp(Money price)
{
    RateIncl = taxApplies() ? InclFromExcl(TaxTypesOf(*m_context), price, purchaseTaxCode()) : price;
}

QString& clsRate::userDefined(int index)
{
    // Maps an index to a member: 0 gives m_UserDefined1 and 4 gives m_UserDefined5. checkSubscript
    // rejects anything outside 0 to 4 before the array is read.
    static constexpr std::array<QString clsRate::*, kUserFields> fields{
        &clsRate::m_UserDefined1, &clsRate::m_UserDefined2, &clsRate::m_UserDefined3, &clsRate::m_UserDefined4,
        &clsRate::m_UserDefined5};
    checkSubscript(index, kUserFields);
    return this->*fields[size_t(index)];
}

QString clsRate::UserDefined(int index) const
{
    // Reuses the non-const lookup but returns a copy, so the const object is not changed.
    return const_cast<clsRate*>(this)->userDefined(index);
}

void clsRate::setUserDefined(int index, const QString& text)
{
    userDefined(index) = text;
}

clsRate& collRates::Add(const clsRate& rate)
{
    return append(rate);
}

void collRates::FillFromRS(Recordset& rs)
{
    // Reads from wherever the recordset stands to its end and appends without clearing, which
    // leaves rs at eof. Load clears the list first.
    for (; !rs.eof(); rs.moveNext()) {
        clsRate rate(*m_context);
        rate.LoadFromRs(rs);
        m_items.push_back(std::move(rate));
    }
}

void collRates::Load(const QString& filter, const QString& order, const QVariantList& params)
{
    QString sql = QStringLiteral("SELECT * FROM Rates");
    // The filter and order are pasted into the SQL as given. Values belong in params, matched in
    // order to the filter's "?" marks.
    if (!filter.isEmpty())
        sql += QStringLiteral(" WHERE ") + filter;
    if (!order.isEmpty())
        sql += QStringLiteral(" ORDER BY ") + order;
    Recordset rs = m_context->connection().OpenRecordset(sql, params);
    // The list is cleared only after the query has opened, so a query that throws leaves the
    // previous contents.
    m_items.clear();
    FillFromRS(rs);
}

int collRates::Find(const QString& code) const
{
    // A linear search that ignores case, where the first match wins: "abc" finds "ABC".
    for (size_t i = 0; i < m_items.size(); ++i)
        if (m_items[i].Code.compare(code, Qt::CaseInsensitive) == 0)
            return int(i);
    return -1;
}

clsRate* collRates::GetRate(const QString& code)
{
    const int index = Find(code);
    // Points into the list's own storage, or is null when the code is not loaded.
    return index < 0 ? nullptr : &m_items[size_t(index)];
}

void collRates::Save()
{
    // Each rate's own Save runs inside this one transaction and restamps that rate's DateModified.
    runInTransaction(m_context->connection(), [this] {
        for (clsRate& rate : m_items)
            rate.Save();
    });
}

bool collRates::RateInUse(const QString& code) const
{
    Connection& connection = m_context->connection();
    // Only the code is bound; the table and column names come from kRateUses. A code used only as
    // a user's GratuityRateCode runs all 11 counts before the answer is true.
    for (const RateUse& use : kRateUses) {
        const QString sql = QStringLiteral("SELECT COUNT(*) FROM %1 WHERE %2 LIKE ?")
                                .arg(QLatin1String(use.table), QLatin1String(use.column));
        if (connection.OpenRecordset(sql, {code}).field(0).toLong() > 0)
            return true;
    }
    return false;
}

void collRates::checkCanDelete(const QString& code) const
{
    const QString caption = m_context->captions().RateCaption();
    // Usage is checked before supervisor shifts. A rate that is both in use and part of a shift
    // gets the "currently in use" refusal, titled "Cannot Delete" plus the caption.
    if (RateInUse(code))
        throw Refusal(QStringLiteral("This ") + caption + QStringLiteral(" cannot be deleted ") +
                          QStringLiteral("because it is currently in use."),
                      QStringLiteral("Cannot Delete ") + caption);
    // RateInCashup is a clsRate member, so a throwaway rate on the same context is built to call
    // it.
    if (clsRate(*m_context).RateInCashup(code))
        throw Refusal(QStringLiteral("This ") + caption + QStringLiteral(" cannot be deleted. ") +
                      QStringLiteral("It is part of a Supervisor shift."));
}

bool collRates::DeleteRate(const QString& code)
{
    requireEditRates(*m_context);
    // Checked before asking, so the user is never asked to confirm a deletion that would be
    // refused.
    checkCanDelete(code);
    // A No answer returns false with nothing changed.
    if (!m_context->interaction().askYesNo(QStringLiteral("Are you sure you want to delete this entry ?"),
                                           QStringLiteral("Confirm Deletion")))
        return false;
    Connection& connection = m_context->connection();
    runInTransaction(connection, [&] {
        // Another workstation may have used the rate while the question was open.
        checkCanDelete(code);
        connection.ExecuteSql(QStringLiteral("DELETE FROM Rates WHERE Code LIKE ?"), {code});
    });
    // The rate is taken out of the list only if it was loaded there; the database row is deleted
    // either way.
    if (const int index = Find(code); index >= 0)
        Remove(index);
    return true;
}

}  // namespace rvh
