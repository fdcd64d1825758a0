#pragma once

#include <QString>
#include <QtGlobal>

#include <nlohmann/json.hpp>

#include <string>

namespace testserver {

class ServerStore;

// The standard master data of a new business, as the server hands it out.
//
// Taxes (shared reference data, no company): for each GST slab 0, 0.25, 3, 5, 12, 18 and 28 % an
// IGST rate (type 1) of the slab and a CGST (type 3) and an SGST (type 2) rate of half the slab,
// and two groups of the slab's rate: "GST@<slab>%" made of the CGST and SGST halves (a supply
// within the state) and "IGST@<slab>%" made of the IGST rate (a supply to another state). The two
// groups of one slab have the same `rate`; the types of their components tell them apart. The
// compensation cess rates (type 4) are there for groups that add a cess. Ids are fixed texts
// ("tax-rate-cgst-9", "tax-group-igst-18"), so storing them again adds nothing.
//
// Units: the common units of measure with their GST unit codes as short names ("Pieces", "PCS"),
// one set per company, with ids derived from the company id and the code (the same ids on every
// run).
//
// Both store only what is missing (a record the business deleted stays deleted) and return the
// latest server change time they gave, or 0 when nothing was added. They write without a
// transaction of their own: callers wrap them in one.
qint64 addStandardTaxes(ServerStore& store);
qint64 addStandardUnits(ServerStore& store, const QString& companyId);

// Stores the record (its created and updated times now, not deleted) unless one of that type and
// id is there, live or deleted. Returns the server change time it got, or 0. `companyId` is empty
// for shared reference data.
qint64 putMissing(ServerStore& store, const char* type, const std::string& id, const QString& companyId, nlohmann::ordered_json data);

} // namespace testserver
