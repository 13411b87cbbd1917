/*
 * Throws each kind of exception from a case's lambda and passes it to showError with a
 * ScriptedInteraction that records what would be shown. The test then checks for a single inform
 * entry with the expected title, text and icon. A Refusal keeps its own text, title and icon,
 * defaulting to kAppTitle and Exclamation. A DatabaseError adds its statement on a second line.
 * Every other error, the program's or the standard library's, gets the prefix and Critical.
 */
#include "Errors.h"
#include "ScriptedInteraction.h"

#include <gtest/gtest.h>
#include <functional>

namespace rvh {
namespace {

using Icon = Interaction::Icon;

struct ShownCase {
    const char* name;
    std::function<void()> raise;
    QString title;
    QString text;
    Icon icon;
};

// Lets gtest name a case by its name instead of dumping the struct's bytes.
void PrintTo(const ShownCase& c, std::ostream* os)
{
    *os << c.name;
}

class ErrorShown : public testing::TestWithParam<ShownCase> {};

// Whatever raised it, a window shows an error by one rule: a refusal as it was
// given, anything else after "The following error occurred: ".
TEST_P(ErrorShown, TheSameWayWhereverItWasRaised)
{
    const ShownCase& c = GetParam();
    ScriptedInteraction ui;
    // Catching std::exception lets standard library errors reach showError too, which the last
    // case needs.
    try {
        c.raise();
        FAIL() << "nothing was thrown";
    } catch (const std::exception& e) {
        showError(ui, e);
    }
    // Exactly one entry is allowed, so nothing else is shown alongside the error.
    ASSERT_EQ(ui.log().size(), 1);
    EXPECT_EQ(ui.log()[0].kind, QStringLiteral("inform"));
    EXPECT_EQ(ui.log()[0].title, c.title);
    EXPECT_EQ(ui.log()[0].message, c.text);
    EXPECT_EQ(ui.log()[0].icon, c.icon);
}

// The lambda at the end names each instance after its case.
INSTANTIATE_TEST_SUITE_P(
    Errors, ErrorShown,
    testing::Values(
        ShownCase{"RefusalWithItsOwnTitle",
                  [] {
                      throw Refusal(QStringLiteral("The specified code is already in use."),
                                    QStringLiteral("Code Must Be Unique"));
                  },
                  QStringLiteral("Code Must Be Unique"), QStringLiteral("The specified code is already in use."),
                  Icon::Exclamation},
        ShownCase{"RefusalWithTheDefaults", [] { throw Refusal(QStringLiteral("Please enter a user name.")); },
                  kAppTitle, QStringLiteral("Please enter a user name."), Icon::Exclamation},
        ShownCase{"RefusalWithItsIcon",
                  [] {
                      throw Refusal(QStringLiteral("The reservation was replaced by another reservation."), kAppTitle,
                                    Icon::Information);
                  },
                  kAppTitle, QStringLiteral("The reservation was replaced by another reservation."), Icon::Information},
        ShownCase{"DatabaseFailure",
                  [] { throw DatabaseError(QStringLiteral("disk I/O error"), QStringLiteral("SELECT 1")); }, kAppTitle,
                  QStringLiteral("The following error occurred: disk I/O error\nStatement: SELECT 1"), Icon::Critical},
        ShownCase{"OtherFailure", [] { throw Error(QStringLiteral("The file could not be written.")); }, kAppTitle,
                  QStringLiteral("The following error occurred: The file could not be written."), Icon::Critical},
        ShownCase{"FailureOutsideTheProgram", [] { throw std::out_of_range("vector index"); }, kAppTitle,
                  QStringLiteral("The following error occurred: vector index"), Icon::Critical}),
    [](const testing::TestParamInfo<ShownCase>& param) { return std::string(param.param.name); });

}  // namespace
}  // namespace rvh
