#pragma once

// A group's printed documents from the booking chart: the statement, the quote, the
// pro-forma invoice and the arrivals list, on the company's letterhead.

#include <QString>

namespace rvh {

class Context;
class clsGroupReservation;

enum class GroupDocument { Statement, Quote, ProForma, ArrivalsList };

struct GroupDocumentText {
    QString title;
    QString html;  // every value escaped
};

GroupDocumentText GroupDocumentOf(Context& context, clsGroupReservation& group, GroupDocument kind);

}  // namespace rvh
