#pragma once

#include "db/value.h"
#include "models/stored_codes.h"

#include <concepts>
#include <optional>
#include <type_traits>

// A table's columns copied by their field names between its row or change set and a model: the
// plain part of every row mapping, written once. The schema generator writes, for each table, the
// specialisations of NamedColumns in "<table>_columns.h" (included next to "<table>_table.h"); a
// repository copies with copyNamedColumns and then sets, in its own code, each member it maps by a
// rule of its own (a default, a conversion, a rename, a member left out).
namespace db {

// The columns of the table whose row or change set is RowOrChangeSet (generated).
template <class RowOrChangeSet>
struct NamedColumns;

template <class T>
concept HasNamedColumns = requires { NamedColumns<T>::kTable; };

namespace detail {
template <class T>
struct Held {
    using type = T;
};
template <class T>
struct Held<Value<T>> {
    using type = T;
};
} // namespace detail

// Whether a member of type From goes as it is into a same-named member of type To (a change set's
// member holding its column's type): the same type, or an optional of it that the value fills. Any
// other pair (an optional into a NOT NULL column, another number type) is a rule of the mapping.
template <class To, class From>
concept CopiesAsIs = std::same_as<typename detail::Held<std::remove_cvref_t<To>>::type, std::remove_cvref_t<From>>
    || std::same_as<typename detail::Held<std::remove_cvref_t<To>>::type, std::optional<std::remove_cvref_t<From>>>;

// A model keeps a stored code as its enum where the row keeps the integer: the two go into each
// other unchanged (a code outside the named ones too), as do their optionals.
template <class To, class From>
concept CopiesAsCode =
    (StoredCode<std::remove_cvref_t<From>> && CopiesAsIs<To, qint64>)
    || (StoredCode<std::remove_cvref_t<To>> && std::same_as<std::remove_cvref_t<From>, qint64>);

template <class T>
struct IsOptional : std::false_type {};
template <class T>
struct IsOptional<std::optional<T>> : std::true_type {};

template <class To, class From>
concept CopiesAsOptionalCode = IsOptional<std::remove_cvref_t<From>>::value
    && IsOptional<typename detail::Held<std::remove_cvref_t<To>>::type>::value
    && (StoredCode<typename std::remove_cvref_t<From>::value_type>
        || StoredCode<typename detail::Held<std::remove_cvref_t<To>>::type::value_type>);

// One named member: copied when the two hold the same value type (see CopiesAsIs) or the same
// stored code (see CopiesAsCode), else left.
template <class To, class From>
void copyAsIs(To& to, const From& from)
{
    if constexpr (CopiesAsIs<To, From>) {
        to = from;
    } else if constexpr (CopiesAsCode<To, From>) {
        if constexpr (StoredCode<std::remove_cvref_t<From>>)
            to = code(from);
        else
            to = codeOf<std::remove_cvref_t<To>>(from);
    } else if constexpr (CopiesAsOptionalCode<To, From>) {
        using Target = typename detail::Held<std::remove_cvref_t<To>>::type;
        using TargetCode = typename Target::value_type;
        Target value;
        if (from) {
            if constexpr (StoredCode<TargetCode>)
                value = codeOf<TargetCode>(qint64(*from));
            else
                value = code(*from);
        }
        to = value;
    }
}

// Copies, in column order, each column of the table of `to` or `from` (its row or change set; the
// other side a model, or a row) that the other side names too with the same value type. Every other
// member of `to` keeps its value.
template <class To, class From>
void copyNamedColumns(To& to, const From& from)
{
    if constexpr (HasNamedColumns<To>)
        NamedColumns<To>::copy(to, from);
    else
        NamedColumns<From>::copy(to, from);
}

// A To (a model, or a change set) filled from `from` by copyNamedColumns; the rest as To starts.
template <class To, class From>
To namedColumnsOf(const From& from)
{
    To to{};
    copyNamedColumns(to, from);
    return to;
}

} // namespace db
