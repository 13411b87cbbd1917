/*
 * Records cashier payments and their undoing: receipts on reservations or contracts, funds
 * received with no allocation and their later allocation to reservations, voids of payments, and
 * removal of order lines. Each change runs inside runInTransaction. New receipts first take the
 * document-number lock and get their numbered header through the DocumentNumbers functions, while
 * voids and allocations add rows and adjust running amounts. Writes that record a shift take the
 * user's open shift from RequireShift. Broken rules are reported by throwing Refusal.
 */
#include "Payments.h"

#include "Context.h"
#include "DataAccess.h"
#include "DepositTransactions.h"
#include "DocumentNumbers.h"
#include "TransactionData.h"
#include "Transactions.h"

#include <algorithm>

namespace rvh {

namespace {

void refuseEmptyReason(const QString& reason)
{
    // Whitespace alone counts as no reason.
    if (reason.trimmed().isEmpty())
        throw Refusal(kVoidReasonMissing);
}

// A card's expiry as the reservation keeps it: the last day of the month typed as MM/YY or
// MM/YYYY (a full date is taken as it is), so that loading and saving the reservation keeps it.
QDate cardExpiryDate(const QString& typed)
{
    const QString text = typed.trimmed();
    if (text.isEmpty())
        return QDate();
    // An ISO date is kept as typed; only a month and year is moved to the last day of that month.
    QDate date = QDate::fromString(text, Qt::ISODate);
    if (!date.isValid()) {
        for (const QString& format : {QStringLiteral("M/yy"), QStringLiteral("M/yyyy")}) {
            date = QDate::fromString(text, format);
            if (date.isValid()) {
                // Qt reads a two-digit year as 19xx, so "7/27" parses as July 1927, moves to 2027,
                // and then becomes 2027-07-31.
                if (date.year() < 2000)
                    date = date.addYears(100);
                date = QDate(date.year(), date.month(), date.daysInMonth());
                break;
            }
        }
    }
    // Empty input already returned a null date, so only text that fits none of the formats is
    // refused.
    if (!date.isValid())
        throw Refusal(QStringLiteral("The card expiry \"%1\" is not a month and year (MM/YY).").arg(text));
    return date;
}

// The receipt's statement found no open shift of the user: the receipt's transaction is
// rolled back so that the shift can be opened first.
struct NoOpenShift {};

}  // namespace

Tender Tender::Cash(Money amount)
{
    Tender t;
    t.CashAmount = amount;
    return t;
}

Money Tender::Total() const
{
    // Change is subtracted from the sum: 100.00 cash with 20.00 change pays 80.00.
    return CashAmount + CreditCardAmount + ChequeAmount + VoucherAmount + BankTransferAmount - ChangeAmount;
}

void CheckTender(const Tender& tender, Money amount)
{
    // A zero or negative amount is refused before the parts are looked at.
    if (amount <= Money())
        throw Refusal(QStringLiteral("Please enter an amount greater than 0.00."));
    for (Money part : {tender.CashAmount, tender.CreditCardAmount, tender.ChequeAmount, tender.VoucherAmount,
                       tender.BankTransferAmount, tender.ChangeAmount})
        if (part < Money())
            throw Refusal(QStringLiteral("The amounts tendered cannot be less than 0.00."));
    // Change is bounded by the cash part alone, since only cash is handed back.
    if (tender.ChangeAmount > tender.CashAmount)
        throw Refusal(QStringLiteral("Change can only be given on cash."));
    // With an amount of 80.00, cash 50.00 plus card 30.00 passes, but cash 50.00 alone totals
    // 50.00 and is refused.
    if (tender.Total() != amount)
        throw Refusal(QStringLiteral("The amounts tendered (%1) do not make up the amount to pay (%2).")
                          .arg(tender.Total().format(), amount.format()));
}

void ApplyTender(clsTransaction& t, const Tender& tender)
{
    // Every tender part is copied. The card type, cheque number, bank account and bank type are
    // trimmed, while the card number is stored as typed.
    t.setCashAmount(tender.CashAmount);
    t.setCreditCardAmount(tender.CreditCardAmount);
    t.setChequeAmount(tender.ChequeAmount);
    t.setVoucherAmount(tender.VoucherAmount);
    t.setBankTransferAmount(tender.BankTransferAmount);
    t.setChangeAmount(tender.ChangeAmount);
    t.setCreditCardType(tender.CreditCardType.trimmed());
    t.setCreditCardNumber(tender.CreditCardNumber);
    t.setChequeNumber(tender.ChequeNumber.trimmed());
    t.setBankAccountNumber(tender.BankAccountNumber.trimmed());
    t.setBankType(tender.BankType.trimmed());
}

QString NoShiftMessage(const QString& userName)
{
    return QStringLiteral("'") + userName + QStringLiteral("' , no shift has been opened yet.") +
           QStringLiteral("\n\n") + QStringLiteral("Please consult your supervisor for further information.");
}

QString RequireShift(Context& context)
{
    // The shift is the one held on the signed-in user object; an empty one is refused with the
    // supervisor message.
    clsUser& user = *context.gUser;
    QString shift = user.ShiftNumber();
    if (shift.isEmpty())
        throw Refusal(NoShiftMessage(user.UserName));
    return shift;
}

qint64 RecordBookingReceipt(Context& context, const BookingReceipt& receipt)
{
    // Everything that can be refused without the database (tender, additional costs, card expiry)
    // is checked before any transaction starts.
    CheckTender(receipt.tender, receipt.Amount);
    Money costs;
    for (const AdditionalCostPayment& cost : receipt.AdditionalCosts) {
        // Each cost must be positive and their sum cannot exceed the receipt: a 100.00 receipt can
        // carry 60.00 and 40.00, but not 60.00 and 50.00.
        if (cost.Amount <= Money())
            throw Refusal(QStringLiteral("An additional cost paid must be more than 0.00."));
        costs += cost.Amount;
    }
    if (costs > receipt.Amount)
        throw Refusal(QStringLiteral("The additional costs paid are more than the amount paid."));

    // The card is kept only when asked for and a number was given. Its expiry is parsed now, so a
    // bad one is refused before anything is written.
    const bool keepCard = receipt.RecordDepositCard && !receipt.tender.CreditCardNumber.trimmed().isEmpty();
    const QDate cardExpiry = keepCard ? cardExpiryDate(receipt.tender.CreditCardExpiry) : QDate();

    Connection& c = context.connection();
    // Only a reservation receipt without a contract gets a BookingReceiptMatch row and the
    // additional-cost and card updates below.
    const bool matched = receipt.ContractId < 1 && receipt.BookingNumber > 0;
    // A shift still to be opened is opened by a transaction of its own, which locks the shifts
    // before it reads them; a receipt inside a caller's transaction opens it there.
    const bool outermost = c.transactionDepth() == 0;
    QString openedShift;
    // Builds a fresh header on each call, so a second attempt carries nothing from one that was
    // rolled back. A contract id of 1 or more wins over the booking number.
    const auto newReceipt = [&] {
        clsTransaction t(context);
        if (receipt.ContractId >= 1)
            t.setContractNum(receipt.ContractId);
        else
            t.setBookingNum(receipt.BookingNumber);
        t.setStatus(false);
        t.setPrice1(receipt.Amount);
        t.setPaymentType(kPaymentTendered);
        t.setCustCode(receipt.CustomerCode);
        t.setTransactionType(receipt.TransactionType);
        ApplyTender(t, receipt.tender);
        for (const AdditionalCostPayment& cost : receipt.AdditionalCosts) {
            clsTransactionLine& line = t.Lines.Add();
            line.setRate(cost.Rate);
            line.setQty(Money::fromUnits(10000));
            line.setInclAmount(cost.Amount);
        }
        return t;
    };
    // A receipt that writes only its header and match row goes to a shared server as one
    // message; any other, or one that cannot (no open shift), as a transaction below.
    if (outermost && receipt.AdditionalCosts.empty() && receipt.TransactionType != kTransDepositsPaid && !keepCard) {
        clsTransaction t = newReceipt();
        // The user's id asks the statement for the open shift. On false (no shift, an unformed
        // number, or not PostgreSQL) nothing was written, and the full transaction below runs.
        if (SaveNumberedHeaderAlone(t, {context.gUser->UserId, matched ? receipt.BookingNumber : 0, receipt.Amount}))
            return t.Id();
    }
    const auto record = [&] {
        return runInTransaction(c, [&] {
            // Taken first, so that the series' highest number is read only after other
            // workstations' saves have ended.
            LockDocumentNumbers(c);
            clsTransaction t = newReceipt();
            // The header, its number, the user's open shift and the match to the reservation are
            // written together; a shift still to be opened (or refused) is RequireShift's.
            NumberedHeaderWith with{openedShift.isEmpty() ? context.gUser->UserId : 0,
                                    matched ? receipt.BookingNumber : 0, receipt.Amount};
            // On the second attempt the shift was obtained outside the transaction and is set on
            // the header, so the statement does not look it up.
            if (!openedShift.isEmpty()) {
                t.setShiftNumber(openedShift);
                InsertNumberedTransaction(t, with);
            } else if (with.shiftOfUser == 0 || !InsertNumberedTransaction(t, with)) {
                // At the outermost level the transaction is abandoned so that RequireShift can run
                // outside it. Inside a caller's transaction the shift is required here and the
                // header is inserted with it.
                if (outermost)
                    throw NoOpenShift{};
                t.setShiftNumber(RequireShift(context));
                // Cleared so that InsertNumberedTransaction keeps the shift now set on the header
                // rather than reading it again.
                with.shiftOfUser = 0;
                InsertNumberedTransaction(t, with);
            }
            SaveTransaction(context, t);  // the lines
            // Refreshed after the header is stored, so DepositPaid counts this payment.
            if (receipt.TransactionType == kTransDepositsPaid)
                RefreshDepositPaid(c, {receipt.ContractId >= 1 ? receipt.ContractId : 0,
                                       receipt.ContractId >= 1 ? 0 : receipt.BookingNumber});

            if (matched) {
                for (const AdditionalCostPayment& cost : receipt.AdditionalCosts) {
                    // Each rate's payments add up in one row per reservation: the first payment of
                    // a rate inserts the row, and later ones add to its Amount.
                    Recordset rs = c.OpenRecordset(
                        QStringLiteral(
                            "SELECT Amount FROM AdditionalCostsPaymentReceived WHERE ResNum = ? AND Rate LIKE ?"),
                        {receipt.BookingNumber, cost.Rate});
                    if (rs.eof()) {
                        // The reader is closed before the write on the same connection.
                        rs.close();
                        c.ExecuteSql(QStringLiteral("INSERT INTO AdditionalCostsPaymentReceived (ResNum, Rate, Amount) "
                                                    "VALUES (?, ?, ?)"),
                                     {receipt.BookingNumber, cost.Rate, QVariant::fromValue(cost.Amount)});
                    } else {
                        const Money total = rs.field(0).toMoney() + cost.Amount;
                        rs.close();
                        c.ExecuteSql(QStringLiteral("UPDATE AdditionalCostsPaymentReceived SET Amount = ? "
                                                    "WHERE ResNum = ? AND Rate LIKE ?"),
                                     {QVariant::fromValue(total), receipt.BookingNumber, cost.Rate});
                    }
                }
                // The card details go onto the reservation, and its stored CVV is cleared.
                if (keepCard)
                    c.ExecuteSql(
                        QStringLiteral("UPDATE Bookings SET DCCCNumber = ?, DCCType = ?, DCCExpDate = ?, CVVNum = '' "
                                       "WHERE BookingNumber = ?"),
                        {t.CreditCardNumber(), receipt.tender.CreditCardType.trimmed(), cardExpiry,
                         receipt.BookingNumber});
            }
            return t.Id();
        });
    };
    // The first attempt runs with openedShift empty. NoOpenShift, thrown only at the outermost
    // level, rolls it back, and the second attempt uses the shift just obtained.
    try {
        return record();
    } catch (const NoOpenShift&) {
        openedShift = RequireShift(context);  // or refused: nothing was written
        return record();
    }
}

qint64 RecordUnallocatedFunds(Context& context, const QString& customerCode, Money amount, const Tender& tender)
{
    // A code of only spaces counts as no customer; the code is stored trimmed.
    if (customerCode.trimmed().isEmpty())
        throw Refusal(QStringLiteral("Please choose the customer the funds are received from."));
    CheckTender(tender, amount);
    Connection& c = context.connection();
    // Outside a caller's transaction the shift is required before the transaction starts; inside
    // one it is required within it.
    const QString early = c.transactionDepth() == 0 ? RequireShift(context) : QString();  // as for a booking receipt
    return runInTransaction(c, [&] {
        // Taken before anything is read, so the number drawn by AssignDocumentNumber is the
        // latest.
        LockDocumentNumbers(c);
        clsTransaction t(context);
        t.setShiftNumber(early.isEmpty() ? RequireShift(context) : early);
        t.setPrice1(amount);
        t.setPaymentType(kPaymentTendered);
        t.setCustCode(customerCode.trimmed());
        t.setTransactionType(kTransUnallocatedFunds);
        ApplyTender(t, tender);
        AssignDocumentNumber(t);
        SaveTransaction(context, t);
        // The whole amount starts unallocated; AllocateUnallocatedFunds lowers it later.
        c.ExecuteSql(
            QStringLiteral("INSERT INTO CustomerUnallocatedFunds ([Number], TransactionId, Amount) VALUES (?, ?, ?)"),
            {customerCode.trimmed(), t.Id(), QVariant::fromValue(amount)});
        return t.Id();
    });
}

std::vector<UnallocatedReceipt> UnallocatedReceiptsOf(Context& context, const QString& customerCode)
{
    // The anti-join on TransactionDeletedPayments leaves out voided receipts, and Amount > 0
    // leaves out used-up ones. The customer is matched with LIKE, and results come in ascending
    // Id.
    Recordset rs = context.connection().OpenRecordset(
        QStringLiteral(
            "SELECT CUF.TransactionId, TH.DocumentNum, TH.PaymentDate, CUF.Amount "
            "FROM (CustomerUnallocatedFunds CUF INNER JOIN TransactionHeader TH ON CUF.TransactionId = TH.Id) "
            "LEFT JOIN TransactionDeletedPayments TDP ON TDP.TransId = TH.Id "
            "WHERE CUF.[Number] LIKE ? AND TDP.TransId IS NULL AND CUF.Amount > 0 ORDER BY TH.Id"),
        {customerCode});
    std::vector<UnallocatedReceipt> receipts;
    for (; !rs.eof(); rs.moveNext())
        receipts.push_back(
            {rs.field(0).toLong(), rs.field(1).toString(), rs.field(2).toDateTime(), rs.field(3).toMoney()});
    return receipts;
}

Money UnallocatedFundsOf(Context& context, const QString& customerCode)
{
    // Sums what remains on each listed receipt, so voided and used-up receipts add nothing.
    Money total;
    for (const UnallocatedReceipt& r : UnallocatedReceiptsOf(context, customerCode))
        total += r.Amount;
    return total;
}

void AllocateUnallocatedFunds(Context& context, qint64 transactionId, qint64 bookingNumber, Money amount)
{
    if (amount <= Money())
        throw Refusal(QStringLiteral("Please enter an amount greater than 0.00."));
    Connection& c = context.connection();
    runInTransaction(c, [&] {
        Recordset rs = c.OpenRecordset(
            QStringLiteral("SELECT CUF.Amount, TDP.TransId FROM CustomerUnallocatedFunds CUF "
                           "LEFT JOIN TransactionDeletedPayments TDP ON TDP.TransId = CUF.TransactionId "
                           "WHERE CUF.TransactionId = ?"),
            {transactionId});
        // A receipt with no unallocated-funds row, or one with a void row, is refused.
        if (rs.eof() || !rs.field(1).isNull())
            throw Refusal(QStringLiteral("This receipt has no funds left to allocate."));
        const Money left = rs.field(0).toMoney();
        rs.close();
        // With 100.00 left, up to 100.00 may be allocated: allocating 30.00 leaves 70.00 and adds
        // a 30.00 match row for the reservation.
        if (amount > left)
            throw Refusal(QStringLiteral("Only %1 of this receipt is left to allocate.").arg(left.format()));
        c.ExecuteSql(QStringLiteral("UPDATE CustomerUnallocatedFunds SET Amount = ? WHERE TransactionId = ?"),
                     {QVariant::fromValue(left - amount), transactionId});
        c.ExecuteSql(QStringLiteral("INSERT INTO BookingReceiptMatch (ResNum, TransactionId, Amount) VALUES (?, ?, ?)"),
                     {bookingNumber, transactionId, QVariant::fromValue(amount)});
    });
}

void VoidPayment(Context& context, qint64 transactionId, const QString& reason)
{
    refuseEmptyReason(reason);
    Connection& c = context.connection();
    runInTransaction(c, [&] {
        // Loaded inside the transaction, so the checks below see the state the void is written
        // against.
        clsTransaction t = dlTransactions(context).FindTransaction(transactionId);
        // An Id of 0 means no transaction was found.
        if (t.Id() == 0)
            throw Refusal(kUnableToDelete);
        if (t.IsVoid())
            throw Refusal(QStringLiteral("Transaction %1 has already been voided.").arg(t.DocumentNum()));
        // A reversal stays valid only while the receipt it reversed does.
        if (!c.OpenRecordset(QStringLiteral("SELECT PR.Id FROM PaymentReversals PR WHERE PR.TransId = ? AND NOT EXISTS "
                                            "(SELECT V.TransId FROM TransactionDeletedPayments V "
                                            "WHERE V.TransId = PR.ReversalId)"),
                             {t.Id()})
                 .eof())
            throw Refusal(QStringLiteral("Transaction %1 has been reversed and can no longer be voided; void the "
                                         "reversal first.")
                              .arg(t.DocumentNum()));
        // The void row records the current user's open shift and the header's Price1 as its
        // amount.
        const QString shift = RequireShift(context);
        c.ExecuteSql(QStringLiteral("INSERT INTO TransactionDeletedPayments (TransId, ShiftNum, UserId, Amount, "
                                    "CreationDate, Reason) VALUES (?, ?, ?, ?, ?, ?)"),
                     {t.Id(), shift, context.gUser->UserId, QVariant::fromValue(t.Price1()), context.clock().now(),
                      reason.trimmed()});
        // Refreshed after the void row is written, so DepositPaid no longer counts this payment.
        if (t.TransactionType() == kTransDepositsPaid)
            RefreshDepositPaid(c, {t.ContractNum(), t.ContractNum() > 0 ? 0 : t.BookingNum()});
        // What the receipt paid of the reservation's additional costs is owed again. A refund
        // of refundable charges never counted as paying them, so its void leaves them as they are.
        if (t.TransactionType() != kTransSales && t.TransactionType() != kTransPayouts && t.BookingNum() > 0)
            for (const clsTransactionLine& line : t.Lines)
                c.ExecuteSql(QStringLiteral("UPDATE AdditionalCostsPaymentReceived SET Amount = Amount - ? "
                                            "WHERE ResNum = ? AND Rate LIKE ?"),
                             {QVariant::fromValue(line.InclAmount()), t.BookingNum(), line.Rate()});
    });
}

void RemoveOrderLines(Context& context, clsTransaction& order, std::vector<int> lineIndexes, const QString& reason)
{
    refuseEmptyReason(reason);
    Connection& c = context.connection();
    // Restored at the start of each attempt and on failure, so the caller's order never keeps
    // lines removed by an attempt that was rolled back.
    const clsTransaction before = order;
    try {
        runInTransaction(c, [&] {
            order = before;
            const QString shift = RequireShift(context);
            dlTransactions dl(context);
            // Removing from the highest index down keeps the remaining indexes valid. For {1, 3},
            // index 3 goes first, then 1; in ascending order, removing 1 would shift the old index
            // 4 into 3.
            std::sort(lineIndexes.begin(), lineIndexes.end(), std::greater<>());
            for (int index : lineIndexes) {
                const clsTransactionLine& line = order.Lines.Item(index);
                // Each line is logged with its rate, total and prepared flag before it leaves the
                // order.
                dl.LogDeletedItem(shift, order.Id(), context.gUser->UserId, reason.trimmed(), line.Rate(),
                                  line.GetInclTotal(), line.Prepared());
                order.RemoveLine(index);
            }
            // One save writes the order without the removed lines.
            dl.SaveTransaction(order);
        });
    } catch (...) {
        order = before;
        throw;
    }
}

}  // namespace rvh
