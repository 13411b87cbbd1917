#pragma once

#include <QString>

namespace rvh {

// TransactionHeader.TransactionType.
enum TransactionTypeCode : int {
    kTransSales = 0,
    kTransAccPayments = 1,
    kTransAccounts = 2,
    kTransDepositsPaid = 3,
    kTransDepositsRaised = 4,
    kTransDepositsApplied = 5,
    kTransDepositsRefunded = 6,
    kTransPayouts = 7,
    kTransUnallocatedFunds = 8,
    kTransPaymentReversals = 9,
    kTransNegativeReceipt = 10,
    kTransAccPaymentsOther = 11,
};

// TransactionHeader.PaymentType: how the transaction was settled.
enum PaymentTypeCode : int {
    kPaymentTendered = 0,
    kPaymentOnAccount = 1,
    kPaymentInHouse = 2,
};

// Record states of the cashiering records.
enum RecordState : int {
    kStateNew = 0,
    kStateLoaded = 1,
    kStateChanged = 2,
};

// "Sales", "Acc Payments", ...; empty for a code without a name.
QString TransactionTypeName(int code);
// Money that changed hands: types 0, 1, 2, 3, 7 and 8.
bool IsFinancialType(int code);

}  // namespace rvh
