#pragma once

#include "generated/app_localizations.h"
#include "models/account_model.h"
#include "models/stored_codes.h"

// An account as the screens name it: the cash account every company is made with is stored as
// "Cash" (the name it is synced under) and is named in the interface language; an account the
// shop named keeps its name.
inline QString shownAccountName(const AccountModel& account)
{
    if (account.type == code(AccountType::cash) && account.name == QLatin1String("Cash"))
        return loc("msPayCash");
    return account.name;
}
