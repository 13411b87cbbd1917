/*
 * Keeps seasons, the date ranges in the Seasons table, and prices an item's stay by the seasonal
 * prices of the seasons its nights fall in. clsSeason loads, saves and deletes one season together
 * with its prices. SeasonIncl fills a season's details and totals for one stay, resetting them on
 * each call. collSeasons keeps seasons back to back: a new season starts the day after the latest
 * end, and only a provisional season may be edited or deleted. An edit that moves a season's end
 * moves the next season's start with it, and each change reloads the list.
 */
#include "Season.h"

#include "Context.h"
#include "DataAccess.h"
#include "Errors.h"
#include "HotStatement.h"
#include "Tax.h"
#include "fleet/Item.h"

#include <map>
#include <optional>

namespace rvh {

namespace {

struct Placement {
    QString category;
    Money buyingPrice1;  // per night, tax included
    Money buyingPrice2;  // per night, tax excluded
    Money supplierRentalPrice;
};

}  // namespace

void clsSeason::LoadFromId(qint64 code)
{
    Recordset rs =
        m_context->connection().OpenRecordset(QStringLiteral("SELECT * FROM Seasons WHERE Code = ?"), {code});
    // The code is set before the check, so a code with no row keeps it, with a blank description
    // and invalid dates. IsProvisional is then false, so EditSeason and collSeasons::DeleteSeason
    // refuse it.
    Code = code;
    if (rs.eof()) {
        Description.clear();
        dateStart = QDate();
        dateEnd = QDate();
        return;
    }
    LoadFromRs(rs);
}

void clsSeason::LoadFromRs(const Recordset& rs)
{
    Code = rs.field(QStringLiteral("Code")).toLong();
    Description = rs.field(QStringLiteral("Description")).toString();
    dateStart = rs.field(QStringLiteral("DateStart")).toDate();
    dateEnd = rs.field(QStringLiteral("DateEnd")).toDate();
}

void clsSeason::SaveSeason()
{
    Connection& connection = m_context->connection();
    // Works on a local code and writes Code back only after the transaction returns, so a throw
    // leaves Code as it was.
    qint64 code = Code;
    runInTransaction(connection, [&] {
        code = Code;
        // A code of 0, or a code whose UPDATE touches no row, falls through to the insert.
        if (code != 0 &&
            connection.ExecuteSql(QStringLiteral("UPDATE Seasons SET Description = ?, DateStart = ?, DateEnd = ? "
                                                 "WHERE Code = ?"),
                                  {Description, dateStart, dateEnd, code}) > 0)
            return;
        connection.ExecuteSql(QStringLiteral("INSERT INTO Seasons (Description, DateStart, DateEnd) VALUES (?, ?, ?)"),
                              {Description, dateStart, dateEnd});
        // The new season's code is taken as the highest Code in the table after the insert.
        code = connection.GetMaxValue(QStringLiteral("Seasons"), QStringLiteral("Code"));
    });
    Code = code;
}

void clsSeason::DeleteSeason()
{
    Connection& connection = m_context->connection();
    runInTransaction(connection, [&] {
        connection.ExecuteSql(QStringLiteral("DELETE FROM Seasons WHERE Code = ?"), {Code});
        // The season's prices are deleted with it, in the same transaction.
        connection.ExecuteSql(QStringLiteral("DELETE FROM SeasonalPrices WHERE Season = ?"), {Code});
    });
}

bool clsSeason::IsProvisional() const
{
    // The start must be strictly after today, so a season starting today is not provisional, nor
    // is one with no start date.
    return dateStart.isValid() && m_context->clock().today() < dateStart;
}

const clsSeasonDetail& clsSeason::Details(int index) const
{
    // The index is checked against SeasonCount before the details are read.
    checkSubscript(index, SeasonCount());
    return m_details[size_t(index)];
}

Money clsSeason::SeasonIncl(const QString& itemCode, const QDate& startDate, bool priceIncludesTax, int taxCode,
                            int subhireTaxCode, int nights)
{
    // Totals and details are cleared first, so zero or negative nights, or a stay in no season,
    // return zero with no details.
    OverAllExcl = OverAllTax = OverAllIncl = Money();
    OverAllSubhireExcl = OverAllSubhireTax = OverAllSubhireIncl = Money();
    m_details.clear();
    // end is the day the last night ends. A start of 1 March for 3 nights has nights ending 2, 3
    // and 4 March, so end is 4 March.
    const QDate end = startDate.addDays(nights);
    if (nights <= 0)
        return OverAllIncl;

    // Priced for every line of a quotation and every change of dates: the statements are
    // prepared once per connection and their fields read by position.
    static const HotStatement taxFlag(QStringLiteral("SELECT AllowTax FROM Item WHERE Code = ?"));
    static const HotStatement seasonsMet(QStringLiteral(
        "SELECT Code, Description, DateStart, DateEnd FROM Seasons WHERE DateStart <= ? AND DateEnd >= ? "
        "ORDER BY Code"));
    // By the key's range of season codes; codes of seasons the stay does not meet are not looked up.
    static const HotStatement placedIn(
        QStringLiteral("SELECT Season, BuyingPrice1, BuyingPrice2, Category, SupplierRentalPrice "
                       "FROM SeasonalPrices, Categories WHERE Item LIKE ? AND Season >= ? AND Season <= ? "
                       "AND Category = CategoryName"));

    Connection& connection = m_context->connection();
    // Only the item's tax flag is needed, not the whole row, and only when taxes are on; an
    // unknown item is taxed as a new one would be.
    bool taxOn = m_context->parameters().TaxAllow;
    if (taxOn) {
        const Recordset item = connection.OpenRecordset(taxFlag, {itemCode});
        if (!item.eof())
            taxOn = item.field(0).toBool();
    }
    const TaxTypeList& taxTypes = TaxTypesOf(*m_context);

    // Every season a night of the stay may end in, read once; where seasons overlap the
    // one with the lowest code prices the day.
    std::vector<clsSeason> seasons;
    // Reads every season that meets a night's end day; for that stay, those starting on or before
    // 4 March and ending on or after 2 March. They come ordered by Code, so front and back hold
    // the lowest and highest codes.
    for (Recordset rs = connection.OpenRecordset(seasonsMet, {end, startDate.addDays(1)}); !rs.eof(); rs.moveNext()) {
        clsSeason& season = seasons.emplace_back(*m_context);
        season.Code = rs.field(0).toLong();
        season.Description = rs.field(1).toString();
        season.dateStart = rs.field(2).toDate();
        season.dateEnd = rs.field(3).toDate();
    }
    if (seasons.empty())
        return OverAllIncl;

    std::map<qint64, Placement> placements;
    // std::map::emplace keeps the first row read for a season code, so a later price row for the
    // same season is ignored.
    for (Recordset placed = connection.OpenRecordset(placedIn, {itemCode, seasons.front().Code, seasons.back().Code});
         !placed.eof(); placed.moveNext())
        placements.emplace(placed.field(0).toLong(), Placement{placed.field(3).toString(), placed.field(1).toMoney(),
                                                               placed.field(2).toMoney(), placed.field(4).toMoney()});

    // Each night belongs to the season of the day on which it ends; consecutive nights of
    // one season make one part, and a night in no season is not priced.
    struct Part {
        const clsSeason* season;
        int nights;
    };
    std::vector<Part> parts;
    const clsSeason* previous = nullptr;
    // Say one season runs to 3 March and another starts 4 March. Nights ending 2, 3 and 4 March
    // then make two parts: 2 nights in the first season and 1 in the second.
    for (QDate endsOn = startDate.addDays(1); endsOn <= end; endsOn = endsOn.addDays(1)) {
        const clsSeason* season = nullptr;
        for (const clsSeason& s : seasons)
            if (s.dateStart <= endsOn && endsOn <= s.dateEnd) {
                season = &s;
                break;
            }
        if (season && season == previous)
            ++parts.back().nights;
        else if (season)
            parts.push_back({season, 1});
        // previous is set even when the night falls in no season, so a season that resumes after
        // such a night starts a new part.
        previous = season;
    }

    for (const auto& [season, days] : parts) {
        clsSeasonDetail detail;
        detail.Code = season->Code;
        detail.Description = season->Description;
        detail.StartDate = season->dateStart;
        detail.EndDate = season->dateEnd;
        detail.DaysInBooking = days;
        const auto placement = placements.find(season->Code);
        // A season with no price row for the item still gets a detail, with an empty category and
        // zero amounts.
        const Placement prices = placement == placements.end() ? Placement{} : placement->second;
        detail.Category = prices.category;
        const double n = double(days);
        // BuyingPrice1 is per night with tax and BuyingPrice2 without. The one the caller's basis
        // names is multiplied by the nights, and the other side is derived with the tax code.
        if (priceIncludesTax) {
            detail.InclAmount = prices.buyingPrice1 * n;
            detail.ExclAmount = taxOn ? ExclFromIncl(taxTypes, detail.InclAmount, taxCode) : detail.InclAmount;
        } else {
            detail.ExclAmount = prices.buyingPrice2 * n;
            detail.InclAmount = taxOn ? InclFromExcl(taxTypes, detail.ExclAmount, taxCode) : detail.ExclAmount;
        }
        detail.TaxAmount = detail.InclAmount - detail.ExclAmount;
        // The subhire price is always taken as tax-included and converted with the subhire tax
        // code.
        detail.SubhireInclAmount = prices.supplierRentalPrice * n;
        detail.SubhireExclAmount =
            taxOn ? ExclFromIncl(taxTypes, detail.SubhireInclAmount, subhireTaxCode) : detail.SubhireInclAmount;
        detail.SubhireTaxAmount = detail.SubhireInclAmount - detail.SubhireExclAmount;

        OverAllIncl += detail.InclAmount;
        OverAllExcl += detail.ExclAmount;
        OverAllTax += detail.TaxAmount;
        OverAllSubhireIncl += detail.SubhireInclAmount;
        OverAllSubhireExcl += detail.SubhireExclAmount;
        OverAllSubhireTax += detail.SubhireTaxAmount;
        m_details.push_back(std::move(detail));
    }
    return OverAllIncl;
}

void collSeasons::LoadAll()
{
    // Sorted by start date, then code, so the list reads in calendar order.
    Recordset rs =
        m_context->connection().OpenRecordset(QStringLiteral("SELECT * FROM Seasons ORDER BY DateStart, Code"));
    m_items.clear();
    for (; !rs.eof(); rs.moveNext()) {
        clsSeason season(*m_context);
        season.LoadFromRs(rs);
        m_items.push_back(std::move(season));
    }
}

QDate collSeasons::NextSeasonStart() const
{
    Recordset rs =
        m_context->connection().OpenRecordset(QStringLiteral("SELECT MAX(DateEnd) as LastDate FROM Seasons"));
    // With no seasons, or a null maximum, this gives today. Otherwise it is the day after the
    // latest end: a last end of 31 May gives 1 June.
    if (rs.eof() || rs.field(0).isNull())
        return m_context->clock().today();
    return rs.field(0).toDate().addDays(1);
}

void collSeasons::checkSeason(const clsSeason& season) const
{
    if (season.Description.trimmed().isEmpty())
        throw Refusal(QStringLiteral("Enter a Description for Season"));
    // The end must fall after the start: 1 May to 1 May is refused, while 1 May to 2 May passes.
    if (!season.dateStart.isValid() || !season.dateEnd.isValid() || season.dateEnd <= season.dateStart)
        throw Refusal(QStringLiteral("A Season must be at least one day in length"),
                      QStringLiteral("Invalid Season Length"));
}

void collSeasons::AddSeason(clsSeason& season)
{
    // With an empty table the caller's start date stands; otherwise it is replaced before the
    // check.
    runInTransaction(m_context->connection(), [&] {
        // Seasons follow each other; only the very first one chooses its start.
        if (!m_context->connection().OpenRecordset(QStringLiteral("SELECT TOP 1 Code FROM Seasons")).eof())
            season.dateStart = NextSeasonStart();
        checkSeason(season);
        // Code 0 makes SaveSeason insert, even if the caller passed an existing code.
        season.Code = 0;
        season.SaveSeason();
    });
    // Reloaded after the transaction, so the list shows the stored order and the new code.
    LoadAll();
}

void collSeasons::EditSeason(clsSeason& season)
{
    Connection& connection = m_context->connection();
    runInTransaction(connection, [&] {
        clsSeason stored(*m_context);
        stored.LoadFromId(season.Code);
        if (!stored.IsProvisional())
            throw Refusal(QStringLiteral("Only Provisional Seasons may be Edit"));
        // An edit cannot move the start: the stored start replaces whatever the caller set.
        season.dateStart = stored.dateStart;
        checkSeason(season);
        // The following season is the first one starting after the stored start. It is read before
        // the save, so it is found by the old dates.
        Recordset next = connection.OpenRecordset(
            QStringLiteral("SELECT TOP 1 * FROM Seasons WHERE DateStart > ? ORDER BY DateStart, Code"),
            {stored.dateStart});
        std::optional<clsSeason> following;
        if (!next.eof()) {
            following.emplace(*m_context);
            following->LoadFromRs(next);
        }
        next.close();
        season.SaveSeason();
        // The following season moves only when the end changed, starting the day after the edited
        // end. checkSeason refuses the move when that start falls on or after its own end. For
        // example, moving the end to 20 May ahead of a following season of 10 to 20 May gives that
        // season 21 to 20 May, which is refused.
        if (following && stored.dateEnd != season.dateEnd) {
            following->dateStart = season.dateEnd.addDays(1);
            checkSeason(*following);
            following->SaveSeason();
        }
    });
    LoadAll();
}

bool collSeasons::DeleteSeason(qint64 code)
{
    clsSeason season(*m_context);
    season.LoadFromId(code);
    // Checked before the question, so a season that has already started is refused without asking.
    if (!season.IsProvisional())
        throw Refusal(QStringLiteral("Only Provisional Seasons may be Deleted"), QStringLiteral("Unable to Delete"));
    if (!m_context->interaction().askYesNo(
            QStringLiteral("Delete Season: ") + season.Description + QStringLiteral(" ?"), QStringLiteral("Delete")))
        return false;
    // Deletes the season and its prices; a No answer has already returned false with nothing
    // deleted.
    season.DeleteSeason();
    LoadAll();
    return true;
}

}  // namespace rvh
