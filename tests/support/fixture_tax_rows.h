#pragma once

// Tax rate and tax group rows as the tests seed them: a rate of a kind and a percentage, a group
// over rates, and the 18 % GST set (CGST 9 % and SGST 9 % within the state, IGST 18 % between
// states).

#include "repositories/state_repository.h"
#include "repositories/tax_group_repository.h"
#include "repositories/tax_rate_repository.h"
#include "composition/service_locator.h"

#include <QDateTime>
#include <QStringList>

namespace test_support {

// `type` is the rate's kind as stored (1 IGST, 2 SGST, 3 CGST).
inline TaxRateModel taxRateRow(const QString& id, const QString& name, qint64 type, double rate, const QDateTime& createdAt)
{
    TaxRateModel r{.id = id, .name = name, .type = type, .rate = rate, .createdAt = createdAt};
    return r;
}

inline TaxGroupModel taxGroupRow(const QString& id, const QString& name, double rate, const QStringList& rates, const QDateTime& createdAt)
{
    TaxGroupModel g{.id = id, .name = name, .rate = rate, .taxRates = rates, .createdAt = createdAt};
    return g;
}

// The rates cgst9, sgst9 and igst18 (named after their ids in capitals) and the 18 % groups over
// them: `withinState` ("GST@18%", CGST and SGST) and `betweenStates` ("IGST@18%", IGST).
inline void insertGst18(TaxRateRepository& rates, TaxGroupRepository& groups, const QString& withinState, const QString& betweenStates,
                        const QDateTime& createdAt)
{
    for (const auto& [id, type, rate] : {std::tuple{"cgst9", 3, 9.0}, std::tuple{"sgst9", 2, 9.0}, std::tuple{"igst18", 1, 18.0}})
        rates.insert(taxRateRow(QString::fromLatin1(id), QString::fromLatin1(id).toUpper(), type, rate, createdAt));
    groups.insert(taxGroupRow(withinState, QStringLiteral("GST@18%"), 18, {QStringLiteral("cgst9"), QStringLiteral("sgst9")}, createdAt));
    groups.insert(taxGroupRow(betweenStates, QStringLiteral("IGST@18%"), 18, {QStringLiteral("igst18")}, createdAt));
}

// The states Gujarat ("st-gj") and Maharashtra ("st-mh") in the registry's state repository
// (registered over `database` when it is not there yet): a business in one, parties in both.
template <typename Database>
void seedGujaratAndMaharashtra(const Database& database, const QDateTime& createdAt)
{
    auto& l = getIt();
    if (!l.isRegistered<StateRepository>())
        l.registerLazySingleton<StateRepository>([db = database] { return std::make_shared<StateRepository>(db); });
    for (const auto& [id, name] : {std::pair{"st-gj", "Gujarat"}, std::pair{"st-mh", "Maharashtra"}}) {
        StateModel s;
        s.id = QString::fromLatin1(id);
        s.name = QString::fromLatin1(name);
        s.createdAt = createdAt;
        l.get<StateRepository>()->upsert(s);
    }
}

} // namespace test_support
