#pragma once

#include <QString>

namespace rvh {

class clsParameters;

// The company's letterhead at the head of a printed document, as HTML: name, address,
// telephone, e-mail and tax number, each left out when empty.
QString LetterheadHtml(const clsParameters& parameters);

}  // namespace rvh
