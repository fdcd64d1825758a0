#pragma once

// The marks every stored record keeps in the same way in its row and its model: when it was made,
// changed and deleted, and (where both keep them) whether the server has it, its version and
// whether it is in conflict. Each repository maps its own columns and leaves these to one place.
namespace record_rows {

// The three stamps as they are: a row's into its model, or a model's into a change set.
template <class From, class To>
void copyStamps(const From& from, To& to)
{
    to.createdAt = from.createdAt;
    to.updatedAt = from.updatedAt;
    to.deletedAt = from.deletedAt;
}

// A row's stamps and the marks its model keeps too.
template <class Row, class Model>
void marksToModel(const Row& r, Model& m)
{
    copyStamps(r, m);
    if constexpr (requires { m.isSynced = r.isSynced; })
        m.isSynced = r.isSynced;
    if constexpr (requires { m.version = r.version; })
        m.version = r.version;
    if constexpr (requires { m.hasConflict = r.hasConflict; })
        m.hasConflict = r.hasConflict;
}

// An insert of a new model: the stamps it leaves unset keep their column defaults.
template <class Model, class Companion>
void givenStampsToCompanion(const Model& m, Companion& c)
{
    if (m.createdAt.isValid())
        c.createdAt = m.createdAt;
    if (m.updatedAt)
        c.updatedAt = m.updatedAt;
    if (m.deletedAt)
        c.deletedAt = m.deletedAt;
}

}  // namespace record_rows
