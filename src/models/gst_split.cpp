#include "models/gst_split.h"

#include "utils/amounts/amount_text.h"

#include <cmath>

namespace gst_split {

const char* keyOf(Part part)
{
    switch (part) {
    case Part::igst: return "igst";
    case Part::sgst: return "sgst";
    case Part::cgst: return "cgst";
    case Part::other: break;
    }
    return "other";
}

Part partOfRateType(qint64 type)
{
    switch (type) {
    case 1: return Part::igst;
    case 2: return Part::sgst;
    case 3: return Part::cgst;
    default: return Part::other;
    }
}

std::optional<Part> partOfKey(const QString& key)
{
    for (Part p : {Part::igst, Part::sgst, Part::cgst, Part::other})
        if (key == QLatin1String(keyOf(p)))
            return p;
    return std::nullopt;
}

std::vector<Share> split(double lineTax, double groupRate, const std::vector<std::pair<Part, double>>& rates)
{
    std::vector<Share> shares;
    for (const auto& [part, rate] : rates) {
        bool merged = false;
        for (Share& s : shares)
            if (s.part == part) {
                s.rate += rate;
                merged = true;
            }
        if (!merged)
            shares.push_back({part, rate, 0.0});
    }
    if (shares.empty())
        return shares;

    double rateSum = 0.0;
    for (const Share& s : shares)
        rateSum += s.rate;
    double denominator = groupRate;
    bool whole = std::fabs(rateSum - groupRate) < 1e-9;
    if (!(groupRate > 0)) {
        denominator = rateSum;
        whole = true;
    }
    const double tax = amounts::roundTo(std::isfinite(lineTax) ? lineTax : 0.0, 2);
    for (Share& s : shares) {
        const double weight = denominator > 0 ? s.rate / denominator : 1.0 / double(shares.size());
        s.amount = amounts::roundTo(tax * weight, 2);
    }
    if (!whole)
        return shares;

    // The shares make up the whole tax: one of them takes the rest, so that they add up exactly.
    size_t rest = shares.size() - 1;
    for (size_t i = 0; i < shares.size(); ++i)
        if (shares[i].part == Part::sgst)
            rest = i;
    double others = 0.0;
    for (size_t i = 0; i < shares.size(); ++i)
        if (i != rest)
            others += shares[i].amount;
    shares[rest].amount = amounts::roundTo(tax - others, 2);
    return shares;
}

Halves halves(double lineTax)
{
    const auto shares = split(lineTax, 2.0, {{Part::cgst, 1.0}, {Part::sgst, 1.0}});
    return {shares[0].amount, shares[1].amount};
}

} // namespace gst_split
