/*
 * Defines the states AddBankAccountCubit publishes, held one at a time in a variant. A fetch goes
 * through Loading to Loaded or Failure, a save through Saving to Saved or Failure. Only Loaded
 * carries accounts, so after a save they have to be fetched again before a selection or a quiet
 * refresh has any effect.
 */
#pragma once

#include "models/account_model.h"

#include <QString>

#include <optional>
#include <variant>
#include <vector>

// Every publication of these states reaches the listeners, equal contents or not.
struct AddBankAccountInitial {
    bool operator==(const AddBankAccountInitial&) const = default;
};
struct AddBankAccountLoading {
    bool operator==(const AddBankAccountLoading&) const = default;
};
struct AddBankAccountLoaded {
    std::vector<AccountModel> accounts; // empty for the cash views
    std::optional<AccountModel> selected;
    // Replaces the selection outright: passing nullopt clears it and does not mean "keep".
    AddBankAccountLoaded copyWith(std::optional<AccountModel> account) const { return {accounts, std::move(account)}; }
    bool operator==(const AddBankAccountLoaded&) const = default;
};
struct AddBankAccountSaving {
    bool operator==(const AddBankAccountSaving&) const = default;
};
struct AddBankAccountSaved {
    bool operator==(const AddBankAccountSaved&) const = default;
};
struct AddBankAccountFailure {
    QString message;
    bool operator==(const AddBankAccountFailure&) const = default;
};
using AddBankAccountState = std::variant<AddBankAccountInitial, AddBankAccountLoading, AddBankAccountLoaded, AddBankAccountSaving,
                                         AddBankAccountSaved, AddBankAccountFailure>;
