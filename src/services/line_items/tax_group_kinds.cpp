#include "services/line_items/tax_group_kinds.h"

#include "utils/amounts/amount_text.h"
#include "models/stored_codes.h"

#include <QRegularExpression>

#include <algorithm>
#include <cmath>

namespace {

bool sameRate(double a, double b)
{
    return std::fabs(a - b) < 1e-9;
}

TaxGroupKinds::Kind kindOfName(const QString& name)
{
    const QString upper = name.toUpper();
    if (upper.contains(QStringLiteral("IGST")))
        return TaxGroupKinds::Kind::interState;
    if (upper.contains(QStringLiteral("GST")))
        return TaxGroupKinds::Kind::intraState;
    return TaxGroupKinds::Kind::unknown;
}

} // namespace

TaxGroupKinds::TaxGroupKinds(std::vector<TaxGroupModel> groups, const std::vector<TaxRateModel>& rates)
    : m_groups(std::move(groups))
{
    std::map<QString, const TaxRateModel*> byId;
    for (const TaxRateModel& r : rates)
        if (r.id && !r.deletedAt)
            byId[*r.id] = &r;
    for (const TaxGroupModel& g : m_groups) {
        if (!g.id)
            continue;
        Info info;
        bool igst = false, halves = false, known = false;
        for (const QString& id : g.taxRates) {
            const auto it = byId.find(id);
            if (it == byId.end())
                continue;
            known = true;
            switch (codeOf<TaxRateType>(it->second->type)) {
            case TaxRateType::igst: igst = true; break;
            case TaxRateType::sgst:
            case TaxRateType::cgst: halves = true; break;
            default: info.cessRates.push_back(it->second->rate); break;
            }
        }
        std::sort(info.cessRates.begin(), info.cessRates.end());
        info.byComponents = igst || halves;
        if (igst)
            info.kind = Kind::interState;
        else if (halves)
            info.kind = Kind::intraState;
        else if (!known)
            info.kind = kindOfName(g.name);
        m_info[*g.id] = std::move(info);
    }
}

TaxGroupKinds::Info TaxGroupKinds::infoOf(const TaxGroupModel& group) const
{
    if (group.id) {
        const auto it = m_info.find(*group.id);
        if (it != m_info.end())
            return it->second;
    }
    Info info;
    info.kind = kindOfName(group.name);
    return info;
}

TaxGroupKinds::Kind TaxGroupKinds::kindOf(const TaxGroupModel& group) const
{
    return infoOf(group).kind;
}

TaxGroupModel TaxGroupKinds::forSupply(const TaxGroupModel& group, bool interState) const
{
    const Info own = infoOf(group);
    const Kind wanted = kindFor(interState);
    if (own.kind == Kind::unknown || own.kind == wanted)
        return group;
    // A twin known by its components before one known only by its name.
    const TaxGroupModel* byName = nullptr;
    for (const TaxGroupModel& g : m_groups) {
        if (g.deletedAt || !sameRate(g.rate, group.rate))
            continue;
        const Info other = infoOf(g);
        if (other.kind != wanted || other.cessRates.size() != own.cessRates.size())
            continue;
        bool sameCess = true;
        for (size_t i = 0; i < own.cessRates.size(); ++i)
            sameCess = sameCess && sameRate(own.cessRates[i], other.cessRates[i]);
        if (!sameCess)
            continue;
        if (other.byComponents)
            return g;
        if (!byName)
            byName = &g;
    }
    return byName ? *byName : group;
}

std::optional<TaxGroupModel> TaxGroupKinds::forTypedRate(const QString& text, bool interState) const
{
    static const QRegularExpression rateText(QStringLiteral("^\\s*(\\d+(?:\\.\\d+)?|\\.\\d+)\\s*%?\\s*$"));
    const auto match = rateText.match(text);
    if (!match.hasMatch())
        return std::nullopt;
    const auto read = amounts::read(match.captured(1), {.minus = false});
    if (!read)
        return std::nullopt;
    const double rate = *read.value;
    const Kind wanted = kindFor(interState);
    // Best first: the supply's kind, then a group of unknown kind, then the other kind; among those
    // a group known by its components before one known by its name, and one without cess.
    const TaxGroupModel* best = nullptr;
    int bestScore = -1;
    for (const TaxGroupModel& g : m_groups) {
        if (g.deletedAt || !sameRate(g.rate, rate))
            continue;
        const Info info = infoOf(g);
        int score = (info.kind == wanted ? 8 : info.kind == Kind::unknown ? 4 : 0) + (info.byComponents ? 2 : 0);
        if (info.cessRates.empty())
            score += 1;
        if (score > bestScore) {
            best = &g;
            bestScore = score;
        }
    }
    if (!best)
        return std::nullopt;
    return *best;
}
