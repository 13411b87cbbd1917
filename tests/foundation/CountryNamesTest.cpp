#include "CountryNames.h"
#include "TestDatabase.h"

#include <gtest/gtest.h>

namespace rvh {
namespace {

class CountryList : public DatabaseTest {
protected:
    QStringList countries()
    {
        QStringList names;
        Recordset rs = connection().OpenRecordset(QStringLiteral("SELECT Country FROM Countries ORDER BY Country"));
        for (; !rs.eof(); rs.moveNext())
            names << rs.field(0).toString();
        return names;
    }
};

// An empty list gets every ISO name, read back as written; a list the site keeps stays.
TEST_P(CountryList, AnEmptyListIsFilledOnceAndAKeptOneLeftAlone)
{
    connection().ExecuteSql(QStringLiteral("DELETE FROM Countries"));
    EXPECT_EQ(FillCountries(connection()), 249);
    const QStringList names = countries();
    EXPECT_EQ(names.size(), 249);
    for (const char* name : {"South Africa", "United Kingdom", "Namibia"})
        EXPECT_TRUE(names.contains(QString::fromLatin1(name))) << name;
    EXPECT_TRUE(names.contains(QStringLiteral("C\u00f4te d'Ivoire")));
    EXPECT_EQ(FillCountries(connection()), 0);
    EXPECT_EQ(countries().size(), 249);

    connection().ExecuteSql(QStringLiteral("DELETE FROM Countries"));
    connection().ExecuteSql(QStringLiteral("INSERT INTO Countries (Country) VALUES ('Kenya')"));
    EXPECT_EQ(FillCountries(connection()), 0);
    EXPECT_EQ(countries(), QStringList{QStringLiteral("Kenya")});
}

RVH_INSTANTIATE_DATABASE_TEST(CountryList);

}  // namespace
}  // namespace rvh
