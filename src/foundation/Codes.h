#pragma once

#include <QString>

namespace rvh {

// The next alphanumeric number after the code: REC00999 -> REC01000,
// REC99999 -> RED00001, SFT00000 -> SFT00001. Upper-cased on the way.
QString IncrementCode(const QString& code);

// A card number as it may be kept: every character but the last four digits
// masked ("************1234"); spaces and dashes dropped. Already masked
// numbers come back unchanged.
QString MaskCardNumber(const QString& typed);

}  // namespace rvh
