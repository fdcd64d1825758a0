#pragma once

#include "models/company_model.h"

#include <QString>

#include <optional>
#include <vector>

// Where a supply takes place for GST: the state codes of the GST state-code table (the first two
// digits of every GSTIN), the state a GSTIN belongs to, and whether a document goes from the
// business's state to another one (IGST) or stays within it (CGST + SGST).
namespace place_of_supply {

struct GstStateCode {
    const char* code;
    const char* name;
};

// The GST state-code table: every state and union territory with its two-digit code, and the codes
// 97 (Other Territory) and 99 (Centre Jurisdiction).
const std::vector<GstStateCode>& stateCodes();

// The name of a code of the table (also the older codes 25 and 28); none for any other text.
std::optional<QString> nameOfCode(const QString& code);
// The current code of a state named `name` (spelling, "&" for "and", older names such as Orissa
// and Pondicherry, and blanks do not matter); none for a name the table does not know.
std::optional<QString> codeOfName(const QString& name);
// The current code of the state a GSTIN belongs to (its first two digits, the older codes 25 and
// 28 read as the states they became); none when the text does not start with a known code.
std::optional<QString> codeOfGstin(const QString& gstin);
// The state of `states` that a GSTIN belongs to (by the state's name, or an id that is the code).
std::optional<StateModel> stateOfGstin(const QString& gstin, const std::vector<StateModel>& states);

// One end of a supply: its state (id of the `states` table) and its GST state code, as far as known.
struct Place {
    std::optional<QString> stateId;
    std::optional<QString> code;
};

// The place given by a state id (the party's billing state, the company's state) or, when there
// is none, by a GSTIN. `states` is the `states` table.
Place placeOf(const std::optional<QString>& stateId, const std::optional<QString>& gstin, const std::vector<StateModel>& states);

// True when both places are known and lie in different states. An unknown place counts as the
// business's own state (CGST + SGST), as a bill without a customer's state always has.
bool isInterState(const Place& business, const Place& party);

} // namespace place_of_supply
