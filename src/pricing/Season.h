#pragma once

// Seasons: consecutive stretches of the year in which an item may be placed in
// another category, so that a stay is priced night by night in its seasons.

#include "Money.h"
#include "RecordList.h"

#include <QDate>
#include <QString>
#include <vector>

namespace rvh {

class Context;
class Recordset;

// One season met by a stay, with the days priced in it.
struct clsSeasonDetail {
    qint64 Code = 0;
    QString Description;
    QString Category;  // the category the item is placed in for the season; empty when none
    int DaysInBooking = 0;
    QDate StartDate;
    QDate EndDate;
    Money InclAmount;
    Money TaxAmount;
    Money ExclAmount;
    Money SubhireInclAmount;
    Money SubhireTaxAmount;
    Money SubhireExclAmount;
};

class clsSeason {
public:
    explicit clsSeason(Context& context) : m_context(&context) {}

    // A code not stored leaves an empty season with that code.
    void LoadFromId(qint64 code);
    void LoadFromRs(const Recordset& rs);
    // Writes the season; a new one (code 0, or a row gone) takes its code from the database.
    void SaveSeason();
    // Deletes the season and the item placements of that season, in one transaction.
    void DeleteSeason();
    // A season may be changed until its first day has come.
    bool IsProvisional() const;

    // Prices the nights from the start date: each night in the season of the day on which
    // it ends, at the prices of the category the item is placed in for that season; a night
    // ending in no season costs nothing. Returns OverAllIncl.
    Money SeasonIncl(const QString& itemCode, const QDate& startDate, bool priceIncludesTax, int taxCode,
                     int subhireTaxCode, int nights);
    // The seasons of the last SeasonIncl, in the order met.
    int SeasonCount() const { return int(m_details.size()); }
    // Throws Error outside 0..SeasonCount()-1.
    const clsSeasonDetail& Details(int index) const;

    qint64 Code = 0;
    QString Description;
    QDate dateStart;
    QDate dateEnd;

    Money OverAllExcl;
    Money OverAllTax;
    Money OverAllIncl;
    Money OverAllSubhireExcl;
    Money OverAllSubhireTax;
    Money OverAllSubhireIncl;

private:
    Context* m_context;
    std::vector<clsSeasonDetail> m_details;
};

// The seasons in date order, and the rules of their set-up.
class collSeasons : private RecordList<clsSeason> {
public:
    explicit collSeasons(Context& context) : m_context(&context) {}

    void LoadAll();
    // Read only: a season changes through AddSeason, EditSeason and DeleteSeason.
    using RecordList::Count;
    const clsSeason& Item(int index) const { return RecordList::Item(index); }
    auto begin() const { return RecordList::begin(); }
    auto end() const { return RecordList::end(); }

    // The day after the latest season's end, or today when there is no season.
    QDate NextSeasonStart() const;
    // Saves a new season after the last one (the first season may start on any day).
    // Refusals (Refusal): no description, an end not after the start.
    void AddSeason(clsSeason& season);
    // Saves the changed description and end of a season that has not started yet; the
    // following season then starts on the day after the new end. Refusals as for adding,
    // and for a season already started or a following season left without a day.
    void EditSeason(clsSeason& season);
    // Refuses a season already started; else asks the user and deletes it with its
    // placements. True when deleted.
    bool DeleteSeason(qint64 code);

private:
    void checkSeason(const clsSeason& season) const;

    Context* m_context;
};

}  // namespace rvh
