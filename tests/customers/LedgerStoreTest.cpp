#include "LedgerStoreTestSupport.h"
#include "customers/Customer.h"
#include "fleet/Supplier.h"

#include <gtest/gtest.h>

namespace rvh {
namespace {

// Customers and suppliers are kept by one store: the same code rules hold for both,
// in the system's tables and in a package.
class Ledgers : public LedgerStoreTest {
protected:
    template <class Record>
    void codesCompareExactlyWithoutCase()
    {
        savedRecord<Record>(QStringLiteral("ABX001"), QStringLiteral("First"));
        Record loaded(context);
        ASSERT_TRUE(loaded.LoadFromId(QStringLiteral("abx001")));
        EXPECT_EQ(loaded.StoredCode(), QStringLiteral("ABX001"));

        // The code typed in another case is the same record: an update, not a second one.
        loaded.Description = QStringLiteral("Renamed");
        ASSERT_EQ(loaded.Save(QStringLiteral("aBx001")), QString());
        auto& store = loaded.Store();
        EXPECT_EQ(store.Description(QStringLiteral("ABX001")), QStringLiteral("Renamed"));
        EXPECT_EQ(store.Descriptions().size(), 1);
        ASSERT_EQ(store.List().size(), 1);
        EXPECT_EQ(store.List().first().StoredCode(), QStringLiteral("ABX001"));

        // A % or _ typed is a character of the code, never a wildcard.
        EXPECT_TRUE(store.Exists(QStringLiteral("abx001")));
        EXPECT_FALSE(store.Exists(QStringLiteral("AB_001")));
        EXPECT_FALSE(store.Exists(QStringLiteral("ABX%")));
        EXPECT_EQ(store.Description(QStringLiteral("AB_001")), std::nullopt);
        Record other(context);
        EXPECT_FALSE(other.LoadFromId(QStringLiteral("ABX%")));
    }
};

TEST_P(Ledgers, CustomerCodesCompareExactlyWithoutCase)
{
    codesCompareExactlyWithoutCase<clsCustomer>();
}

TEST_P(Ledgers, SupplierCodesCompareExactlyWithoutCase)
{
    codesCompareExactlyWithoutCase<clsSupplier>();
}

RVH_INSTANTIATE_STORE_TEST(Ledgers);

}  // namespace
}  // namespace rvh
