/*
 * Turns a user's SendChars setting into the raw bytes sent to open a cash drawer, rejecting any
 * text that is not a list of 0-255 character codes.
 */
#include "CashDrawer.h"

#include "Errors.h"

#include <QRegularExpression>

namespace rvh {

QByteArray drawerBytes(const QString& sendChars)
{
    static const QRegularExpression separators(QStringLiteral("[,;\\s]+"));
    QByteArray bytes;
    // Runs of commas, semicolons and whitespace count as one separator, and empty pieces are
    // skipped. "27,,112; 0" gives the three bytes 27, 112 and 0.
    for (const QString& part : sendChars.split(separators, Qt::SkipEmptyParts)) {
        bool ok = false;
        const int code = part.toInt(&ok);
        if (!ok || code < 0 || code > 255)
            throw Error(QStringLiteral("The cash drawer codes \"%1\" are not valid: give character codes from 0 to "
                                       "255, separated by commas.")
                            .arg(sendChars));
        bytes.append(char(code));
    }
    // Blank text, or text made only of separators, yields no bytes and is refused.
    if (bytes.isEmpty())
        throw Error(QStringLiteral("No cash drawer codes are set up for this user."));
    return bytes;
}

}  // namespace rvh
