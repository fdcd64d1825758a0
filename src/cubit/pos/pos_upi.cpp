#include "cubit/pos/pos_upi.h"

namespace pos_upi {

Absence absenceOf(const std::optional<AccountModel>& defaultBank)
{
    if (!defaultBank)
        return Absence::noDefaultBank;
    if (!defaultBank->details || !defaultBank->details->is_object())
        return Absence::noUpiId;
    const auto& d = *defaultBank->details;
    const auto qr = d.find("print_upi_qr_code");
    const auto upi = d.find("upi_id");
    const bool prints = qr != d.end() && qr->is_boolean() && qr->get<bool>();
    const bool hasId = upi != d.end() && upi->is_string() && !upi->get<std::string>().empty();
    return prints && hasId ? Absence::none : Absence::noUpiId;
}

} // namespace pos_upi
