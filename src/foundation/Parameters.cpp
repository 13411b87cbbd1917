/*
 * Loads and saves the company settings held in the Parameter table through a column map that pairs
 * each column with a member of clsParameters. Refresh reads the row with loadColumns, where
 * per-column fixups fill blank captions and correct out-of-range codes; Save writes the members
 * back with updateRow inside a transaction, adding a row first when the table is empty. The
 * numbered fields, such as the address lines and the user-defined captions, are separate members
 * that indexed maps from an index to a member pointer for the getters and setters.
 */
#include "Parameters.h"

#include "Captions.h"
#include "DataAccess.h"
#include "RecordList.h"

#include <array>

namespace rvh {

// Connection and captions are held by pointer, so both must outlive the object; the captions are
// read again on every Refresh by the reminder fixup.
clsParameters::clsParameters(Connection& connection, const clsCaptions& captions)
    : m_connection(&connection), m_captions(&captions)
{
    // Loading here means a newly built object already holds the stored settings.
    Refresh();
}

// The map is a function-local static built on first call; the fixups capture nothing and act on
// the object passed in, so one table serves every instance.
std::span<const ColumnMap<clsParameters>> clsParameters::columns()
{
    using P = clsParameters;
    using Column = ColumnMap<P>;

    // An empty caption reads as "User Defined Field n", n being the column's number.
    const auto udfDefault = [](P& p, const Column& c) {
        QString& text = memberOf<QString>(p, c);
        // Whitespace-only counts as blank; the number is the column name's last character, so a
        // blank UDFDesc3 becomes "User Defined Field 3" and a blank SupplierUDFDesc5 "User Defined
        // Field 5".
        if (text.trimmed().isEmpty())
            text = QStringLiteral("User Defined Field ") + QString::fromLatin1(c.column).right(1);
    };
    const auto reminderDefault = [](P& p, const Column& c) {
        QString& text = memberOf<QString>(p, c);
        // Same rule with the item caption in front: a blank ItemUDFReminderDesc2 becomes that
        // caption followed by " User Defined Reminder 2".
        if (text.trimmed().isEmpty())
            text = p.m_captions->ItemCaption() + QStringLiteral(" User Defined Reminder ") +
                   QString::fromLatin1(c.column).right(1);
    };
    const auto zeroOutsideZeroToTwo = [](P& p, const Column& c) {
        int& value = memberOf<int>(p, c);
        // Serves CustInvDate, SuppInvDate and CommissionInvDate, whose valid values are 0 to 2; a
        // stored 7 or -1 falls back to 0.
        if (value < 0 || value > 2)
            value = 0;
    };
    const auto zeroIsOne = [](P& p, const Column& c) {
        Money& rate = memberOf<Money>(p, c);
        // A zero rate becomes 1.0000, that is 10000 units, so an unset ExchangeToPound never
        // yields a zero rate.
        if (rate.isZero())
            rate = Money::fromUnits(10000);
    };
    // 255 stands for "as the customer invoice date", read just before.
    const auto takeCustInvDateFor255 = [](P& p, const Column& c) {
        int& method = memberOf<int>(p, c);
        // CustInvDate precedes ChargesUpdateMethod in the map and has already passed its own
        // fixup, so a stored 255 becomes 0, 1 or 2; keep that order if entries are moved.
        if (method == 255)
            method = p.CustInvDate;
    };
    // Set on every load, whatever is stored.
    const auto alwaysOn = [](P& p, const Column& c) { memberOf<bool>(p, c) = true; };

    // Each entry pairs a column with the member it fills, then the uses (Loaded entries are left
    // out of the write, as the Version note shows) and a fixup. Column and member names can
    // differ, e.g. BankDetailsHeader fills BankDetailsHeading, BranchLogin fills
    // SelectBranchAtLogin and SQLBackupPath fills SQLPath, so renaming a member must not change
    // the column string.
    static const Column map[] = {
        {"Address1", &P::m_Address1},
        {"Address2", &P::m_Address2},
        {"Address3", &P::m_Address3},
        {"Address4", &P::m_Address4},
        {"Address5", &P::m_Address5},
        {"Cell", &P::Cell},
        {"CompanyName", &P::CompanyName},
        {"ConfirmedHeader", &P::ConfirmedHeader},
        {"ConfirmedMess", &P::ConfirmedMess},
        {"ContractHeader", &P::ContractHeader},
        {"ContractMess", &P::ContractMess},
        {"ContractUseOwnLetterhead", &P::ContractUseOwnLetterHead},
        {"CustInterfaceMode", &P::CustInterfaceMode, AllUses, alwaysOn},
        {"CustInvDate", &P::CustInvDate, AllUses, zeroOutsideZeroToTwo},
        {"DefaultTimeEnd", &P::DefaultTimeEnd},
        {"DefaultTimeStart", &P::DefaultTimeStart},
        {"Email", &P::Email},
        {"ExchangeToPound", &P::ExchangeToPound, AllUses, zeroIsOne},
        {"Fax", &P::Fax},
        {"FirstMaintenance", &P::FirstMaintenance},
        {"ForceAgentCommission", &P::ForceAgentCommission},
        {"GracePeriod", &P::GracePeriod},
        {"ItemUDFDesc1", &P::m_ItemUDFDesc1, AllUses, udfDefault},
        {"ItemUDFDesc2", &P::m_ItemUDFDesc2, AllUses, udfDefault},
        {"ItemUDFDesc3", &P::m_ItemUDFDesc3, AllUses, udfDefault},
        {"ItemUDFDesc4", &P::m_ItemUDFDesc4, AllUses, udfDefault},
        {"ItemUDFDesc5", &P::m_ItemUDFDesc5, AllUses, udfDefault},
        {"ItemUDFReminderDesc1", &P::m_ItemUDFReminderDesc1, AllUses, reminderDefault},
        {"ItemUDFReminderDesc2", &P::m_ItemUDFReminderDesc2, AllUses, reminderDefault},
        {"NextCustInvNum", &P::NextCustInvNum},
        {"NextShiftNum", &P::NextShiftNum},
        {"NextSuppInvNum", &P::NextSuppInvNum},
        {"OdometerUnit", &P::OdometerUnit},
        {"PasTaxCode", &P::PasTaxCode},
        {"ProvisionalHeader", &P::ProvisionalHeader},
        {"ProvisionalMess", &P::ProvisionalMess},
        {"RatesUDFDesc1", &P::m_RatesUDFDesc1, AllUses, udfDefault},
        {"RatesUDFDesc2", &P::m_RatesUDFDesc2, AllUses, udfDefault},
        {"RatesUDFDesc3", &P::m_RatesUDFDesc3, AllUses, udfDefault},
        {"RatesUDFDesc4", &P::m_RatesUDFDesc4, AllUses, udfDefault},
        {"RatesUDFDesc5", &P::m_RatesUDFDesc5, AllUses, udfDefault},
        {"RecurringMaintenance", &P::RecurringMaintenance},
        {"SuppDocType", &P::SuppDocType},
        {"SuppInterfaceMode", &P::SuppInterfaceMode, AllUses, alwaysOn},
        {"SuppInvDate", &P::SuppInvDate, AllUses, zeroOutsideZeroToTwo},
        {"SupplierUDFDesc1", &P::m_SupplierUDFDesc1, AllUses, udfDefault},
        {"SupplierUDFDesc2", &P::m_SupplierUDFDesc2, AllUses, udfDefault},
        {"SupplierUDFDesc3", &P::m_SupplierUDFDesc3, AllUses, udfDefault},
        {"SupplierUDFDesc4", &P::m_SupplierUDFDesc4, AllUses, udfDefault},
        {"SupplierUDFDesc5", &P::m_SupplierUDFDesc5, AllUses, udfDefault},
        {"TableCount", &P::TableCount},
        {"TaxAllow", &P::TaxAllow},
        {"TaxNumber", &P::TaxNumber},
        {"TaxPercentage", &P::TaxPercentage},
        {"Tel", &P::Tel},
        {"UDFDesc1", &P::m_UDFDesc1, AllUses, udfDefault},
        {"UDFDesc2", &P::m_UDFDesc2, AllUses, udfDefault},
        {"UDFDesc3", &P::m_UDFDesc3, AllUses, udfDefault},
        {"UDFDesc4", &P::m_UDFDesc4, AllUses, udfDefault},
        {"UDFDesc5", &P::m_UDFDesc5, AllUses, udfDefault},
        {"UseAccessControl", &P::UseAccessControl},
        {"UseMaintenance", &P::UseMaintenance},
        {"UseOwnLetterHead", &P::UseOwnLetterHead},
        {"UseSeasons", &P::UseSeasons},
        // The database updater keeps the version; a stale copy here must not overwrite it.
        {"Version", &P::m_Version, Loaded},

        {"Website", &P::Website},
        {"RegistrationNumber", &P::RegistrationNumber},
        {"CompanyCode", &P::CompanyCode},
        {"CustomInvoiceNote", &P::CustomInvoiceNote},
        {"CustomerInvoiceNote", &P::CustomerInvoiceNote},
        {"ProvisionalInvoiceNote", &P::ProvisionalInvoiceNote},
        {"LandlordStatementNote", &P::LandlordStatementNote},
        {"TermsAndConditions", &P::TermsAndConditions},
        {"BankDetailsHeader", &P::BankDetailsHeading},
        {"BankDetailsBank", &P::BankDetailsBank},
        {"BankDetailsBranch", &P::BankDetailsBranch},
        {"BankDetailsBranchCode", &P::BankDetailsBranchCode},
        {"BankDetailsAccountNo", &P::BankDetailsAccountNo},
        {"BankDetailsAccountName", &P::BankDetailsAccountName},
        {"RemoveRemarks", &P::RemoveRemarks},
        {"DetailedOpenItem", &P::DetailedOpenItem},
        {"DisplayCustNotes", &P::DisplayCustNotes},

        {"TaxCaption", &P::m_TaxCaption, Loaded},
        {"ZATaxAdjusted", &P::ZATaxAdjusted},
        {"DefaultTaxType", &P::DefaultTaxType},
        {"DefaultTaxTypesSet", &P::DefaultTaxTypesSet},
        {"Use4Decimals", &P::Use4Decimals},

        {"CommissionInvDate", &P::CommissionInvoiceDate, AllUses, zeroOutsideZeroToTwo},
        {"UseSeparateBusinessCompany", &P::UseSeparateBusinessCompany},
        {"ElectronicPayment", &P::ElectronicPayment},
        {"ElectronicBank", &P::ElectronicBank},
        {"ChargesUpdateMethod", &P::ChargesUpdateMethod, AllUses, takeCustInvDateFor255},
        {"UpdateCustDocStat", &P::UpdateCustDocStat},
        {"AutoSuppInfo", &P::AutoSuppInfo},
        {"DefaultWSClient", &P::DefaultWSClient},

        {"MultiBranchCheckout", &P::MultiBranchCheckout},
        {"UniqueRateDesc", &P::UniqueRateDesc},
        {"UseDepInterestRates", &P::UseDepInterestRates},
        {"AddDayToBookings", &P::AddDayToBookings},
        {"DelivAsPhysical", &P::DelivAsPhysical},
        {"PaxSystem", &P::PaxSystem},
        {"SuppressMove", &P::SuppressMove},
        {"SuppressAddItem", &P::SuppressAddItem},
        {"UseBookingDescription", &P::UseBookingDescription},
        {"BranchLogin", &P::SelectBranchAtLogin},
        {"YearsPast", &P::YearsPast},
        {"YearsFuture", &P::YearsFuture},
        {"DisablePrepaymentWarningMessage", &P::DisablePrepaymentWarningMessage},
        {"HideOnUserLVL", &P::HideOnUserLVL},
        {"InterfacedWebfleet", &P::m_InterfacedWebfleet, Loaded},
        {"InterfacedBlackbee", &P::m_InterfacedBlackbee, Loaded},
        {"DisposalCheckFromDate", &P::DisposalCheckFromDate},

        {"OwnedPropertyET", &P::OwnedPropertyET},
        {"OwnedPropertyRentalDebit", &P::OwnedPropertyRentalDebit},
        {"OwnedPropertyBussCredit", &P::OwnedPropertyBussCredit},
        {"LandlordMunicipalRate", &P::LandlordMunicipalRate},
        {"FixedLandlordLevy", &P::FixedLandlordLevy},
        {"AllowSupplierPaymentsToBeMadeInAdvance", &P::AllowSupplierPaymentsToBeMadeInAdvance},
        {"PayExcessTenantPaymentToSupplier", &P::PayExcessTenantPaymentToSupplier},
        {"ShowDifferenceTenantPaymentToSupplier", &P::ShowDifferenceTenantPaymentToSupplier},
        {"SupplierMonthlyReportLayout", &P::SupplierMonthlyReportLayout},
        {"DisplaySupplierReportPaymentFromTenant", &P::ShowPaymentFromTenant},
        {"DisplaySupplierReportAddBeforeComm", &P::ShowAddBeforeCommItems},
        {"DisplaySupplierReportDeductBeforeComm", &P::ShowDeductBeforeCommItems},
        {"DisplaySupplierReportThirdPartyItem", &P::ShowThirdPartyItems},
        {"DeductThirdPartyFromRent", &P::DeductThirdPartyItemsFromRent},

        {"AutoRollBackup", &P::RollAutoBackup},
        {"SQLBackupPath", &P::SQLPath},

        {"XeroCombineSHInvNum", &P::XeroCombineSHInvNum},
        {"XeroInvoiceMinimalRemarks", &P::XeroInvoiceMinimalRemarks},
    };
    // The static array becomes a span over all its entries and stays valid for every caller.
    return map;
}

void clsParameters::Refresh()
{
    if (!m_connection)
        throw Error(QStringLiteral("The company settings are not connected to a database."));
    Recordset rs = m_connection->OpenRecordset(QStringLiteral("SELECT * FROM Parameter"));
    // An empty table returns before loadColumns, so members keep their current values and none of
    // the column fixups run.
    if (rs.eof())
        return;
    loadColumns(*this, rs, columns());
}

void clsParameters::Save()
{
    if (!m_connection)
        throw Error(QStringLiteral("The company settings are not connected to a database."));
    // The row check sits inside the same transaction as the update, so the update has a row to
    // change even on a new database.
    runInTransaction(*m_connection, [this] {
        EnsureRowExists();
        updateRow(*m_connection, QStringLiteral("Parameter"), *this, columns());
    });
}

void clsParameters::EnsureRowExists()
{
    // Any column would do here; only whether a row exists matters.
    Recordset rs = m_connection->OpenRecordset(QStringLiteral("SELECT CompanyName FROM Parameter"));
    const bool missing = rs.eof();
    // The read is closed before the insert so that no recordset stays open on the table while it
    // is written.
    rs.close();
    // DEFAULT VALUES adds a row of column defaults, which the update in Save then overwrites with
    // the members.
    if (missing)
        m_connection->ExecuteSql(QStringLiteral("INSERT INTO Parameter DEFAULT VALUES"));
}

// A pointer to member is returned, not a value, so one lookup serves both the const getters and
// the setters.
clsParameters::TextMember clsParameters::indexed(Indexed property, int index)
{
    using P = clsParameters;
    // The order of each array defines the index, so m_UDFDesc1 sits at position 0 and m_Address5
    // at position 4.
    static constexpr std::array<TextMember, 5> address{&P::m_Address1, &P::m_Address2, &P::m_Address3, &P::m_Address4,
                                                       &P::m_Address5};
    static constexpr std::array<TextMember, 5> udf{&P::m_UDFDesc1, &P::m_UDFDesc2, &P::m_UDFDesc3, &P::m_UDFDesc4,
                                                   &P::m_UDFDesc5};
    static constexpr std::array<TextMember, 5> item{&P::m_ItemUDFDesc1, &P::m_ItemUDFDesc2, &P::m_ItemUDFDesc3,
                                                    &P::m_ItemUDFDesc4, &P::m_ItemUDFDesc5};
    static constexpr std::array<TextMember, 5> rates{&P::m_RatesUDFDesc1, &P::m_RatesUDFDesc2, &P::m_RatesUDFDesc3,
                                                     &P::m_RatesUDFDesc4, &P::m_RatesUDFDesc5};
    static constexpr std::array<TextMember, 5> supplier{&P::m_SupplierUDFDesc1, &P::m_SupplierUDFDesc2,
                                                        &P::m_SupplierUDFDesc3, &P::m_SupplierUDFDesc4,
                                                        &P::m_SupplierUDFDesc5};
    static constexpr std::array<TextMember, 2> reminder{&P::m_ItemUDFReminderDesc1, &P::m_ItemUDFReminderDesc2};

    std::span<const TextMember> members;
    int first = 0;  // the address runs from 1, the captions from 0
    switch (property) {
    case Indexed::Address:
        members = address;
        first = 1;
        break;
    case Indexed::UDFDesc:
        members = udf;
        break;
    case Indexed::ItemUDFDesc:
        members = item;
        break;
    case Indexed::RatesUDFDesc:
        members = rates;
        break;
    case Indexed::SupplierUDFDesc:
        members = supplier;
        break;
    case Indexed::ItemUDFReminderDesc:
        members = reminder;
        break;
    }
    // Example: Address(1) gives position 0, m_Address1, and Address(5) gives m_Address5;
    // UDFDesc(0) gives m_UDFDesc1, while the two reminder captions allow only positions 0 and 1.
    const int position = index - first;
    // The position is checked against the array's own size, 5 or 2, before it is used as a
    // subscript.
    checkSubscript(position, int(members.size()));
    return members[size_t(position)];
}

QString clsParameters::Address(int index) const
{
    // Address lines come back as stored, untrimmed, unlike the caption getters below.
    return this->*indexed(Indexed::Address, index);
}

void clsParameters::setAddress(int index, const QString& text)
{
    this->*indexed(Indexed::Address, index) = text;
}

QString clsParameters::UDFDesc(int index) const
{
    // Only the getter trims; the setter stores the text as given, so Save writes surrounding
    // spaces back.
    return (this->*indexed(Indexed::UDFDesc, index)).trimmed();
}

void clsParameters::setUDFDesc(int index, const QString& text)
{
    // Index 0 to 4 here, unlike the address lines, which run from 1.
    this->*indexed(Indexed::UDFDesc, index) = text;
}

QString clsParameters::ItemUDFDesc(int index) const
{
    return (this->*indexed(Indexed::ItemUDFDesc, index)).trimmed();
}

void clsParameters::setItemUDFDesc(int index, const QString& text)
{
    this->*indexed(Indexed::ItemUDFDesc, index) = text;
}

QString clsParameters::RatesUDFDesc(int index) const
{
    // Same 0 to 4 indexing and trimming as the other caption getters.
    return (this->*indexed(Indexed::RatesUDFDesc, index)).trimmed();
}

void clsParameters::setRatesUDFDesc(int index, const QString& text)
{
    this->*indexed(Indexed::RatesUDFDesc, index) = text;
}

QString clsParameters::SupplierUDFDesc(int index) const
{
    // Same 0 to 4 indexing and trimming as the other caption getters.
    return (this->*indexed(Indexed::SupplierUDFDesc, index)).trimmed();
}

void clsParameters::setSupplierUDFDesc(int index, const QString& text)
{
    this->*indexed(Indexed::SupplierUDFDesc, index) = text;
}

QString clsParameters::ItemUDFReminderDesc(int index) const
{
    return (this->*indexed(Indexed::ItemUDFReminderDesc, index)).trimmed();
}

void clsParameters::setItemUDFReminderDesc(int index, const QString& text)
{
    // Only index 0 or 1 is valid here, as there are two reminder captions.
    this->*indexed(Indexed::ItemUDFReminderDesc, index) = text;
}

}  // namespace rvh
