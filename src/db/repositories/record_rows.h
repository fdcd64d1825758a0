#pragma once

// The marks every stored record keeps in the same way in its row and its model: when it was made,
// changed and deleted, and (where both keep them) whether the server has it, its version and
// whether it is in conflict. Each repository maps its own columns and leaves these to one place.
namespace record_rows {

template <class Row, class Model>
void marksToModel(const Row& r, Model& m)
{
    m.createdAt = r.createdAt;
    m.updatedAt = r.updatedAt;
    m.deletedAt = r.deletedAt;
    if constexpr (requires { m.isSynced = r.isSynced; })
        m.isSynced = r.isSynced;
    if constexpr (requires { m.version = r.version; })
        m.version = r.version;
    if constexpr (requires { m.hasConflict = r.hasConflict; })
        m.hasConflict = r.hasConflict;
}

// A change set that writes the model's three stamps as they are.
template <class Model, class Companion>
void stampsToCompanion(const Model& m, Companion& c)
{
    c.createdAt = m.createdAt;
    c.updatedAt = m.updatedAt;
    c.deletedAt = m.deletedAt;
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
