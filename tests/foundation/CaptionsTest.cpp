/*
 * Tests clsCaptions: the fixed table of status codes, captions and colours, lookup of a status by
 * code, message texts that name a status and the distance unit, and reading that unit from the
 * Parameter table. The first three tests use captions built without a database. The Captions suite
 * runs against each test database.
 */
#include "Captions.h"
#include "Errors.h"
#include "TestDatabase.h"

#include <gtest/gtest.h>

namespace rvh {
namespace {

TEST(StatusTable, CodesCaptionsAndColoursStandInTheirFixedPlaces)
{
    struct Expected {
        const char* code;
        const char* caption;
        int colour;
    };
    // Other code refers to statuses by these positions.
    const Expected table[StatusCount] = {
        {"C", "Cancelled", 0xE0E0E0},
        {"P", "Provisional", 0xFF8080},
        {"D", "Confirmed", 0xFFFF80},
        {"L", "On Rent", 0x8080FF},
        {"A", "Termed", 0x80FF80},
        {"N", "Non Rev", 0x80FFFF},
        {"O", "On Notice", 0x000000},
        {"S", "", 0x000000},
        {"Q", "Paid", 192},
        {"B", "Non Rev Return", 32768},
        {"F", "Supplier Paid", 0xC000C0},
        {"X", "Pax Container", 0xFF00FF},
        {"R", "Replaced", 625407},
    };
    const clsCaptions captions;
    for (int i = 0; i < StatusCount; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(captions.status(i).Code, QLatin1String(table[i].code));
        EXPECT_EQ(captions.status(i).Caption, QLatin1String(table[i].caption));
        EXPECT_EQ(captions.status(i).Colour, table[i].colour);
    }
    // The supplier-paid caption is built from SupplierCaption plus " Paid", which matches
    // "Supplier Paid" in the table above.
    EXPECT_EQ(captions.status(StatusSupplierPaid).Caption, captions.SupplierCaption() + QStringLiteral(" Paid"));
    // An index outside 0 to StatusCount − 1 throws at either end.
    EXPECT_THROW(captions.status(StatusCount), Error);
    EXPECT_THROW(captions.status(-1), Error);
}

TEST(StatusTable, FindsAnEntryByItsStoredCode)
{
    const clsCaptions captions;
    ASSERT_NE(captions.findStatus(QStringLiteral("Q")), nullptr);
    // findStatus returns a pointer to the same table entry status() gives, so the two can be
    // compared by address.
    EXPECT_EQ(captions.findStatus(QStringLiteral("Q")), &captions.status(StatusPaid));
    // The code match ignores case; empty text or an unknown code gives null.
    EXPECT_EQ(captions.findStatus(QStringLiteral("x")), &captions.status(StatusPaxContainer));
    EXPECT_EQ(captions.findStatus(QString()), nullptr);
    EXPECT_EQ(captions.findStatus(QStringLiteral("Z")), nullptr);
}

TEST(CaptionMessages, NameTheStatusTheDistanceUnitAndTheUpdate)
{
    clsCaptions captions;
    captions.setOdometerUnit(QStringLiteral("km"));
    // The unit is shown in capitals in the message, so "km" reads "KM", and the text has a line
    // break after "the".
    EXPECT_EQ(captions.odometerOutAboveInMessage(StatusTermed),
              QStringLiteral(
                  "The status cannot be changed to 'Termed' because the \nKM Out cannot be greater than the KM In."));
    // A unit the company left empty reads as the default, never as a blank.
    captions.setOdometerUnit(QStringLiteral("  "));
    EXPECT_EQ(captions.odometerOutAboveInMessage(StatusOnRent),
              QStringLiteral(
                  "The status cannot be changed to 'On Rent' because the \nKM Out cannot be greater than the KM In."));
    EXPECT_EQ(captions.linkedUpdateFailedMessage(), QStringLiteral("The update of the linked reservation failed."));
}

using Captions = DatabaseTest;

TEST_P(Captions, DistanceUnitComesFromTheParameterRow)
{
    // The stored value " Miles " is trimmed when read.
    connection().ExecuteSql(QStringLiteral("UPDATE Parameter SET OdometerUnit = ?"), {QStringLiteral(" Miles ")});
    clsCaptions captions(connection());
    EXPECT_EQ(captions.OdometerUnit(), QStringLiteral("Miles"));
    // setOdometerUnit replaces the unit in memory, and OdometerUnit returns it as set, without
    // capitals.
    captions.setOdometerUnit(QStringLiteral("km"));
    EXPECT_EQ(captions.OdometerUnit(), QStringLiteral("km"));

    // Without a Parameter row, the unit falls back to "KM".
    connection().ExecuteSql(QStringLiteral("DELETE FROM Parameter"));
    EXPECT_EQ(clsCaptions(connection()).OdometerUnit(), QStringLiteral("KM"));
}

RVH_INSTANTIATE_DATABASE_TEST(Captions);

}  // namespace
}  // namespace rvh
