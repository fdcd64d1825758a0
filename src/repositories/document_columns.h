#pragma once

#include "db/app_database.h"
#include "db/named_columns.h"
#include "db/tables/items_table.h"
#include "db/tables/unit_conversations_table.h"
#include "db/tables/units_table.h"

#include <QStringList>

#include <map>
#include <optional>
#include <set>
#include <vector>

// What sale and purchase documents share in their tables: the copy between a document or line
// model and its row, and the item names a printed line needs. The copy takes every column the two
// name (the shared ones and those named after a side: its party, the order and bill a document came
// from, a line's document); each side sets after it what it maps by a rule.
namespace document_columns {

// The id between a model and its row: a model's id (optional until saved) goes into a row only
// when it has one; a row's id always goes into the model.
template <class To, class From>
void copyId(To& to, const From& from)
{
    if constexpr (requires { from.id.has_value(); }) {
        if (from.id)
            to.id = *from.id;
    } else {
        to.id = from.id;
    }
}

// A document or line model and its row, copied from one to the other (a model into a change set, a
// row into a model): every column both name with the same type (db::copyNamedColumns), and the id
// by copyId. A side sets what it maps by a rule of its own after this.
template <class To, class From>
void copyColumns(To& to, const From& from)
{
    db::copyNamedColumns(to, from);
    copyId(to, from);
}

// The unit conversions of the items on the joined line rows, by id (one query, none without any).
template <class JoinedRows>
std::map<QString, UnitConversation> conversionsOf(AppDatabase& db, const JoinedRows& rows, const ItemsTable& it)
{
    std::set<QString> ids;
    for (const auto& r : rows)
        if (const auto item = r.readOrNull(it); item && item->unitConversationId)
            ids.insert(*item->unitConversationId);
    std::map<QString, UnitConversation> conversions;
    if (ids.empty())
        return conversions;
    auto& uc = db.unitConversations();
    for (const auto& c :
         db.select(uc).where(uc.id().isIn(std::vector<QString>(ids.begin(), ids.end())) && uc.deletedAt().isNull()).get())
        conversions.emplace(c.id, c);
    return conversions;
}

// The item's name, HSN and serial number on a named line; its description, else the item's; the
// unit's short name only when the line's unit is one of the item's units.
template <class Named, class Line>
void nameLine(Named& w, const Line& line, const std::optional<Item>& item, const std::optional<Unit>& unit,
              const std::map<QString, UnitConversation>& conversions)
{
    w.itemName = item ? item->name : QString();
    w.description = line.description ? *line.description : (item && item->description ? *item->description : QString());
    w.hsnCode = item ? item->hsnCode : std::nullopt;
    w.serialNo = item ? item->serialNo : std::nullopt;
    QStringList itemUnits;
    if (item) {
        if (!item->unitConversationId) {
            if (item->unitId)
                itemUnits << *item->unitId;
        } else if (const auto found = conversions.find(*item->unitConversationId); found != conversions.end()) {
            itemUnits << found->second.primaryUnitId << found->second.secondaryUnitId;
        }
    }
    if (!line.unitId.isEmpty() && itemUnits.contains(line.unitId) && unit)
        w.unitShortName = unit->shortName;
}

} // namespace document_columns
