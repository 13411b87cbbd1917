#pragma once

// A branch the company hires from. Items name their branch by its Colour, the
// colour its items are drawn in on the booking chart.

#include "RecordMapping.h"

#include <QString>
#include <span>
#include <vector>

namespace rvh {

class Context;

class clsBranch {
public:
    static constexpr int kAddressLines = 5;
    // Colour of a branch before one is chosen.
    static constexpr int kNoColour = -1;

    explicit clsBranch(Context& context);

    // A missing row leaves the new-branch defaults. True when found.
    bool LoadFromId(int id);
    bool LoadFromColour(int colour);
    void LoadFromRs(const Recordset& rs);
    // Checks the colour, city and country, then updates the branch with an ID (its items
    // follow a change of colour) or inserts a new one and takes its ID; one home branch
    // at most. Refusals throw Refusal.
    void Save();

    // The city, then ", " and the country when there is one.
    QString Description() const;
    // Address lines 0-4; other indexes throw Error.
    QString Address(int index) const;
    void setAddress(int index, const QString& text);

    static std::span<const ColumnMap<clsBranch>> columns();

    int ID = 0;
    QString City;
    QString Country;
    int Colour = kNoColour;  // Windows 0x00BBGGRR
    QString Tel;
    QString Fax;
    QString Email;
    QString Website;
    bool OurBranch = false;
    bool UpdateWeb = false;

private:
    QString& address(int index);
    void checkBeforeSave() const;

    Context* m_context;
    QString m_Address1, m_Address2, m_Address3, m_Address4, m_Address5;
};

// Reserved for items in transit: black, silver and grey.
bool IsReservedBranchColour(int colour);

// Every branch, by city and country.
std::vector<clsBranch> LoadBranches(Context& context);

// The description of the home branch when it is another than the branch of the colour, else empty.
QString OtherHomeBranch(Context& context, int colour);

// Deletes the branch of the colour; its items are left without a branch. True when one was deleted.
bool DeleteBranch(Context& context, int colour);

}  // namespace rvh
