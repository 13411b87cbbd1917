#pragma once

#include "Context.h"
#include "Errors.h"

#include <QString>

namespace rvh {

// A fleet rule that refused an action: the message and the title of its box.
class FleetRefusal : public Error {
public:
    FleetRefusal(const QString& message, QString title = kAppTitle) : Error(message), m_title(std::move(title)) {}
    const QString& title() const { return m_title; }

private:
    QString m_title;
};

namespace fleet {

// The company settings and captions of the context; a clear error when missing.
const clsParameters& parametersOf(const Context& context);
const clsCaptions& captionsOf(const Context& context);

}  // namespace fleet

}  // namespace rvh
