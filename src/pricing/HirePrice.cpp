/*
 * Keeps the price fields of a hire consistent as its inputs change. Free helpers count a hire's
 * days and split them at a change of item. clsHirePrice holds the shown fields as text and works
 * the money and kilometre figures out from them. SetItem and SetCategory supply the tax flags,
 * rates and free kilometres per day that later recalculations read. Date and day changes pass
 * through ChargedDays or SetDaysCharged into RecalculateRental, which may reset the free
 * kilometres and so run RecalculateKilometres. RecalculateRental writes the insurance quantity and
 * RecalculateKilometres the distance line in AddCostLines, unless Invoiced is set.
 */
#include "HirePrice.h"

#include "Context.h"
#include "DataAccess.h"
#include "PriceMatrices.h"
#include "Rate.h"
#include "Tax.h"
#include "fleet/Category.h"
#include "fleet/Item.h"

#include <algorithm>

namespace rvh {

namespace {

// Fee text that Money::parse cannot read gives no value; Values then stores zero, while
// RecalculateRental keeps the price it had.
std::optional<Money> amountOf(const QString& text)
{
    return Money::parse(text);
}

// A number typed into a whole-number field, rounded halves to even.
std::optional<qint64> wholeNumberOf(const QString& text)
{
    // Parsed as an amount, so decimals are accepted and then rounded away: "12.5" gives 12.
    const std::optional<Money> value = Money::parse(text);
    if (!value)
        return std::nullopt;
    return value->rounded(0).units() / 10000;
}

QString daysText(qint64 days)
{
    // Only exactly 1 takes the singular; 0 reads "0 days".
    return QString::number(days) + (days == 1 ? QStringLiteral(" day") : QStringLiteral(" days"));
}

// The multiplication sign set between the fee and the days in the rental row of Explanation.
const QString kTimes = QStringLiteral(" \u00d7 ");

}  // namespace

// Example: start 10:00, end two calendar days later at 12:00, grace 2 hours: limit is 43200 - 7200
// = 36000, equal to the start's 36000, so days is 3; an end at 11:59 gives 2.
int HireDays(const QDate& startDate, const QTime& startTime, const QDate& endDate, const QTime& endTime, int graceHours)
{
    int days = int(startDate.daysTo(endDate));
    // Seconds of the day, so that a limit before midnight stays before every start time.
    const int limit = endTime.msecsSinceStartOfDay() / 1000 - graceHours * 3600;
    if (limit >= startTime.msecsSinceStartOfDay() / 1000)
        ++days;
    return days;
}

HireDaysSplit SplitHireDays(const QDate& startDate, const QTime& startTime, const QDate& changeDate,
                            const QTime& changeTime, int daysCharged)
{
    // Example: start on the 1st at 10:00, change on the 3rd at 14:00: two calendar days, plus one
    // because 14:00 is after 10:00, so 3 days have begun.
    qint64 begun = startDate.daysTo(changeDate);
    if (changeTime.msecsSinceStartOfDay() > startTime.msecsSinceStartOfDay())
        ++begun;
    // A negative charge counts as 0, giving {0, 0}.
    const int whole = std::max(daysCharged, 0);
    // A change before the start gives a negative count and so 0 before; more begun days than
    // charged give all to the first part. Example: begun 3, charged 5 gives {3, 2}; charged 2
    // gives {2, 0}.
    const int before = int(std::clamp<qint64>(begun, 0, whole));
    return {before, whole - before};
}

clsHirePrice::clsHirePrice(Context& context, AddCostLines& addCosts) : m_context(context), m_addCosts(addCosts) {}

clsHirePrice::~clsHirePrice() = default;

void clsHirePrice::SetItem(const QString& itemCode)
{
    // The flags and rates copied here are read later by taxApplies, RecalculateRental (insurance
    // rate) and RecalculateKilometres (distance rate).
    clsItem item(m_context);
    item.LoadFromId(itemCode);
    m_itemAllowTax = item.AllowTax;
    m_rateInsurance = item.RateInsurance;
    m_rateKM = item.RateKM;
}

void clsHirePrice::SetCategory(const QString& categoryName)
{
    clsCategory category(m_context);
    category.LoadFromId(categoryName);
    // The text, free kilometres per day and tax exemption change even on an invoiced reservation;
    // only the free kilometres field is kept.
    CategoryText = category.CategoryName + QStringLiteral("  -  ") + category.Description;
    FreeKMPerDay = category.FreeKM;
    NonVATAble = category.NonVATAble;
    if (Invoiced)
        return;
    // Days charged that are not a number leave the free kilometres as they were.
    if (const std::optional<qint64> days = wholeNumberOf(DaysCharged))
        setFreeKilometres(freeKilometresFor(*days));
}

void clsHirePrice::Load(const HirePriceValues& v)
{
    // The derived figures are computed inline instead of through RecalculateRental and
    // RecalculateKilometres, so loading shows the stored price and touches no charge line.
    PriceIncl = v.ItemPrice;
    DaysCharged = QString::number(v.DurationCharged);
    RentalFee = FormatFee(v.ARRental);
    InsuranceFee = FormatFee(v.ARInsurance);
    ContractFee = FormatFee(v.ARContract);
    StandardPremium = FormatFee(v.ARStandardPremium);
    StandardAmount = FormatFee(v.ARStandardAmount);
    SuperPremium = FormatFee(v.ARSuperPremium);
    SuperAmount = FormatFee(v.ARSuperAmount);
    KMOut = QString::number(v.KMOut);
    KMIn = QString::number(v.KMIn);
    KMFree = QString::number(v.KMFree);
    // PriceExcl is rounded to two decimals and Tax taken as the difference, so PriceExcl + Tax
    // equals PriceIncl exactly.
    PriceExcl = taxApplies() ? ExclFromIncl(TaxTypesOf(m_context), PriceIncl, TaxCode()).rounded(2) : PriceIncl;
    Tax = PriceIncl - PriceExcl;
    // Unlike PriceExcl, the fee without tax is not rounded before formatting, so with Use4Decimals
    // it can show four decimals.
    RentalFeeExcl = FormatFee(taxApplies() ? ExclFromIncl(TaxTypesOf(m_context), v.ARRental, TaxCode()) : v.ARRental);
    // The same rules as RecalculateKilometres: a reading in below the reading out counts as no
    // use, and free kilometres beyond the use leave nothing charged.
    KMUsed = v.KMOut > v.KMIn ? 0 : v.KMIn - v.KMOut;
    KMCharged = KMUsed >= v.KMFree ? KMUsed - v.KMFree : 0;
}

HirePriceValues clsHirePrice::Values() const
{
    HirePriceValues v;
    v.ItemPrice = PriceIncl;
    // Text that is not a number is stored as 0; the same holds for each fee and reading below.
    v.DurationCharged = int(wholeNumberOf(DaysCharged).value_or(0));
    v.ARRental = amountOf(RentalFee).value_or(Money());
    v.ARInsurance = amountOf(InsuranceFee).value_or(Money());
    v.ARContract = amountOf(ContractFee).value_or(Money());
    v.ARStandardPremium = amountOf(StandardPremium).value_or(Money());
    v.ARStandardAmount = amountOf(StandardAmount).value_or(Money());
    v.ARSuperPremium = amountOf(SuperPremium).value_or(Money());
    v.ARSuperAmount = amountOf(SuperAmount).value_or(Money());
    v.KMOut = wholeNumberOf(KMOut).value_or(0);
    v.KMIn = wholeNumberOf(KMIn).value_or(0);
    v.KMFree = wholeNumberOf(KMFree).value_or(0);
    return v;
}

int clsHirePrice::ChargedDays(const QDate& startDate, const QTime& startTime, const QDate& endDate,
                              const QTime& endTime, int uncharged)
{
    const int days = HireDays(startDate, startTime, endDate, endTime, m_context.gGracePeriod);
    // Remembered so that a later typed number of days can give the uncharged days.
    m_hireDays = days;
    // Example: 5 hire days with 2 uncharged gives 3; with 7 uncharged it gives 0.
    const int charged = std::max(0, days - uncharged);
    DaysCharged = QString::number(charged);
    RecalculateRental();
    return charged;
}

void clsHirePrice::SetHireDates(const QDate& startDate, const QTime& startTime, const QDate& endDate,
                                const QTime& endTime)
{
    // Passing UnchargedDays keeps the user's uncharged days while the dates move.
    ChargedDays(startDate, startTime, endDate, endTime, UnchargedDays);
}

void clsHirePrice::SetDaysCharged(const QString& text)
{
    DaysCharged = text;
    const std::optional<qint64> days = wholeNumberOf(text);
    if (!days)
        return;
    // Before ChargedDays has run, the uncharged days stay as they are. Example: 5 hire days and 3
    // typed gives 2 uncharged; 7 typed gives -2.
    if (m_hireDays)
        UnchargedDays = int(*m_hireDays - *days);
    RecalculateRental();
}

void clsHirePrice::SetRentalFee(const QString& text)
{
    RentalFee = text;
    RecalculateRental();
}

void clsHirePrice::ApplyCategoryPrices(const QString& categoryName, const QString& customerCode)
{
    Connection& connection = m_context.connection();
    // The name goes through LIKE, and of several matching rows only the first in name order is
    // read.
    Recordset rs = connection.OpenRecordset(
        QStringLiteral("SELECT CategoryName, RentalPrice, InsurancePrice, ContractPrice, FreeKM, InsStandardPremium, "
                       "InsStandardAmount, InsSuperPremium, InsSuperAmount FROM Categories "
                       "WHERE CategoryName LIKE ? ORDER BY CategoryName"),
        {categoryName});
    // With no matching category every fee field keeps its value.
    if (!rs.eof()) {
        RentalFee = FormatFee(rs.field(QStringLiteral("RentalPrice")).toMoney());
        InsuranceFee = FormatFee(rs.field(QStringLiteral("InsurancePrice")).toMoney());
        ContractFee = FormatFee(rs.field(QStringLiteral("ContractPrice")).toMoney());
        StandardPremium = FormatFee(rs.field(QStringLiteral("InsStandardPremium")).toMoney());
        StandardAmount = FormatFee(rs.field(QStringLiteral("InsStandardAmount")).toMoney());
        SuperPremium = FormatFee(rs.field(QStringLiteral("InsSuperPremium")).toMoney());
        SuperAmount = FormatFee(rs.field(QStringLiteral("InsSuperAmount")).toMoney());
    }
    // Closed before the discount query opens its own recordset on the same connection.
    rs.close();
    if (!customerCode.isEmpty()) {
        Recordset discount = connection.OpenRecordset(
            QStringLiteral("SELECT c.*, r.RentalPrice FROM CustomerVehCatPrices c INNER JOIN Categories r "
                           "ON c.RateCode = r.CategoryName WHERE c.RateCode = ? AND c.CustCode = ?"),
            {categoryName, customerCode});
        if (!discount.eof()) {
            const Money rental = discount.field(QStringLiteral("RentalPrice")).toMoney();
            const double percent = discount.field(QStringLiteral("DiscountPerc")).toDouble();
            // The discounted rental replaces whatever fee was set above and is always shown with
            // two decimals. Example: rental 200.00 and DiscountPerc 10 give 180.00.
            RentalFee = (rental - rental * (percent / 100.0)).format(false);
        }
    }
    // Recalculated even when no row matched, so the price follows the fee field as it stands.
    RecalculateRental();
}

void clsHirePrice::RecalculateRental()
{
    // Days that are not a number leave price, tax, free kilometres and insurance lines untouched.
    const std::optional<qint64> days = wholeNumberOf(DaysCharged);
    if (!days)
        return;
    // A category with no free kilometres per day leaves the free kilometres field to the user.
    if (!Invoiced && FreeKMPerDay != 0)
        setFreeKilometres(freeKilometresFor(*days));
    const std::optional<Money> fee = amountOf(RentalFee);
    // Null means no tax: the price without tax then equals the price with it.
    const TaxTypeList* taxTypes = taxApplies() ? &TaxTypesOf(m_context) : nullptr;
    // A negative count clears the price and, while not invoiced, the free kilometres.
    if (*days < 0) {
        PriceIncl = PriceExcl = Tax = Money();
        if (!Invoiced)
            setFreeKilometres(0);
    } else {
        // A hire of 0 days is charged as one day.
        if (fee)
            PriceIncl = (*fee * double(std::max<qint64>(*days, MinimumDays))).rounded(2);
        PriceExcl = taxTypes ? ExclFromIncl(*taxTypes, PriceIncl, TaxCode()).rounded(2) : PriceIncl;
        Tax = PriceIncl - PriceExcl;
    }
    // Quantity is the days charged without the minimum, so a 0-day hire charged as one day carries
    // 0 insurance.
    if (!Invoiced && !m_rateInsurance.isEmpty()) {
        // No insurance is charged back for a negative number of days.
        const double qty = double(std::max<qint64>(*days, 0));
        // Every line whose rate code matches the item's insurance rate, ignoring case, gets the
        // quantity; other lines are not touched.
        for (int i = 0; i < m_addCosts.Count(); ++i)
            if (m_addCosts.LineRateCode(i).compare(m_rateInsurance, Qt::CaseInsensitive) == 0)
                m_addCosts.SetLineQty(i, qty);
    }
    // RentalFeeExcl is left as it was when the fee cannot be read.
    if (fee)
        RentalFeeExcl = FormatFee(taxTypes ? ExclFromIncl(*taxTypes, *fee, TaxCode()) : *fee);
}

void clsHirePrice::SetKMOut(const QString& text)
{
    // The text is stored even when it is not a number, so the field shows what was typed.
    KMOut = text;
    if (wholeNumberOf(text))
        RecalculateKilometres();
}

void clsHirePrice::SetKMIn(const QString& text)
{
    KMIn = text;
    if (wholeNumberOf(text))
        RecalculateKilometres();
}

void clsHirePrice::SetKMFree(const QString& text)
{
    KMFree = text;
    if (wholeNumberOf(text))
        RecalculateKilometres();
}

void clsHirePrice::RecalculateKilometres()
{
    // Any field that is not a number is reset to "0" here, so typing one reading also clears an
    // unreadable other one; the dereferences below rely on this.
    for (QString* field : {&KMOut, &KMIn, &KMFree})
        if (!wholeNumberOf(*field))
            *field = QStringLiteral("0");
    const qint64 out = *wholeNumberOf(KMOut);
    const qint64 in = *wholeNumberOf(KMIn);
    const qint64 free = *wholeNumberOf(KMFree);
    // Example: out 1000, in 1450, free 300: used 450, charged 150; with free 500, charged 0.
    if (out > in) {
        KMUsed = 0;
        KMCharged = 0;
    } else {
        KMUsed = in - out;
        KMCharged = KMUsed >= free ? KMUsed - free : 0;
    }
    if (Invoiced || m_rateKM.isEmpty())
        return;
    // An item whose distance rate is gone gets no line priced from nothing.
    clsRate rate(m_context);
    // With the distance rate missing, the kilometres above are still updated but no line is added
    // or priced.
    if (!rate.RateExist(m_rateKM))
        return;
    rate.LoadFromId(m_rateKM);
    // The line for the rate's code is reused when present, so repeated calls do not add
    // duplicates.
    int line = m_addCosts.FindAddCostWithCode(rate.Code);
    if (line < 0)
        line = m_addCosts.AddWithCode(rate.Code);
    // The rate's own price is set first; a matrix price only replaces it when lower. Example: rate
    // 0.50 and best 0.40 give 0.40; best 0.60 leaves 0.50.
    m_addCosts.SetLineUnitPrice(line, rate.RateIncl);
    m_addCosts.SetLineQty(line, double(KMCharged));
    // The customer category is never passed, so only specials and the customer's matrix are
    // searched. The first call builds and loads the matrices.
    const Money best = matrices().GetBestPrice(rate.Code, CustomerCode, clsPriceMatricesMaster::kNoCustomerCategory);
    if (best != kNoPrice && best < m_addCosts.LineUnitPrice(line))
        m_addCosts.SetLineUnitPrice(line, best);
}

QList<PriceExplanationRow> clsHirePrice::Explanation(const QDateTime& start, const QDateTime& end,
                                                     const QString& distanceUnit) const
{
    const QString timeFormat = QStringLiteral("dd/MM/yyyy HH:mm");
    QList<PriceExplanationRow> rows;
    // Counted afresh from the given start and end with the current grace period, not taken from
    // the last ChargedDays call.
    rows.append(
        {QStringLiteral("Days out"), start.toString(timeFormat) + QStringLiteral(" to ") + end.toString(timeFormat),
         QString::number(HireDays(start.date(), start.time(), end.date(), end.time(), m_context.gGracePeriod))});

    // A return at or after the start time plus the grace hours is charged one more day.
    const int grace = m_context.gGracePeriod;
    // Example: start 10:00, grace 2 hours: graceEnd is 12:00, so the row reads "back before 12:00
    // adds no day". Start 23:00 with grace 2 passes midnight and takes the other wording.
    const int graceEnd = start.time().msecsSinceStartOfDay() / 1000 + grace * 3600;
    rows.append({QStringLiteral("Grace period"),
                 QString::number(grace) + (grace == 1 ? QStringLiteral(" hour") : QStringLiteral(" hours")) +
                     (graceEnd < 24 * 3600 ? QStringLiteral(": back before ") +
                                                 QTime(0, 0).addSecs(graceEnd).toString(QStringLiteral("HH:mm")) +
                                                 QStringLiteral(" adds no day")
                                           : QStringLiteral(": the last day adds no day")),
                 QString()});
    rows.append({QStringLiteral("Uncharged days"), QString(), QString::number(UnchargedDays)});
    rows.append({QStringLiteral("Days charged"), QString(), DaysCharged});

    // The calculation RecalculateRental made, when it made one.
    const std::optional<qint64> days = wholeNumberOf(DaysCharged);
    QString rental;
    if (days && *days >= 0 && amountOf(RentalFee)) {
        const qint64 charged = std::max<qint64>(*days, MinimumDays);
        rental = RentalFee + kTimes + daysText(charged);
        // Example: 0 days with MinimumDays 1 reads "… × 1 day (a hire of 0 days is charged as one
        // day)".
        if (charged != *days)
            rental += QStringLiteral(" (a hire of ") + daysText(*days) + QStringLiteral(" is charged as ") +
                      (charged == 1 ? QStringLiteral("one day") : daysText(charged)) + QStringLiteral(")");
    }
    rows.append({QStringLiteral("Rental"), rental, PriceIncl.format(false)});

    // Shows the reading fields as typed, next to the KMUsed last computed.
    rows.append(
        {distanceUnit + QStringLiteral(" used"), KMIn + QStringLiteral(" \u2212 ") + KMOut, QString::number(KMUsed)});
    rows.append({QStringLiteral("Free ") + distanceUnit,
                 FreeKMPerDay != 0 ? QStringLiteral("%1 per day").arg(FreeKMPerDay) : QString(), KMFree});
    rows.append({distanceUnit + QStringLiteral(" charged"), QString(), QString::number(KMCharged)});
    return rows;
}

QString clsHirePrice::CategoryCodeOf(const QString& categoryText)
{
    // Example: "ECON  -  Economy" gives "ECON"; text without a blank, empty text included, is
    // returned whole.
    const qsizetype blank = categoryText.indexOf(QLatin1Char(' '));
    return blank < 0 ? categoryText : categoryText.left(blank);
}

QString clsHirePrice::FormatFee(Money amount) const
{
    // Use4Decimals is read on every call, so a parameter change shows in the next formatted fee.
    return amount.format(m_context.parameters().Use4Decimals);
}

int clsHirePrice::TaxCode() const
{
    // ReservationTaxCode wins whenever set, even when taxApplies is false.
    return ReservationTaxCode.value_or(m_context.parameters().DefaultTaxType);
}

Money clsHirePrice::TaxPercentage() const
{
    return taxApplies() ? TaxPercentageOf(TaxTypesOf(m_context), TaxCode()) : Money();
}

bool clsHirePrice::taxApplies() const
{
    // Tax applies only when the company allows it, the item allows it and the category is not
    // exempt.
    return m_context.parameters().TaxAllow && m_itemAllowTax && !NonVATAble;
}

qint64 clsHirePrice::freeKilometresFor(qint64 days) const
{
    // Example: 100 free per day with MinimumDays 1: 0 days gives 100, 4 days 400, negative days 0;
    // with MinimumDays 0, 0 days gives 0.
    if (days < 0)
        return 0;
    return std::max<qint64>(days, MinimumDays) * FreeKMPerDay;
}

void clsHirePrice::setFreeKilometres(qint64 km)
{
    const QString text = QString::number(km);
    // Returning when unchanged avoids re-pricing the distance line on every rental recalculation.
    if (text == KMFree)
        return;
    // The field changed, so the kilometres follow as they do for a typed value.
    KMFree = text;
    RecalculateKilometres();
}

clsPriceMatricesMaster& clsHirePrice::matrices()
{
    // Built on first use and kept for this object's life, so the tables are read once per hire
    // price.
    if (!m_ownMatrices)
        m_ownMatrices = std::make_unique<clsPriceMatricesMaster>(m_context);
    return *m_ownMatrices;
}

}  // namespace rvh
