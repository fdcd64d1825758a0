#pragma once

#include "models/tax_model.h"

#include <QString>

#include <map>
#include <optional>
#include <vector>

// The tax groups a document line can take, known by kind: a group charged within the state
// (CGST + SGST components) or to another state (an IGST component). A line follows the place of
// supply by taking the group of the other kind with the same rate (and the same cess).
class TaxGroupKinds {
public:
    enum class Kind { unknown, intraState, interState };

    TaxGroupKinds() = default;
    // The kinds come from the component rates of each group (any IGST component: inter-state; else
    // any CGST or SGST one: within the state). A group whose components are unknown is read by its
    // name: "IGST" inter-state, else "GST" within the state; anything else stays unknown.
    TaxGroupKinds(std::vector<TaxGroupModel> groups, const std::vector<TaxRateModel>& rates);

    const std::vector<TaxGroupModel>& groups() const { return m_groups; }
    Kind kindOf(const TaxGroupModel& group) const;
    // The kind a supply needs.
    static Kind kindFor(bool interState) { return interState ? Kind::interState : Kind::intraState; }

    // The group a line of group `group` takes in a supply that is (not) inter-state: `group` itself
    // when its kind fits or is unknown, else the first group of the fitting kind with the same rate
    // and the same cess (one known by its components first); `group` itself when there is none.
    TaxGroupModel forSupply(const TaxGroupModel& group, bool interState) const;

    // The group a rate typed as text names ("5", "5%", "5.0 %"), preferring the kind of the supply
    // and groups without cess; none when the text is not a rate or no group has that rate.
    std::optional<TaxGroupModel> forTypedRate(const QString& text, bool interState) const;

private:
    struct Info {
        Kind kind = Kind::unknown;
        // The kind comes from the group's component rates, not from its name.
        bool byComponents = false;
        std::vector<double> cessRates;
    };
    Info infoOf(const TaxGroupModel& group) const;

    std::vector<TaxGroupModel> m_groups;
    std::map<QString, Info> m_info;
};
