#pragma once

#include "Errors.h"

#include <QDate>
#include <QString>

namespace rvh {

// A refusal of the date check window: the message and its title.
class DateInputError : public Error {
public:
    DateInputError(const QString& message, QString title) : Error(message), m_title(std::move(title)) {}
    const QString& title() const { return m_title; }

private:
    QString m_title;
};

// The date typed in the date check window (month 1-12). Throws DateInputError.
QDate dateFromParts(const QString& day, int month, const QString& year);

}  // namespace rvh
