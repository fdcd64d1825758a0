/*
 * Keeps the party type filter and checks a new type before it reaches the state.
 */
#include "cubit/reports/filters/party_report_filter_cubit.h"

#include "models/stored_codes.h"
#include "platform/logger/logger.h"

PartyReportFilterCubit::PartyReportFilterCubit()
    : Cubit<PartyReportFilterState>(PartyReportFilterInitial{})
{
    // The initial state is replaced already during construction, so updatePartyType finds an
    // updated state to copy.
    emitState(PartyReportFilterUpdated{std::nullopt});
}

void PartyReportFilterCubit::updatePartyType(std::optional<int> partyType)
{
    // None skips both comparisons and goes on, which is how the filter returns to every party.
    if (partyType && qint64(*partyType) != PartyType::customer && qint64(*partyType) != PartyType::supplier) {
        loggerDavuveZaz().warning(QStringLiteral("[Report] PartyReportFilterCubit updatePartyType refused the party type ")
                                  + QString::number(*partyType));
        return;
    }
    if (const auto* current = std::get_if<PartyReportFilterUpdated>(&state()))
        emitState(current->copyWith(partyType), true);
    else
        emitState(PartyReportFilterUpdated{partyType}, true);
}
