/*
 * Works out what a reservation's refundable charges still owe and pays it out, and lists and
 * reverses receipts on a reservation. Both writing flows require the shift up front when no
 * database transaction is open. Then, inside runInTransaction, they lock document numbers,
 * recompute their figures, build a clsTransaction with negative amounts, number it and save it.
 * Refundable figures join three sources by upper-cased rate: the charges,
 * AdditionalCostsPaymentReceived for what was collected, and non-void pay-out lines for what went
 * back. A reversal takes the receipt's lines off AdditionalCostsPaymentReceived, which lowers what
 * counts as collected.
 */
#include "Refunds.h"

#include "Context.h"
#include "DataAccess.h"
#include "DocumentNumbers.h"
#include "TransactionData.h"
#include "Transactions.h"

#include <QHash>
#include <iterator>
#include <map>
#include <optional>

namespace rvh {

namespace {

// Money going out is stored negative, so that every total of the shift nets it off.
Tender handedBack(Tender tender)
{
    // Every part is negated, change included, on the copy taken by value: a cash refund of 50.00
    // is stored as CashAmount -50.00.
    for (Money* part : {&tender.CashAmount, &tender.CreditCardAmount, &tender.ChequeAmount, &tender.VoucherAmount,
                        &tender.BankTransferAmount, &tender.ChangeAmount})
        *part = -*part;
    return tender;
}

// Appended to queries whose TransactionHeader is aliased H; keeps only headers with no
// TransactionDeletedPayments row.
const QString kNotVoid =
    QStringLiteral("NOT EXISTS (SELECT TDP.TransId FROM TransactionDeletedPayments TDP WHERE TDP.TransId = H.Id)");

QString clientCodeOf(Connection& c, qint64 bookingNumber)
{
    Recordset rs =
        c.OpenRecordset(QStringLiteral("SELECT ClientCode FROM Bookings WHERE BookingNumber = ?"), {bookingNumber});
    // Refusal when the reservation row is gone; otherwise its ClientCode becomes the customer of
    // the new transaction.
    if (rs.eof())
        throw Refusal(QStringLiteral("Reservation %1 no longer exists.").arg(bookingNumber));
    return rs.field(0).toString();
}

// The receipt goes back the way it came in: its first method, in the order the takings
// list them; cash when it names none.
Tender reversedTender(const clsTransaction& receipt, Money amount)
{
    // Cash counts net of change, so a receipt whose change equalled its cash is not treated as
    // cash. The first non-zero part, in the order cash, card, cheque, bank transfer, voucher,
    // picks the method. When all are zero the index ends at 5 and the default gives cash. Example:
    // cash 0 and card 200 give index 1, so the reversed amount goes back on that card with its
    // type and number.
    const Money parts[] = {receipt.CashAmount() - receipt.ChangeAmount(), receipt.CreditCardAmount(),
                           receipt.ChequeAmount(), receipt.BankTransferAmount(), receipt.VoucherAmount()};
    size_t method = 0;
    while (method < std::size(parts) && parts[method].isZero())
        ++method;
    Tender t;
    switch (method) {
    case 1:
        t.CreditCardAmount = amount;
        t.CreditCardType = receipt.CreditCardType();
        t.CreditCardNumber = receipt.CreditCardNumber();
        break;
    case 2:
        t.ChequeAmount = amount;
        t.ChequeNumber = receipt.ChequeNumber();
        break;
    case 3:
        t.BankTransferAmount = amount;
        t.BankType = receipt.BankType();
        t.BankAccountNumber = receipt.BankAccountNumber();
        break;
    case 4:
        t.VoucherAmount = amount;
        break;
    default:
        t.CashAmount = amount;
        break;
    }
    return t;
}

// Why nothing can be refunded, in the words the cashier needs to act on.
QString nothingToRefund(Connection& c, qint64 bookingNumber, const std::vector<RefundableCharge>& charges)
{
    // Totals over all rates choose the message: nothing charged, then something collected, then
    // whether the charges were invoiced or simply not collected yet.
    Money charged;
    Money collected;
    for (const RefundableCharge& charge : charges) {
        charged += charge.Charged;
        collected += charge.Collected;
    }
    const QString reservation = QStringLiteral("Reservation %1").arg(bookingNumber);
    if (charged <= Money())
        return reservation + QStringLiteral(" has no refundable charges.");
    if (collected > Money())
        return reservation + QStringLiteral(" has no refundable charges left to refund.");
    Recordset rs = c.OpenRecordset(
        QStringLiteral(
            "SELECT RefundableChargesUpdated, RefundableChargesInvNum FROM Bookings WHERE BookingNumber = ?"),
        {bookingNumber});
    // A set RefundableChargesUpdated flag gives the invoiced message; the invoice number is named
    // only when it is non-empty.
    if (!rs.eof() && rs.field(0).toBool()) {
        const QString invoice = rs.field(1).toString();
        return reservation + QStringLiteral("'s refundable charges were invoiced") +
               (invoice.isEmpty() ? QString() : QStringLiteral(" on ") + invoice) +
               QStringLiteral(" but have not been paid yet, so there is nothing to refund.");
    }
    return reservation +
           QStringLiteral("'s refundable charges have not been collected yet, so there is nothing to refund.");
}

}  // namespace

std::vector<RefundableCharge> RefundableChargesOf(Context& context, qint64 bookingNumber)
{
    Connection& c = context.connection();
    std::vector<RefundableCharge> charges;
    // Charges are summed per rate and ordered by rate code, with the rate code standing in for a
    // missing description. Collected and Refunded start at zero and are filled by the next two
    // queries.
    Recordset rs = c.OpenRecordset(
        QStringLiteral("SELECT RRC.RateCode, R.Description, SUM(RRC.Amount) FROM ReservationRefundableCharges RRC "
                       "LEFT JOIN Rates R ON R.Code = RRC.RateCode WHERE RRC.ResNum = ? "
                       "GROUP BY RRC.RateCode, R.Description ORDER BY RRC.RateCode"),
        {bookingNumber});
    for (; !rs.eof(); rs.moveNext()) {
        const QString rate = rs.field(0).toString();
        const QString description = rs.field(1).toString();
        charges.push_back({rate, description.isEmpty() ? rate : description, rs.field(2).toMoney(), Money(), Money()});
    }
    rs.close();

    // Collected: what the receipts paid of the rate (a reversal takes its part off again).
    QHash<QString, Money> collected;
    Recordset received = c.OpenRecordset(
        QStringLiteral("SELECT Rate, Amount FROM AdditionalCostsPaymentReceived WHERE ResNum = ?"), {bookingNumber});
    // Received amounts are keyed by upper-cased rate so that case differences between tables still
    // match; a reversal lowers these rows, so a rate can net below zero.
    for (; !received.eof(); received.moveNext())
        collected[received.field(0).toString().toUpper()] += received.field(1).toMoney();
    received.close();

    QHash<QString, Money> refunded;
    Recordset paid = c.OpenRecordset(QStringLiteral("SELECT TL.Rate, SUM(TL.InclAmount) FROM TransactionLines TL "
                                                    "INNER JOIN TransactionHeader H ON TL.TransId = H.Id "
                                                    "WHERE H.BookingNum = ? AND H.TransactionType = ? AND ") +
                                         kNotVoid + QStringLiteral(" GROUP BY TL.Rate"),
                                     {bookingNumber, int(kTransPayouts)});
    // Pay-out lines are stored negative, so subtracting their sum gives a positive Refunded: lines
    // of -30.00 yield 30.00. Only pay-outs that are not void count.
    for (; !paid.eof(); paid.moveNext())
        refunded[paid.field(0).toString().toUpper()] -= paid.field(1).toMoney();
    for (RefundableCharge& charge : charges) {
        // Collected is clamped at zero before Owed takes the lesser of Charged and Collected.
        // Example: charged 100, collected 150, refunded 40 gives Owed 60. Rates that were
        // collected or refunded but have no charge row are ignored.
        charge.Collected = std::max(collected.value(charge.Rate.toUpper()), Money());
        charge.Refunded = refunded.value(charge.Rate.toUpper());
    }
    return charges;
}

Money RefundableChargesOwed(Context& context, qint64 bookingNumber)
{
    // Only positive Owed values are added, so a rate refunded beyond what it owes does not cancel
    // another rate's balance.
    Money owed;
    for (const RefundableCharge& charge : RefundableChargesOf(context, bookingNumber))
        if (charge.Owed() > Money())
            owed += charge.Owed();
    return owed;
}

QString WhyNothingToRefund(Context& context, qint64 bookingNumber)
{
    const std::vector<RefundableCharge> charges = RefundableChargesOf(context, bookingNumber);
    // Empty as soon as any rate owes more than zero, which is the same condition under which
    // RefundRefundableCharges goes ahead.
    for (const RefundableCharge& charge : charges)
        if (charge.Owed() > Money())
            return {};
    return nothingToRefund(context.connection(), bookingNumber, charges);
}

qint64 RefundRefundableCharges(Context& context, qint64 bookingNumber, const Tender& tender)
{
    Connection& c = context.connection();
    // Outside a database transaction the shift is required before one starts; when nested, it is
    // required inside the transaction as the shift number is set.
    const QString early = c.transactionDepth() == 0 ? RequireShift(context) : QString();  // as for a receipt
    return runInTransaction(c, [&] {
        // Document numbers are locked before anything is read, and what is owed is recomputed
        // inside the transaction rather than taken from an earlier call.
        LockDocumentNumbers(c);
        const QString client = clientCodeOf(c, bookingNumber);
        const std::vector<RefundableCharge> charges = RefundableChargesOf(context, bookingNumber);
        Money owed;
        for (const RefundableCharge& charge : charges)
            if (charge.Owed() > Money())
                owed += charge.Owed();
        if (owed <= Money())
            throw Refusal(nothingToRefund(c, bookingNumber, charges));
        // The tender is checked, still positive, against the whole owed total; it is negated only
        // when applied.
        CheckTender(tender, owed);

        clsTransaction t(context);
        t.setBookingNum(bookingNumber);
        t.setShiftNumber(early.isEmpty() ? RequireShift(context) : early);
        t.setStatus(false);
        // The header and each line are negative and the lines add up to Price1: rates owing 60 and
        // 40 give lines -60 and -40 under Price1 -100.
        t.setPrice1(-owed);
        t.setPaymentType(kPaymentTendered);
        t.setCustCode(client);
        t.setTransactionType(kTransPayouts);
        ApplyTender(t, handedBack(tender));
        for (const RefundableCharge& charge : charges) {
            if (charge.Owed() <= Money())
                continue;
            clsTransactionLine& line = t.Lines.Add();
            line.setRate(charge.Rate);
            line.setQty(Money::fromWhole(1));
            line.setInclAmount(-charge.Owed());
        }
        // The number is assigned after the lines are built and before the save.
        AssignDocumentNumber(t);
        SaveTransaction(context, t);
        return t.Id();
    });
}

std::vector<ReversiblePayment> ReversiblePaymentsOf(Context& context, qint64 bookingNumber)
{
    // Receipts taken in money: sales, account payments and allocated unallocated funds.
    const QString receipt = QStringLiteral("H.PaymentType = 0 AND H.TransactionType IN (0, 1, 2, 8, 11) AND ") +
                            kNotVoid +
                            QStringLiteral(
                                " AND NOT EXISTS (SELECT PR.Id FROM PaymentReversals PR "
                                "WHERE PR.TransId = H.Id AND PR.ResNum = ? AND NOT EXISTS "
                                "(SELECT V.TransId FROM TransactionDeletedPayments V "
                                "WHERE V.TransId = PR.ReversalId))");
    Recordset rs = context.connection().OpenRecordset(
        QStringLiteral("SELECT H.Id, H.DocumentNum, H.PaymentDate, H.TransactionType, M.Amount "
                       "FROM TransactionHeader H INNER JOIN BookingReceiptMatch M ON M.TransactionId = H.Id "
                       "WHERE M.ResNum = ? AND ") +
            receipt +
            QStringLiteral(" UNION ALL SELECT H.Id, H.DocumentNum, H.PaymentDate, H.TransactionType, H.Price1 "
                           "FROM TransactionHeader H WHERE H.BookingNum = ? AND NOT EXISTS "
                           "(SELECT M.TransactionId FROM BookingReceiptMatch M WHERE M.TransactionId = H.Id) AND ") +
            receipt,
        {bookingNumber, bookingNumber, bookingNumber, bookingNumber});
    // A receipt allocated in several steps has several match rows.
    std::map<qint64, ReversiblePayment> byId;
    for (; !rs.eof(); rs.moveNext()) {
        // Several match rows of one receipt merge into a single entry whose Amount is their sum;
        // the map orders the result by Id.
        ReversiblePayment& p = byId[rs.field(0).toLong()];
        p.TransactionId = rs.field(0).toLong();
        p.DocumentNum = rs.field(1).toString();
        p.PaymentDate = rs.field(2).toDateTime();
        p.TransactionType = rs.field(3).toInt();
        p.Amount += rs.field(4).toMoney();
    }
    std::vector<ReversiblePayment> payments;
    // Only receipts whose part still adds up to more than zero are offered.
    for (const auto& [id, p] : byId)
        if (p.Amount > Money())
            payments.push_back(p);
    return payments;
}

qint64 ReversePayment(Context& context, qint64 bookingNumber, qint64 transactionId, const QString& reason)
{
    // The reason is checked before any shift or database work; it is stored trimmed.
    if (reason.trimmed().isEmpty())
        throw Refusal(kReversalReasonMissing);
    Connection& c = context.connection();
    const QString early = c.transactionDepth() == 0 ? RequireShift(context) : QString();  // as for a receipt
    return runInTransaction(c, [&] {
        LockDocumentNumbers(c);
        const QString client = clientCodeOf(c, bookingNumber);
        // The receipt is looked up again inside the transaction, so one voided or reversed since
        // the list was shown is refused here.
        std::optional<ReversiblePayment> payment;
        for (const ReversiblePayment& p : ReversiblePaymentsOf(context, bookingNumber))
            if (p.TransactionId == transactionId)
                payment = p;
        if (!payment)
            throw Refusal(QStringLiteral("This payment cannot be reversed on reservation %1: it is not a receipt on "
                                         "the reservation, or it has been voided or reversed already.")
                              .arg(bookingNumber));
        const clsTransaction receipt = dlTransactions(context).FindTransaction(transactionId);

        clsTransaction t(context);
        t.setBookingNum(bookingNumber);
        t.setShiftNumber(early.isEmpty() ? RequireShift(context) : early);
        t.setStatus(false);
        t.setPrice1(-payment->Amount);
        t.setPaymentType(kPaymentTendered);
        // The reversal keeps the receipt's customer, falling back to the reservation's client when
        // the receipt has none.
        t.setCustCode(receipt.CustCode().isEmpty() ? client : receipt.CustCode());
        t.setTransactionType(kTransPaymentReversals);
        // Only the reservation's part goes out, by the receipt's first method and negated: a card
        // receipt of 300 with 200 on this reservation is reversed as card -200.
        ApplyTender(t, handedBack(reversedTender(receipt, payment->Amount)));
        // The additional costs the receipt paid are owed again (a void of the reversal adds them back).
        const bool ownCosts = receipt.BookingNum() == bookingNumber && receipt.TransactionType() != kTransSales;
        if (ownCosts)
            for (const clsTransactionLine& paid : receipt.Lines) {
                clsTransactionLine& line = t.Lines.Add();
                line.setRate(paid.Rate());
                line.setQty(paid.Qty());
                line.setInclAmount(-paid.InclAmount());
            }
        AssignDocumentNumber(t);
        SaveTransaction(context, t);

        // The negative match row sets the reversal against the reservation. The PaymentReversals
        // row links receipt and reversal, and it is what ReversiblePaymentsOf checks to hide the
        // receipt until the reversal is voided.
        c.ExecuteSql(QStringLiteral("INSERT INTO BookingReceiptMatch (ResNum, TransactionId, Amount) VALUES (?, ?, ?)"),
                     {bookingNumber, t.Id(), QVariant::fromValue(-payment->Amount)});
        c.ExecuteSql(
            QStringLiteral("INSERT INTO PaymentReversals (TransId, ResNum, ReversalId, Reason) VALUES (?, ?, ?, ?)"),
            {transactionId, bookingNumber, t.Id(), reason.trimmed()});
        // Each paid line's amount is taken back off the received figure of its rate (matched with
        // LIKE), which lowers Collected in RefundableChargesOf.
        if (ownCosts)
            for (const clsTransactionLine& paid : receipt.Lines)
                c.ExecuteSql(QStringLiteral("UPDATE AdditionalCostsPaymentReceived SET Amount = Amount - ? "
                                            "WHERE ResNum = ? AND Rate LIKE ?"),
                             {QVariant::fromValue(paid.InclAmount()), bookingNumber, paid.Rate()});
        return t.Id();
    });
}

}  // namespace rvh
