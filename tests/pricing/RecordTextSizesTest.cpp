/*
 * Checks that text one character longer than its column is refused with a message naming the field
 * and both sizes, leaves no row behind, and that text of exactly the column size is saved in full.
 * Each case wraps one record's save in a Save function returning the refusal's text or empty.
 * Rates and users throw a Refusal, which refusalOf catches while also checking the field it names;
 * suppliers return the message from their own Save.
 */
#include "Errors.h"
#include "PricingTestSupport.h"
#include "UserMaintenance.h"
#include "fleet/Supplier.h"
#include "pricing/Rate.h"

#include <gtest/gtest.h>

#include <functional>

namespace rvh {
namespace {

// Text longer than its column is refused naming the field, by rates, suppliers and users
// as by the other records; text of the whole size is kept.
class RecordTextSizes : public PricingTest {
protected:
    // Saves a new record holding the text in the field; the refusal's text, or empty when saved.
    using Save = std::function<QString(Context&, const QString& key, const QString& text)>;

    // Returns the refusal's message after checking the field it names, or empty when the save goes
    // through.
    static QString refusalOf(const std::function<void()>& save, const QString& field)
    {
        try {
            save();
        } catch (const Refusal& e) {
            EXPECT_EQ(e.field(), field);
            return e.message();
        }
        return {};
    }
};

TEST_P(RecordTextSizes, AreRefusedNamingTheFieldForRatesSuppliersAndUsers)
{
    const Save rateDescription = [](Context& c, const QString& key, const QString& text) {
        clsRate rate(c);
        rate.Code = key;
        rate.Description = text;
        return refusalOf([&] { rate.SaveChecked(true); }, QStringLiteral("Description"));
    };
    const Save rateBarcode = [](Context& c, const QString& key, const QString& text) {
        clsRate rate(c);
        rate.Code = key;
        rate.Barcode = text;
        return refusalOf([&] { rate.SaveChecked(true); }, QStringLiteral("Barcode"));
    };
    // The supplier window shows the message the save returns.
    const Save supplierDescription = [](Context& c, const QString& key, const QString& text) {
        clsSupplier supplier(c);
        supplier.Description = text;
        return supplier.Save(key);
    };
    const Save supplierTelephone = [](Context& c, const QString& key, const QString& text) {
        clsSupplier supplier(c);
        supplier.Telephone = text;
        return supplier.Save(key);
    };
    const Save supplierLinkedCustomer = [](Context& c, const QString& key, const QString& text) {
        clsSupplier supplier(c);
        supplier.Details.LinkedCust = text;
        return supplier.Save(key);
    };
    const Save userFirstName = [](Context& c, const QString& key, const QString& text) {
        clsUser user(c);
        user.UserName = key;
        user.setPassword(QStringLiteral("pw-") + key);
        user.FirstName = text;
        return refusalOf([&] { SaveUser(c, user); }, QStringLiteral("FirstName"));
    };
    // The key is not used: the text itself is the user name.
    const Save userName = [](Context& c, const QString&, const QString& text) {
        clsUser user(c);
        user.UserName = text;
        user.setPassword(QStringLiteral("pw-long"));
        return refusalOf([&] { SaveUser(c, user); }, QStringLiteral("UserName"));
    };

    // One case per field, each with its column size and a query giving the stored length for a
    // key.
    const struct {
        const char* field;
        int size;
        Save save;
        const char* stored;  // the stored length of the key's record
    } cases[] = {
        {"Description", 255, rateDescription, "SELECT LENGTH(Description) FROM Rates WHERE Code = ?"},
        {"Barcode", 50, rateBarcode, "SELECT LENGTH(Barcode) FROM Rates WHERE Code = ?"},
        {"Description", 255, supplierDescription, "SELECT LENGTH(Description) FROM SupplierMaster WHERE Number = ?"},
        {"Telephone", 50, supplierTelephone, "SELECT LENGTH(Telephone) FROM SupplierMaster WHERE Number = ?"},
        {"LinkedCust", 50, supplierLinkedCustomer, "SELECT LENGTH(LinkedCust) FROM SupplierDetails WHERE Code = ?"},
        {"FirstName", 100, userFirstName, "SELECT LENGTH(FirstName) FROM Users WHERE UserName = ?"},
        {"UserName", 50, userName, "SELECT LENGTH(UserName) FROM Users WHERE LENGTH(UserName) > ?"},
    };
    int round = 0;
    for (const auto& c : cases) {
        const QString field = QString::fromLatin1(c.field);
        SCOPED_TRACE(c.stored);
        // A separate key per case, K1 to K7, so records of one case never meet those of another.
        const QString key = QStringLiteral("K%1").arg(++round);
        // E.g. Description holds 255, so 256 characters must give "Description is too long: it may
        // hold 255 characters, not 256."
        const QString message = c.save(*context, key, QString(c.size + 1, QLatin1Char('x')));
        EXPECT_EQ(message, QStringLiteral("%1 is too long: it may hold %2 characters, not %3.")
                               .arg(field)
                               .arg(c.size)
                               .arg(c.size + 1));
        // The user-name case is not found by key; LENGTH(UserName) > 2 finds the long name but not
        // K6, the user saved by the first-name case.
        const QVariant lookup = field == QStringLiteral("UserName") ? QVariant(2) : QVariant(key);
        // An empty result means the refused record was not stored.
        EXPECT_TRUE(db().OpenRecordset(QString::fromLatin1(c.stored), {lookup}).eof()) << "kept after the refusal";

        // Text of exactly the size is saved, and its stored length, e.g. 50 for a barcode, shows
        // nothing was cut.
        EXPECT_EQ(c.save(*context, key, QString(c.size, QLatin1Char('x'))), QString());
        EXPECT_EQ(count(QString::fromLatin1(c.stored), {lookup}), c.size);
    }
}

RVH_INSTANTIATE_DATABASE_TEST(RecordTextSizes);

}  // namespace
}  // namespace rvh
