#pragma once

#include "Context.h"
#include "Errors.h"
#include "fleet/FleetRefusal.h"

#include <QString>

namespace rvh {

// A pricing rule that refused an action: the message and the title of its box.
class PricingRefusal : public Error {
public:
    PricingRefusal(const QString& message, QString title = kAppTitle) : Error(message), m_title(std::move(title)) {}
    const QString& title() const { return m_title; }

private:
    QString m_title;
};

namespace pricing {

using fleet::captionsOf;
using fleet::parametersOf;

}  // namespace pricing

}  // namespace rvh
