/*
 * Loads, checks and saves rows of the Branch table, whose Colour is also the value Item rows use
 * to name their branch. Both Load methods read one row into LoadFromRs, which copies columns
 * through the static table from columns(). Save uses that same table for its length check, update
 * and insert. Save checks the right, then in one transaction it validates, writes the row, moves
 * items to a changed colour and clears the home flag on other branches.
 */
#include "Branch.h"

#include "Context.h"
#include "DataAccess.h"
#include "Errors.h"
#include "FleetRights.h"
#include "RecordList.h"
#include "TextSizes.h"

#include <array>

namespace rvh {

clsBranch::clsBranch(Context& context) : m_context(&context) {}

std::span<const ColumnMap<clsBranch>> clsBranch::columns()
{
    using B = clsBranch;
    // One static table serves loadColumns, updateRow, insertRow and refuseOverlongText; the
    // address lines map to private members so address() can reach them by index.
    static const ColumnMap<B> map[] = {
        {"ID", &B::ID, Loaded},
        {"City", &B::City},
        {"Country", &B::Country},
        {"Colour", &B::Colour},
        {"Address1", &B::m_Address1},
        {"Address2", &B::m_Address2},
        {"Address3", &B::m_Address3},
        {"Address4", &B::m_Address4},
        {"Address5", &B::m_Address5},
        {"Tel", &B::Tel},
        {"Fax", &B::Fax},
        {"Email", &B::Email},
        {"Website", &B::Website},
        {"OurBranch", &B::OurBranch},
        {"UpdateWeb", &B::UpdateWeb, Inserted | Updated},
    };
    return map;
}

bool IsReservedBranchColour(int colour)
{
    // Exact match on three fixed values; any other value, including kNoColour, is not reserved.
    return colour == 0 || colour == 0xC0C0C0 || colour == 0x808080;
}

bool clsBranch::LoadFromId(int id)
{
    Recordset rs = m_context->connection().OpenRecordset(QStringLiteral("SELECT * FROM Branch WHERE ID = ?"), {id});
    // No row: the object becomes a fresh one on the same context, so ID is 0, Colour is kNoColour
    // and nothing from an earlier load remains.
    if (rs.eof()) {
        *this = clsBranch(*m_context);
        return false;
    }
    LoadFromRs(rs);
    return true;
}

bool clsBranch::LoadFromColour(int colour)
{
    Recordset rs =
        m_context->connection().OpenRecordset(QStringLiteral("SELECT * FROM Branch WHERE Colour = ?"), {colour});
    if (rs.eof()) {
        *this = clsBranch(*m_context);
        return false;
    }
    LoadFromRs(rs);
    return true;
}

void clsBranch::LoadFromRs(const Recordset& rs)
{
    loadColumns(*this, rs, columns());
    UpdateWeb = false;
}

QString clsBranch::Description() const
{
    // "Leeds" with no country gives "Leeds"; "Leeds" and "UK" give "Leeds, UK".
    return Country.isEmpty() ? City : City + QStringLiteral(", ") + Country;
}

QString& clsBranch::address(int index)
{
    static constexpr std::array<QString clsBranch::*, kAddressLines> lines{
        &clsBranch::m_Address1, &clsBranch::m_Address2, &clsBranch::m_Address3, &clsBranch::m_Address4,
        &clsBranch::m_Address5};
    checkSubscript(index, kAddressLines);
    return this->*lines[size_t(index)];
}

QString clsBranch::Address(int index) const
{
    return const_cast<clsBranch*>(this)->address(index);
}

void clsBranch::setAddress(int index, const QString& text)
{
    address(index) = text;
}

// Checks run in this order and the first failure throws: city, colour chosen, colour not reserved,
// colour unused by another branch, then city and country unused. A new branch (ID 0) without a
// colour gets a Refusal; a stored one gets an Error.
void clsBranch::checkBeforeSave() const
{
    Connection& connection = m_context->connection();
    if (City.trimmed().isEmpty())
        throw Refusal(QStringLiteral("Please enter the city of the branch."));
    if (Colour == kNoColour) {
        if (ID == 0)
            throw Refusal(QStringLiteral("You must select a colour to create a new branch."),
                          QStringLiteral("Add New Branch"));
        throw Error(QStringLiteral("The branch has no colour."));
    }
    if (IsReservedBranchColour(Colour))
        throw Refusal(QStringLiteral("This colour is reserved for items that are in transit."),
                      QStringLiteral("Reserved Colour"));
    // ID <> ? leaves the branch's own row out, so saving it again with its colour is allowed.
    Recordset other = connection.OpenRecordset(
        QStringLiteral("SELECT City, Country FROM Branch WHERE Colour = ? AND ID <> ?"), {Colour, ID});
    if (!other.eof())
        throw Refusal(QStringLiteral("This colour is already used for the branch in ") + other.field(0).toString() +
                          QStringLiteral(", ") + other.field(1).toString() +
                          QStringLiteral(".  Please a select different one."),
                      QStringLiteral("Please Select Different Colour"));
    // The branch itself does not count, or no branch could be saved twice.
    if (connection
            .OpenRecordset(
                QStringLiteral("SELECT COUNT(Colour) FROM Branch WHERE City = ? AND Country = ? AND ID <> ?"),
                {City, Country, ID})
            .field(0)
            .toLong() > 0)
        throw Refusal(QStringLiteral("A branch has already been added for this city and country."));
}

void clsBranch::Save()
{
    fleet::requireEditBranches(*m_context);
    Connection& connection = m_context->connection();
    // The new ID is kept aside and assigned only after the transaction returns, so a failed insert
    // leaves ID at 0.
    int newId = ID;
    runInTransaction(connection, [&] {
        checkBeforeSave();
        refuseOverlongText(QStringLiteral("Branch"), *this, columns());
        if (ID != 0) {
            // Read before the update, because afterwards the row holds the new colour and the
            // items' old one is lost.
            Recordset stored = connection.OpenRecordset(QStringLiteral("SELECT Colour FROM Branch WHERE ID = ?"), {ID});
            if (stored.eof())
                throw Error(QStringLiteral("The branch in %1 no longer exists.").arg(Description()));
            const int oldColour = stored.field(0).toColour();
            stored.close();
            updateRow(connection, QStringLiteral("Branch"), *this, columns());
            // E.g. a colour change from 255 to 65280 re-points every Item whose Branch is 255 to
            // 65280, keeping them with this branch.
            if (oldColour != Colour)
                connection.ExecuteSql(QStringLiteral("UPDATE Item SET Branch = ? WHERE Branch = ?"),
                                      {Colour, oldColour});
        } else {
            newId = int(insertRow(connection, QStringLiteral("Branch"), *this, columns()));
        }
        // Matched by colour rather than ID, so it also works for a new row whose ID is only in
        // newId; colours are kept distinct, so this branch alone keeps the flag.
        if (OurBranch)
            connection.ExecuteSql(QStringLiteral("UPDATE Branch SET OurBranch = FALSE WHERE Colour <> ?"), {Colour});
    });
    ID = newId;
}

std::vector<clsBranch> LoadBranches(Context& context)
{
    std::vector<clsBranch> branches;
    // Each row passes through LoadFromRs, so UpdateWeb is false on every branch returned.
    Recordset rs = context.connection().OpenRecordset(QStringLiteral("SELECT * FROM Branch ORDER BY City, Country"));
    for (; !rs.eof(); rs.moveNext()) {
        clsBranch branch(context);
        branch.LoadFromRs(rs);
        branches.push_back(std::move(branch));
    }
    return branches;
}

QString OtherHomeBranch(Context& context, int colour)
{
    Recordset rs = context.connection().OpenRecordset(
        QStringLiteral("SELECT City, Country FROM Branch WHERE Colour <> ? AND OurBranch = TRUE"), {colour});
    if (rs.eof())
        return QString();
    const QString city = rs.field(0).toString();
    const QString country = rs.field(1).toString();
    return country.isEmpty() ? city : city + QStringLiteral(", ") + country;
}

bool DeleteBranch(Context& context, int colour)
{
    fleet::requireEditBranches(context);
    Connection& connection = context.connection();
    // Items are unlinked even when no branch has the colour; the result is true only when
    // ExecuteSql reports at least one deleted row.
    return runInTransaction(connection, [&] {
        // Items keep no colour of a deleted branch: a later branch of that colour would take them over.
        connection.ExecuteSql(QStringLiteral("UPDATE Item SET Branch = 0 WHERE Branch = ?"), {colour});
        return connection.ExecuteSql(QStringLiteral("DELETE FROM Branch WHERE Colour = ?"), {colour}) > 0;
    });
}

}  // namespace rvh
