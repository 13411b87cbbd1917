/*
 * Reads transaction lists for a reservation or a shift and builds a reservation's account of what
 * is due and paid. The lists reuse dlTransactions::FindTransactionsFromRecordset on a query given
 * here, so they hold headers only, without lines. LoadReservationAccount makes one hire line from
 * the booking and its matched receipts, then one line per additional-cost rate and per
 * refundable-charge rate, and lowers the hire's paid amount by each of those lines' payments.
 */
#include "TransactionLists.h"

#include "Context.h"
#include "DataAccess.h"
#include "TransactionData.h"

#include <algorithm>

namespace rvh {

namespace {

// The recordset comes from context.connection() and is read to its end by
// FindTransactionsFromRecordset.
collTransactions load(Context& context, const QString& sql, const QVariantList& params)
{
    Recordset rs = context.connection().OpenRecordset(sql, params);
    return dlTransactions(context).FindTransactionsFromRecordset(rs);
}

}  // namespace

collTransactions TransactionsOfReservation(Context& context, qint64 bookingNumber)
{
    // The booking number is bound twice: for headers raised on the booking and for transactions
    // matched to it through BookingReceiptMatch; a header that is both appears once.
    return load(context,
                QStringLiteral("SELECT * FROM TransactionHeader WHERE BookingNum = ? OR Id IN "
                               "(SELECT TransactionId FROM BookingReceiptMatch WHERE ResNum = ?) ORDER BY Id"),
                {bookingNumber, bookingNumber});
}

collTransactions TransactionsOfShift(Context& context, const QString& shiftNumber)
{
    // Matched with LIKE, so the shift number is compared as a pattern.
    return load(context, QStringLiteral("SELECT * FROM TransactionHeader WHERE ShiftNumber LIKE ? ORDER BY Id"),
                {shiftNumber});
}

Money ReservationAccount::Due() const
{
    Money total;
    for (const OutstandingLine& line : Lines)
        total += line.Due;
    return total;
}

Money ReservationAccount::Paid() const
{
    Money total;
    for (const OutstandingLine& line : Lines)
        total += line.Paid;
    return total;
}

std::optional<ReservationAccount> LoadReservationAccount(Context& context, qint64 bookingNumber)
{
    Connection& c = context.connection();
    Recordset rs =
        c.OpenRecordset(QStringLiteral("SELECT BookingNumber, ContractID, ClientCode, ClientDescription, "
                                       "ItemCode, RateCode, ItemPrice FROM Bookings WHERE BookingNumber = ?"),
                        {bookingNumber});
    if (rs.eof())
        return std::nullopt;
    ReservationAccount account;
    account.BookingNumber = rs.field(0).toLong();
    account.ContractId = rs.field(1).toLong();
    account.ClientCode = rs.field(2).toString();
    account.ClientDescription = rs.field(3).toString();
    account.ItemCode = rs.field(4).toString();
    // The hire line has an empty rate; its due is the booking's ItemPrice, and a rate code RC
    // gives the description "Rental (RC)".
    OutstandingLine hire{QString(), QStringLiteral("Rental"), rs.field(6).toMoney(), Money()};
    const QString hireRate = rs.field(5).toString();
    if (!hireRate.isEmpty())
        hire.Description += QStringLiteral(" (") + hireRate + QLatin1Char(')');
    rs.close();

    // Sums every receipt matched to the booking whose transaction has no
    // TransactionDeletedPayments row; the left join with IS NULL keeps only those.
    Recordset paid =
        c.OpenRecordset(QStringLiteral("SELECT SUM(BRM.Amount) FROM BookingReceiptMatch BRM "
                                       "LEFT JOIN TransactionDeletedPayments TDP ON TDP.TransId = BRM.TransactionId "
                                       "WHERE BRM.ResNum = ? AND TDP.TransId IS NULL"),
                        {bookingNumber});
    hire.Paid = paid.field(0).toMoney();
    paid.close();

    std::vector<OutstandingLine> costs;
    // Grouped per rate: Due sums the charges, while Paid takes the largest matching
    // AdditionalCostsPaymentReceived amount, since the join repeats that amount on each charge row
    // of the rate.
    Recordset rc = c.OpenRecordset(
        QStringLiteral("SELECT RAC.RateCode, R.Description, SUM(RAC.InclCharge) AS Due, "
                       "MAX(ACP.Amount) AS Paid FROM (ReservationAdditionalCosts RAC "
                       "LEFT JOIN Rates R ON R.Code = RAC.RateCode) "
                       "LEFT JOIN AdditionalCostsPaymentReceived ACP ON ACP.ResNum = RAC.ReservationNum "
                       "AND ACP.Rate = RAC.RateCode "
                       "WHERE RAC.ReservationNum = ? GROUP BY RAC.RateCode, R.Description ORDER BY RAC.RateCode"),
        {bookingNumber});
    for (; !rc.eof(); rc.moveNext()) {
        const QString description = rc.field(1).toString();
        OutstandingLine line{rc.field(0).toString(), description.isEmpty() ? rc.field(0).toString() : description,
                             rc.field(2).toMoney(), rc.field(3).toMoney()};
        // Receipts are counted in total, so what went to each cost is taken off the hire: 500
        // received with 120 paid against a cost leaves the hire 380 paid.
        hire.Paid -= line.Paid;
        costs.push_back(line);
    }
    rc.close();
    // Refundable charges are paid like the costs, so that a refund knows what was taken in.
    Recordset rr = c.OpenRecordset(
        QStringLiteral("SELECT RRC.RateCode, R.Description, SUM(RRC.Amount) AS Due, "
                       "MAX(ACP.Amount) AS Paid FROM (ReservationRefundableCharges RRC "
                       "LEFT JOIN Rates R ON R.Code = RRC.RateCode) "
                       "LEFT JOIN AdditionalCostsPaymentReceived ACP ON ACP.ResNum = RRC.ResNum "
                       "AND ACP.Rate = RRC.RateCode "
                       "WHERE RRC.ResNum = ? GROUP BY RRC.RateCode, R.Description ORDER BY RRC.RateCode"),
        {bookingNumber});
    for (; !rr.eof(); rr.moveNext()) {
        const QString rate = rr.field(0).toString();
        // A rate already listed as a cost shares its payments with that line.
        if (std::any_of(costs.begin(), costs.end(),
                        [&](const OutstandingLine& l) { return l.Rate.compare(rate, Qt::CaseInsensitive) == 0; }))
            continue;
        const QString description = rr.field(1).toString();
        OutstandingLine line{rate, (description.isEmpty() ? rate : description) + QStringLiteral(" (refundable)"),
                             rr.field(2).toMoney(), rr.field(3).toMoney()};
        hire.Paid -= line.Paid;
        costs.push_back(line);
    }
    // The hire line always comes first, then the costs by rate, then the refundable charges by
    // rate.
    account.Lines.push_back(hire);
    account.Lines.insert(account.Lines.end(), costs.begin(), costs.end());
    return account;
}

}  // namespace rvh
