#include "Clock.h"
#include "Context.h"
#include "DatabaseSets.h"
#include "Errors.h"
#include "RecordList.h"
#include "Users.h"

#include <gtest/gtest.h>
#include <functional>

namespace rvh {
namespace {

// The base alone, over plain numbers.
class Numbers : public RecordList<int> {
public:
    using RecordList::append;
};

QString refusal(const std::function<void()>& action)
{
    try {
        action();
    } catch (const Error& e) {
        return e.message();
    } catch (const std::exception& e) {
        return QStringLiteral("not an Error: ") + QString::fromLocal8Bit(e.what());
    }
    return QStringLiteral("not refused");
}

TEST(RecordList, ItemAndRemoveKeepOrderAndRefuseAPositionOutsideTheList)
{
    Numbers numbers;
    for (int n : {10, 20, 30})
        numbers.append(n);
    numbers.Remove(1);
    ASSERT_EQ(numbers.Count(), 2);
    EXPECT_EQ(numbers.Item(0), 10);
    EXPECT_EQ(numbers.Item(1), 30);

    const QString outOfRange = QStringLiteral("Subscript out of range");
    for (int position : {-1, 2}) {
        EXPECT_EQ(refusal([&] { numbers.Item(position); }), outOfRange) << position;
        EXPECT_EQ(refusal([&] { std::as_const(numbers).Item(position); }), outOfRange) << position;
        EXPECT_EQ(refusal([&] { numbers.Remove(position); }), outOfRange) << position;
    }
    EXPECT_EQ(numbers.Count(), 2);
}

// Lists that once ran past their end, or threw a library error, give the same refusal.
TEST(RecordList, EveryListRefusesAPositionOutsideItTheSameWay)
{
    Context context{std::make_unique<FixedClock>(QDateTime(QDate(2024, 3, 15), QTime(10, 0)))};
    collUsers users(context);
    users.Add();
    collDatabaseSets sets{QString()};
    const QString outOfRange = QStringLiteral("Subscript out of range");
    EXPECT_EQ(refusal([&] { users.Item(1); }), outOfRange);
    EXPECT_EQ(refusal([&] { users.Remove(-1); }), outOfRange);
    EXPECT_EQ(users.Count(), 1);
    EXPECT_EQ(refusal([&] { sets.Item(0); }), outOfRange);
}

}  // namespace
}  // namespace rvh
