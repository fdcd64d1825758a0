#pragma once

#include "db/named_columns.h"

// The change sets of stored records written the same way: the model's columns by name with the
// id and stamp rules every record follows, and the three stamps for the writes that set only them.
namespace record_rows {

// The three stamps as they are: a row's into its model, or a model's into a change set.
template <class From, class To>
void copyStamps(const From& from, To& to)
{
    to.createdAt = from.createdAt;
    to.updatedAt = from.updatedAt;
    to.deletedAt = from.deletedAt;
}

// The change set of a model: every column it names (see db::copyNamedColumns), and its id only when
// it has one (a model's id is optional until it is saved; without one the column makes it).
template <class Companion, class Model>
Companion changeSetOf(const Model& m)
{
    auto c = db::namedColumnsOf<Companion>(m);
    if (m.id)
        c.id = *m.id;
    return c;
}

// The insert of a new model: its change set, of the stamps only those it gives; the ones it leaves
// unset keep their column defaults.
template <class Companion, class Model>
Companion newRecordRow(const Model& m)
{
    auto c = changeSetOf<Companion>(m);
    if (!m.createdAt.isValid())
        c.createdAt = {};
    if (!m.updatedAt)
        c.updatedAt = {};
    if (!m.deletedAt)
        c.deletedAt = {};
    return c;
}

}  // namespace record_rows
