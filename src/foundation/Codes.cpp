/*
 * Generates the next code in a sequence, and masks card numbers for storage. IncrementCode adds
 * one from the right, with carries like an odometer over digits and letters, then fixes the digit
 * run that a carry into letters left at zero. MaskCardNumber keeps only digits and asterisks and
 * hides all but the last four digits.
 */
#include "Codes.h"

namespace rvh {

QString IncrementCode(const QString& code)
{
    QString text = code.toUpper();
    // Walks from the right. A digit below 9 or a letter below Z is bumped and the walk stops; 9
    // becomes 0 and Z becomes A, and the carry moves left. Other characters are passed over. For
    // example, REC00999: 9 becomes 0, 9 becomes 0, then 0 becomes 1, giving REC01000.
    for (qsizetype i = text.size() - 1; i >= 0; --i) {
        const QChar c = text[i];
        if (c.isDigit()) {
            if (c != QLatin1Char('9')) {
                text[i] = QChar(c.unicode() + 1);
                break;
            }
            text[i] = QLatin1Char('0');
        } else if (c.isLetter()) {
            if (c != QLatin1Char('Z')) {
                text[i] = QChar(c.unicode() + 1);
                break;
            }
            text[i] = QLatin1Char('A');
        }
    }
    // Digits that rolled over into a letter start again at 1, not 0.
    bool hasLetter = false;
    for (const QChar c : text)
        hasLetter = hasLetter || c.isLetter();
    qsizetype digitsStart = text.size();
    while (digitsStart > 0 && text[digitsStart - 1].isDigit())
        --digitsStart;
    // Only applies when a carry reached a letter. REC99999 first becomes RED00000, and the final
    // digit is then set to 1, giving RED00001. Text with no letters, such as 999, stays 000. Text
    // with no trailing digits, such as ZZ, becomes AA.
    if (hasLetter && digitsStart < text.size()) {
        bool allZero = true;
        for (qsizetype i = digitsStart; i < text.size(); ++i)
            allZero = allZero && text[i] == QLatin1Char('0');
        if (allZero)
            text[text.size() - 1] = QLatin1Char('1');
    }
    return text;
}

QString MaskCardNumber(const QString& typed)
{
    QString kept;
    for (const QChar c : typed)
        if (c.isDigit() || c == QLatin1Char('*'))
            kept += c;
    qsizetype shown = 0;
    QString masked = kept;
    // Counts digits from the right. The first four stay visible and every other character becomes
    // '*'. An existing '*' is not a digit, so masked input keeps its stars and its last four
    // digits.
    for (qsizetype i = masked.size() - 1; i >= 0; --i) {
        if (masked[i].isDigit() && shown < 4)
            ++shown;
        else
            masked[i] = QLatin1Char('*');
    }
    return masked;
}

}  // namespace rvh
