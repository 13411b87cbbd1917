/*
 * Turns any exception into the title, text and icon the user sees, and shows them through the
 * interaction.
 */
#include "Errors.h"

namespace rvh {

ErrorReport reportOf(const std::exception& failure)
{
    if (const auto* refusal = dynamic_cast<const Refusal*>(&failure))
        return {refusal->title(), refusal->message(), refusal->icon()};
    const auto* error = dynamic_cast<const Error*>(&failure);
    // Text from an exception that is not an Error is read in the local 8-bit encoding.
    const QString text = error ? error->message() : QString::fromLocal8Bit(failure.what());
    return {kAppTitle, QStringLiteral("The following error occurred: ") + text, Interaction::Icon::Critical};
}

void showError(Interaction& ui, const std::exception& failure)
{
    const ErrorReport report = reportOf(failure);
    ui.inform(report.text, report.title, report.icon);
}

}  // namespace rvh
