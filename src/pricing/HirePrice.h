#pragma once

// The price of a vehicle hire while its reservation is edited: the pricing fields of
// the reservation window as values, and the operations that keep them in step when a
// date, fee, category or reading changes. Charge lines are reached through AddCostLines.

#include "AddCostList.h"
#include "Money.h"

#include <QDate>
#include <QDateTime>
#include <QList>
#include <QString>
#include <QTime>
#include <memory>
#include <optional>

namespace rvh {

class Context;
class clsPriceMatricesMaster;

// What the reservation stores of its price (the Bookings columns of the same names).
struct HirePriceValues {
    Money ItemPrice;
    int DurationCharged = 0;
    Money ARRental;
    Money ARInsurance;
    Money ARContract;
    Money ARStandardPremium;
    Money ARStandardAmount;
    Money ARSuperPremium;
    Money ARSuperAmount;
    qint64 KMOut = 0;
    qint64 KMIn = 0;
    qint64 KMFree = 0;
};

// Whole days of a hire (before uncharged days): the calendar days from start to end, and
// one more when the end time less the grace hours is at or after the start time.
int HireDays(const QDate& startDate, const QTime& startTime, const QDate& endDate, const QTime& endTime,
             int graceHours);

// The days charged of a hire that changes item part way, shared between the two parts so
// that they add up to the whole hire's. Days run from the hire's start time of day: the
// first part takes those begun before the change-over (at most the whole hire's), the
// second part the rest. The grace period belongs to the whole hire's end alone.
struct HireDaysSplit {
    int Before = 0;
    int After = 0;
};
HireDaysSplit SplitHireDays(const QDate& startDate, const QTime& startTime, const QDate& changeDate,
                            const QTime& changeTime, int daysCharged);

// One row of the explanation of a hire's price: what it is, how it was worked out, and
// its figure. A window shows the rows as they stand.
struct PriceExplanationRow {
    QString Label;
    QString Calculation;
    QString Figure;
    bool operator==(const PriceExplanationRow&) const = default;
};

class clsHirePrice {
public:
    // The lines are the reservation's additional costs; they must outlive this object.
    clsHirePrice(Context& context, AddCostLines& addCosts);
    ~clsHirePrice();

    // --- What the reservation brings ---
    // The item hired: its tax flag and its insurance and distance rates. An unknown code
    // leaves a taxable item without rates.
    void SetItem(const QString& itemCode);
    // Places the category: the free kilometres per day and the tax exemption; while not
    // invoiced the free kilometres follow the days charged.
    void SetCategory(const QString& categoryName);
    QString CustomerCode;
    // An invoiced reservation keeps its free kilometres, insurance quantity and distance line.
    bool Invoiced = false;
    // The reservation's tax code; without one the company's DefaultTaxType serves.
    std::optional<int> ReservationTaxCode;
    // A hire charged for fewer days is charged, and given free kilometres, for this many. A
    // part of a hire that changed item has 0: the whole hire has met the minimum.
    int MinimumDays = 1;
    // Fills the fields from a stored reservation, without recalculating anything.
    void Load(const HirePriceValues& values);
    // The values the reservation stores.
    HirePriceValues Values() const;

    // --- Operations ---
    // The days charged of the dates and times less the uncharged days (never below 0). The
    // result goes to the days-charged field, which does not count as typed, and the rental
    // follows.
    int ChargedDays(const QDate& startDate, const QTime& startTime, const QDate& endDate, const QTime& endTime,
                    int uncharged);
    // A date or time of the hire changed: ChargedDays with the uncharged days kept.
    void SetHireDates(const QDate& startDate, const QTime& startTime, const QDate& endDate, const QTime& endTime);
    // The user typed the days charged: the uncharged days take up the difference to the
    // hire's days, and the rental follows. Text that is not a number changes nothing else.
    void SetDaysCharged(const QString& text);
    // The user typed the rental fee; the rental follows.
    void SetRentalFee(const QString& text);
    // Fees of the category, then the customer's discount on its rental, then the rental.
    void ApplyCategoryPrices(const QString& categoryName, const QString& customerCode);
    // Price with and without tax, tax, free kilometres and the insurance lines' quantity
    // from the days-charged field and the rental fee.
    void RecalculateRental();
    // A reading or the free kilometres typed: the kilometres follow when the text is a number.
    void SetKMOut(const QString& text);
    void SetKMIn(const QString& text);
    void SetKMFree(const QString& text);
    // Kilometres used and charged; while not invoiced, the excess-kilometre line.
    void RecalculateKilometres();

    // How the days and the rental of the hire from start to end come about: the days out,
    // the grace period, the uncharged and charged days, the rental (with the minimum days
    // when they apply) and the distance used, free and charged, named by the distance
    // unit ("KM"). The charge lines explain themselves.
    QList<PriceExplanationRow> Explanation(const QDateTime& start, const QDateTime& end,
                                           const QString& distanceUnit) const;

    // The category code of the category field's text: the part before its first blank.
    static QString CategoryCodeOf(const QString& categoryText);
    // An amount as the fee fields show it: four decimals with Use4Decimals, else two.
    QString FormatFee(Money amount) const;
    // The tax code of the price, and its percentage (0 when the hire carries no tax).
    int TaxCode() const;
    Money TaxPercentage() const;

    // --- Fields, as shown ---
    QString CategoryText;  // name, "  -  ", description
    QString RentalFee;
    QString InsuranceFee;
    QString ContractFee;
    QString StandardPremium;
    QString StandardAmount;
    QString SuperPremium;
    QString SuperAmount;
    QString RentalFeeExcl;  // the rental fee without tax, shown beside it
    QString DaysCharged;
    int UnchargedDays = 0;
    int FreeKMPerDay = 0;
    bool NonVATAble = false;
    Money PriceIncl;  // two decimals
    Money PriceExcl;
    Money Tax;
    QString KMOut = QStringLiteral("0");
    QString KMIn = QStringLiteral("0");
    QString KMFree = QStringLiteral("0");
    qint64 KMUsed = 0;
    qint64 KMCharged = 0;

private:
    bool taxApplies() const;
    qint64 freeKilometresFor(qint64 days) const;
    void setFreeKilometres(qint64 km);
    clsPriceMatricesMaster& matrices();

    Context& m_context;
    AddCostLines& m_addCosts;
    bool m_itemAllowTax = true;
    QString m_rateInsurance;
    QString m_rateKM;
    // The hire's dates, once known, for the uncharged days of typed days.
    std::optional<int> m_hireDays;
    std::unique_ptr<clsPriceMatricesMaster> m_ownMatrices;
};

}  // namespace rvh
