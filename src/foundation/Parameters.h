#pragma once

// The company's settings: the single row of Parameter, held in memory.

#include "Money.h"
#include "RecordMapping.h"

#include <QString>
#include <QTime>
#include <span>

namespace rvh {

class clsCaptions;
class Connection;

class clsParameters {
public:
    // Initial values only (empty texts, zeros, false), for work without a database.
    clsParameters() = default;
    // Loads the row; the captions word the default reminder captions.
    clsParameters(Connection& connection, const clsCaptions& captions);

    // Reads the row again. A missing row leaves every value as it is.
    void Refresh();
    // Refuses (Refusal, naming the field) a value no setting can take.
    void Validate() const;
    // Validates, then writes the saved columns back, adding the row first when it is missing.
    void Save();

    // The columns, in the order Save writes them; read-only ones are loaded only.
    static std::span<const ColumnMap<clsParameters>> columns();

    // Company identity and letterhead
    QString CompanyName;
    QString Address(int index) const;  // 1-5
    void setAddress(int index, const QString& text);
    QString Tel, Fax, Cell, Email, Website;
    QString RegistrationNumber;
    QString TaxNumber;
    QString CompanyCode;
    int UseOwnLetterHead = 0;
    int ContractUseOwnLetterHead = 0;
    QString ProvisionalHeader, ProvisionalMess;
    QString ConfirmedHeader, ConfirmedMess;
    QString ContractHeader, ContractMess;
    QString CustomInvoiceNote, CustomerInvoiceNote, ProvisionalInvoiceNote, LandlordStatementNote;
    QString TermsAndConditions;
    QString BankDetailsHeading;
    QString BankDetailsBank, BankDetailsBranch, BankDetailsBranchCode, BankDetailsAccountNo, BankDetailsAccountName;
    bool RemoveRemarks = false;
    bool DetailedOpenItem = false;
    bool DisplayCustNotes = false;

    // User-defined field captions, indexed from 0; read back trimmed.
    QString UDFDesc(int index) const;  // 0-4
    void setUDFDesc(int index, const QString& text);
    QString ItemUDFDesc(int index) const;  // 0-4
    void setItemUDFDesc(int index, const QString& text);
    QString RatesUDFDesc(int index) const;  // 0-4
    void setRatesUDFDesc(int index, const QString& text);
    QString SupplierUDFDesc(int index) const;  // 0-4
    void setSupplierUDFDesc(int index, const QString& text);
    QString ItemUDFReminderDesc(int index) const;  // 0-1
    void setItemUDFReminderDesc(int index, const QString& text);

    // Numbering
    QString NextCustInvNum, NextSuppInvNum;
    QString NextShiftNum;

    // Tax
    bool TaxAllow = false;
    Money TaxPercentage;
    const QString& TaxCaption() const { return m_TaxCaption; }
    int PasTaxCode = 0;
    bool ZATaxAdjusted = false;
    int DefaultTaxType = 0;
    bool DefaultTaxTypesSet = false;
    bool Use4Decimals = false;

    // Accounting interface
    bool CustInterfaceMode = false;  // true after every load
    bool SuppInterfaceMode = false;  // true after every load
    int CustInvDate = 0;             // 0, 1 or 2
    int SuppInvDate = 0;             // 0, 1 or 2
    int CommissionInvoiceDate = 0;   // 0, 1 or 2
    bool SuppDocType = false;
    Money ExchangeToPound;
    bool UseSeparateBusinessCompany = false;
    bool ElectronicPayment = false;
    int ElectronicBank = 0;
    int ChargesUpdateMethod = 0;
    bool UpdateCustDocStat = false;
    bool AutoSuppInfo = false;
    bool XeroCombineSHInvNum = false;
    bool XeroInvoiceMinimalRemarks = false;
    QString DefaultWSClient;

    // Reservations, fleet and counter work
    bool ForceAgentCommission = false;
    bool MultiBranchCheckout = false;
    int GracePeriod = 0;
    QString OdometerUnit;
    bool UseSeasons = false;
    QTime DefaultTimeStart{0, 0};
    QTime DefaultTimeEnd{0, 0};
    bool UseMaintenance = false;
    int FirstMaintenance = 0;
    int RecurringMaintenance = 0;
    bool UniqueRateDesc = false;
    bool UseDepInterestRates = false;
    bool AddDayToBookings = false;
    bool DelivAsPhysical = false;
    bool PaxSystem = false;
    bool SuppressMove = false;
    bool SuppressAddItem = false;
    bool UseBookingDescription = false;
    bool SelectBranchAtLogin = false;
    int YearsPast = 0;
    int YearsFuture = 0;
    bool DisablePrepaymentWarningMessage = false;
    bool HideOnUserLVL = false;
    bool UseAccessControl = false;
    int TableCount = 0;
    // An item may be disposed of while it has open reservations that end before the
    // disposal date (on), or only when it has none at all (off).
    bool DisposalCheckFromDate = false;
    bool InterfaceWebfleet() const { return m_InterfacedWebfleet; }
    bool InterfaceBlackbee() const { return m_InterfacedBlackbee; }

    // Landlord and supplier statements
    QString OwnedPropertyET, OwnedPropertyRentalDebit, OwnedPropertyBussCredit, LandlordMunicipalRate;
    bool FixedLandlordLevy = false;
    bool AllowSupplierPaymentsToBeMadeInAdvance = false;
    bool PayExcessTenantPaymentToSupplier = false;
    bool ShowDifferenceTenantPaymentToSupplier = false;
    int SupplierMonthlyReportLayout = 0;
    bool ShowPaymentFromTenant = false;
    bool ShowAddBeforeCommItems = false;
    bool ShowDeductBeforeCommItems = false;
    bool ShowThirdPartyItems = false;
    bool DeductThirdPartyItemsFromRent = false;

    // Housekeeping
    // The database's version; only the database updater writes it.
    const QString& version() const { return m_Version; }
    bool RollAutoBackup = false;
    QString SQLPath;

private:
    enum class Indexed { Address, UDFDesc, ItemUDFDesc, RatesUDFDesc, SupplierUDFDesc, ItemUDFReminderDesc };
    using TextMember = QString clsParameters::*;
    // The member behind an indexed property; throws Error for an index out of range.
    static TextMember indexed(Indexed property, int index);

    // Adds the row, every column at its database default, when the table has none.
    void EnsureRowExists();

    Connection* m_connection = nullptr;
    const clsCaptions* m_captions = nullptr;

    QString m_Address1, m_Address2, m_Address3, m_Address4, m_Address5;
    QString m_UDFDesc1, m_UDFDesc2, m_UDFDesc3, m_UDFDesc4, m_UDFDesc5;
    QString m_ItemUDFDesc1, m_ItemUDFDesc2, m_ItemUDFDesc3, m_ItemUDFDesc4, m_ItemUDFDesc5;
    QString m_RatesUDFDesc1, m_RatesUDFDesc2, m_RatesUDFDesc3, m_RatesUDFDesc4, m_RatesUDFDesc5;
    QString m_SupplierUDFDesc1, m_SupplierUDFDesc2, m_SupplierUDFDesc3, m_SupplierUDFDesc4, m_SupplierUDFDesc5;
    QString m_ItemUDFReminderDesc1, m_ItemUDFReminderDesc2;
    QString m_TaxCaption;
    bool m_InterfacedWebfleet = false;
    bool m_InterfacedBlackbee = false;
    QString m_Version;
};

}  // namespace rvh
