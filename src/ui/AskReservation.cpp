/*
 * Asks for reservation numbers and reports missing ones, using the user's own caption for the word
 * "reservation" in each prompt and message.
 */
#include "AskReservation.h"

#include "Captions.h"
#include "Context.h"
#include "Interaction.h"

namespace rvh {

// Cancelling gives 0 with no message. The text is trimmed and parsed as a 64-bit number, so " 42 "
// gives 42, while "abc", "0" or "-3" each bring an exclamation message and give 0.
qint64 AskReservationNumber(Context& context)
{
    const QString caption = context.userCaptions.ReservationCaption;
    const std::optional<QString> text = context.interaction().askText(caption + QStringLiteral(" number :"), caption);
    if (!text)
        return 0;
    bool ok = false;
    const qint64 number = text->trimmed().toLongLong(&ok);
    if (!ok || number <= 0) {
        context.interaction().inform(QStringLiteral("Please enter a valid %1 number.").arg(caption.toLower()),
                                     kAppTitle, Interaction::Icon::Exclamation);
        return 0;
    }
    return number;
}

void TellReservationNotFound(Context& context)
{
    const QString word = context.gCaptions->ReservationCaption();
    context.interaction().inform(
        word + QStringLiteral(" not found. Invalid number entered or ") + word + QStringLiteral(" out of date."),
        kAppTitle, Interaction::Icon::Exclamation);
}

}  // namespace rvh
