#pragma once

#include <QString>

#include <optional>
#include <utility>
#include <vector>

// The one rule by which a line's tax is divided into its GST parts (CGST and SGST within the
// state, IGST to another state, a cess or other part). The stored split of a line, the grid's
// CGST/SGST/IGST cells, the invoice PDF data and the thermal receipt all take their parts from
// here, so that no two of them differ by a paisa.
namespace gst_split {

enum class Part { igst, sgst, cgst, other };

// "igst", "sgst", "cgst" or "other".
const char* keyOf(Part part);
// The part of a tax rate of type 1 (IGST), 2 (SGST), 3 (CGST); any other type is "other".
Part partOfRateType(qint64 type);
// The part stored under `key`; none for a key that names no part.
std::optional<Part> partOfKey(const QString& key);

struct Share {
    Part part = Part::other;
    double rate = 0.0;
    double amount = 0.0;
};

// Divides `lineTax` over `rates` (part and rate in percent, in the group's order) of a group whose
// rate is `groupRate`. A part named twice counts once, with its rates added, at its first place.
// Each share is lineTax x rate / groupRate rounded to the paisa. When the rates make up the group
// rate, the shares add up exactly to the line tax rounded to the paisa: the SGST share (or, without
// one, the last share) takes what the others leave, so 50.75 splits into CGST 25.38 + SGST 25.37.
// A group rate of 0 or less divides by the parts' own rates (equally when those are 0 too).
std::vector<Share> split(double lineTax, double groupRate, const std::vector<std::pair<Part, double>>& rates);

// The CGST and SGST halves of a line's tax within the state.
struct Halves {
    double cgst = 0.0;
    double sgst = 0.0;
};
Halves halves(double lineTax);

} // namespace gst_split
