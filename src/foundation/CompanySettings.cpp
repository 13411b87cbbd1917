#include "CompanySettings.h"

#include "Context.h"
#include "Parameters.h"
#include "Users.h"

namespace rvh {

void SaveCompanySettings(Context& context, clsParameters& edited)
{
    RequireRight(context, kUsersSetup, kCompanySettingsToDo);
    edited.Save();
    if (context.gParameters)
        context.gParameters->Refresh();
    if (context.gCaptions)
        context.gCaptions->setOdometerUnit(edited.OdometerUnit);
    // Prices convert with the tax types of the new TaxAllow from the next use on.
    context.gTaxTypes.reset();
    context.gGracePeriod = edited.GracePeriod;
    context.gForceAgentCommission = edited.ForceAgentCommission;
}

}  // namespace rvh
