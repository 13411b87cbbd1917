#include "DataFolders.h"
#include "ReservationTestSupport.h"
#include "reservations/DemoData.h"
#include "reservations/Reservation.h"

#include <gtest/gtest.h>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSet>

namespace rvh {
namespace {

const QString kDemoFile = QStringLiteral(RVH_SOURCE_DIR "/resources/demo/demo.json");

class DemoData : public ReservationTest {
protected:
    void rebuild(const QString& file)
    {
        context->setService<DemoDataBuilder>(std::make_shared<DemoDataFile>(file));
        RebuildDemoDatabase(*context, today());
    }
    // The shipped data with a change, written to a scratch file.
    QString changedDemo(const std::function<void(QJsonObject&)>& change)
    {
        QFile in(kDemoFile);
        EXPECT_TRUE(in.open(QIODevice::ReadOnly));
        QJsonObject data = QJsonDocument::fromJson(in.readAll()).object();
        change(data);
        const QString path = keyDir.filePath(QStringLiteral("demo.json"));
        QFile out(path);
        EXPECT_TRUE(out.open(QIODevice::WriteOnly));
        out.write(QJsonDocument(data).toJson());
        return path;
    }
};

TEST_P(DemoData, HoldsOnlyWhatTheCoreWouldSave)
{
    rebuild(kDemoFile);

    QSet<QString> statuses;
    std::vector<qint64> numbers;
    Recordset rs =
        db().OpenRecordset(QStringLiteral("SELECT BookingNumber, Status, ArrivalDate, DepartureDate, "
                                          "ItemPrice FROM Bookings ORDER BY BookingNumber"));
    for (; !rs.eof(); rs.moveNext()) {
        numbers.push_back(rs.field(0).toLong());
        statuses.insert(rs.field(1).toString());
        EXPECT_LE(rs.field(2).toDate(), rs.field(3).toDate())
            << "reservation " << numbers.back() << " ends before it starts";
    }
    rs.close();
    for (const char* status : {"C", "P", "D", "L", "A", "N", "Q"})
        EXPECT_TRUE(statuses.contains(QLatin1String(status))) << "no demo reservation is " << status;

    // Each one saves again through the core: no collision, nothing it refuses.
    for (qint64 number : numbers) {
        SCOPED_TRACE(number);
        clsReservation r(*context);
        ASSERT_TRUE(r.LoadFromId(number));
        EXPECT_EQ(r.CheckOverlap(), 0);
        EXPECT_NO_THROW(r.Save());
    }
    // The on-hire car is not free today, went out at its odometer's reading, and is priced as the
    // hire window prices it: five days and nine hours of a category A car at 450 a day charge six days.
    Recordset onHire = db().OpenRecordset(QStringLiteral("SELECT KMOut, ItemPrice FROM Bookings WHERE ItemCode = ? "
                                                         "AND Status = ? AND ArrivalDate <= ? AND DepartureDate >= ?"),
                                          {QStringLiteral("A01"), QStringLiteral("L"), today(), today()});
    ASSERT_FALSE(onHire.eof());
    EXPECT_EQ(onHire.field(0).toLong(), 18250);
    EXPECT_EQ(onHire.field(1).toMoney(), money("2700"));
    onHire.close();
    EXPECT_TRUE(interaction.log().isEmpty()) << "the demo asked or told something";

    // Every item stands at a branch that exists, and the reservations start at branches that exist.
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM Item WHERE Branch NOT IN (SELECT Colour FROM Branch)")), 0);
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM Bookings WHERE StartBranchID NOT IN (SELECT ID FROM Branch) "
                                   "OR EndBranchID NOT IN (SELECT ID FROM Branch)")),
              0);
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM Users")), 3);
    EXPECT_EQ(db().OpenRecordset(QStringLiteral("SELECT CompanyName FROM Parameter")).field(0).toString(),
              QStringLiteral("Ravlon Demonstration Hire"));

    // Built again (start over), it comes out the same, whatever numbers the branches drew.
    rebuild(kDemoFile);
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM Bookings")), qint64(numbers.size()));
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM Bookings WHERE StartBranchID NOT IN (SELECT ID FROM Branch)")),
              0);
}

TEST_P(DemoData, DataTheCoreRefusesIsNotBuilt)
{
    rebuild(kDemoFile);
    const qint64 reservations = count(QStringLiteral("SELECT COUNT(*) FROM Bookings"));

    // A second hire of the on-hire car over its days.
    const QString doubleBooked = changedDemo([](QJsonObject& data) {
        QJsonArray list = data[QStringLiteral("reservations")].toArray();
        QJsonObject copy = list.first().toObject();
        copy[QStringLiteral("Status")] = QStringLiteral("P");
        list.append(copy);
        data[QStringLiteral("reservations")] = list;
    });
    EXPECT_THROW(rebuild(doubleBooked), Refusal);
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM Bookings")), reservations);

    const QString misnamed = changedDemo([](QJsonObject& data) {
        QJsonArray list = data[QStringLiteral("items")].toArray();
        QJsonObject item = list.first().toObject();
        item[QStringLiteral("Colour")] = 1;
        list[0] = item;
        data[QStringLiteral("items")] = list;
    });
    EXPECT_THROW(rebuild(misnamed), Error);
    EXPECT_THROW(rebuild(QStringLiteral("/nonexistent/demo.json")), Error);
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM Bookings")), reservations);
}

RVH_INSTANTIATE_DATABASE_TEST(DemoData);

}  // namespace
}  // namespace rvh
