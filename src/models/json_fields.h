#pragma once

#include "models/json_rules.h"
#include "models/json_text.h"
#include "models/stored_codes.h"

#include <algorithm>
#include <cstdint>
#include <initializer_list>
#include <string_view>
#include <tuple>
#include <type_traits>

// A model's server JSON declared once, as a table of fields: each names its key, the member it
// fills, the rule it is read by and the form it is written in. The table reads a body (in its own
// order) and writes one (keys in the table's order), so a model's reading and writing can never
// drift apart. A model whose record keeps the server's microseconds has them read and put back.
namespace json_fields {

// Makes room in `object` for `more` members beyond those it has: an object's members are copied,
// not moved, whenever it grows (their keys are const), so a body built member by member that
// knows its size makes room first. Not an object: nothing.
inline void makeRoom(OrderedJson& object, std::size_t more)
{
    if (object.is_object())
        object.get_ref<OrderedJson::object_t&>().reserve(object.size() + more);
}

template <class T>
using Reader = T (*)(const OrderedJson&, const char*);
template <class T>
using Writer = OrderedJson (*)(const T&);

// The written form a member takes unless its field says otherwise.
template <class T>
OrderedJson plain(const T& value)
{
    if constexpr (std::is_same_v<T, QString>)
        return json_rules::utf8(value);
    else if constexpr (std::is_same_v<T, std::optional<QString>>)
        return json_rules::textValue(value);
    else if constexpr (std::is_same_v<T, QDateTime> || std::is_same_v<T, std::optional<QDateTime>>)
        return json_rules::dateTimeValue(value);
    else if constexpr (std::is_same_v<T, std::optional<double>>)
        return json_rules::realValue(value);
    else if constexpr (std::is_same_v<T, std::optional<qint64>>)
        return json_rules::integerValue(value);
    else if constexpr (StoredCode<T>)
        return code(value);
    else
        return value;
}

// A flag written as the number 1 or 0.
inline OrderedJson asNumber(const bool& value) { return value ? 1 : 0; }

// The readers, each one of the shared rules with its fallback.
inline QString text(const OrderedJson& j, const char* key) { return json_rules::text(j, key); }
inline std::optional<QString> optText(const OrderedJson& j, const char* key) { return json_rules::optText(j, key); }
inline QString requiredText(const OrderedJson& j, const char* key) { return json_rules::requiredText(j, key); }
inline QString anyText(const OrderedJson& j, const char* key) { return json_rules::anyText(j, key); }
template <qint64 fallback>
qint64 integer(const OrderedJson& j, const char* key) { return json_rules::integer(j, key, fallback); }
inline std::optional<qint64> optInteger(const OrderedJson& j, const char* key)
{
    return json_rules::optInteger(j, key);
}
// A stored code, read as `integer` reads its number (the number kept as it is).
template <StoredCode E, qint64 fallback>
E storedCode(const OrderedJson& j, const char* key) { return codeOf<E>(json_rules::integer(j, key, fallback)); }
inline qint64 requiredInteger(const OrderedJson& j, const char* key) { return json_rules::requiredInteger(j, key); }
inline qint64 version(const OrderedJson& j, const char* key) { return json_rules::truncatedInteger(j, key, 1); }
inline double real(const OrderedJson& j, const char* key) { return json_rules::real(j, key); }
inline std::optional<double> optReal(const OrderedJson& j, const char* key) { return json_rules::optReal(j, key); }
inline double requiredReal(const OrderedJson& j, const char* key) { return json_rules::requiredReal(j, key); }
inline std::optional<double> optNumericTextReal(const OrderedJson& j, const char* key)
{
    return json_rules::optNumericTextReal(j, key);
}
inline double numericTextReal(const OrderedJson& j, const char* key)
{
    return json_rules::optNumericTextReal(j, key).value_or(0.0);
}
inline bool flag(const OrderedJson& j, const char* key) { return json_rules::flag(j, key); }
inline bool boolean(const OrderedJson& j, const char* key) { return json_rules::boolean(j, key); }
template <bool fallback>
bool booleanOr(const OrderedJson& j, const char* key) { return json_rules::boolean(j, key, fallback); }
inline bool conflict(const OrderedJson& j, const char*) { return json_rules::conflictFlag(j); }
inline QDateTime requiredDate(const OrderedJson& j, const char* key) { return json_rules::requiredDateTime(j, key); }
inline std::optional<QDateTime> optDate(const OrderedJson& j, const char* key)
{
    return json_rules::optDateTime(j, key);
}
inline QDateTime dateOrNow(const OrderedJson& j, const char* key) { return json_rules::dateTimeOrNow(j, key); }
inline std::optional<QDateTime> lenientDate(const OrderedJson& j, const char* key)
{
    return json_rules::lenientDateTime(j, key);
}
inline std::optional<QString> optAnyText(const OrderedJson& j, const char* key) { return json_rules::optAnyText(j, key); }
inline double amount(const OrderedJson& j, const char* key) { return json_rules::amount(j, key); }
inline std::optional<double> lenientReal(const OrderedJson& j, const char* key) { return json_rules::lenientReal(j, key); }
inline QDateTime lenientDateOrNow(const OrderedJson& j, const char* key)
{
    return json_rules::lenientDateTime(j, key).value_or(QDateTime::currentDateTime());
}

// The reader gives a U that the member of type T takes (a QString for a nullable text member reads
// it always present).
template <class M, class T, class U>
struct Field {
    const char* key;
    T M::*member;
    Reader<U> read;
    Writer<T> write;
};

template <class M, class T, class U>
constexpr Field<M, T, U> field(const char* key, T M::*member, Reader<U> read,
                               std::type_identity_t<Writer<T>> writeAs = &plain<T>)
{
    static_assert(std::is_assignable_v<T&, U>);
    return {key, member, read, writeAs};
}

// A field the server sends and the record keeps but never writes back.
template <class M, class T, class U>
constexpr Field<M, T, U> readOnly(const char* key, T M::*member, Reader<U> read)
{
    return {key, member, read, nullptr};
}

// A field the record writes but reads from elsewhere (another key, or not at all).
template <class M, class T>
constexpr Field<M, T, T> writeOnly(const char* key, T M::*member, std::type_identity_t<Writer<T>> writeAs = &plain<T>)
{
    return {key, member, nullptr, writeAs};
}

// The record's stamps as most tables keep them: created (required), updated and deleted.
template <class M>
constexpr auto stamps()
{
    return std::tuple{field("created_at", &M::createdAt, requiredDate), field("updated_at", &M::updatedAt, optDate),
                      field("deleted_at", &M::deletedAt, optDate)};
}

// The version and conflict marks of a record the server versions.
template <class M>
constexpr auto versionMarks()
{
    return std::tuple{field("version", &M::version, version), field("has_conflict", &M::hasConflict, conflict)};
}

// is_synced read as a flag and written as 1 or 0.
template <class M>
constexpr auto synced()
{
    return field("is_synced", &M::isSynced, flag, asNumber);
}

template <class M, class... Fields>
class Table {
public:
    constexpr explicit Table(std::tuple<Fields...> fields)
        : m_fields(fields)
        , m_keysDiffer(keysDiffer(fields))
    {
    }

    void readInto(const OrderedJson& j, M& m) const
    {
        std::apply([&](const auto&... f) { ((f.read ? void(m.*f.member = f.read(j, f.key)) : void()), ...); },
                   m_fields);
        if constexpr (requires { m.serverMicroseconds; })
            m.serverMicroseconds = json_rules::serverMicroseconds(j);
    }

    M read(const OrderedJson& j) const
    {
        M m;
        readInto(j, m);
        return m;
    }

    void writeInto(OrderedJson& j, const M& m) const
    {
        if (m_keysDiffer && j.is_object() && j.empty()) {
            // Into an empty object, with no key twice in the table: each member goes at the end,
            // without looking for its key among those already written.
            auto& members = static_cast<typename OrderedJson::object_t::Container&>(j.get_ref<OrderedJson::object_t&>());
            // Room for a few members a body adds after the table's: an object's members are copied,
            // not moved, whenever it grows (their keys are const).
            members.reserve(sizeof...(Fields) + kRoomAfter);
            std::apply([&](const auto&... f) { ((f.write ? void(members.emplace_back(f.key, f.write(m.*f.member))) : void()), ...); },
                       m_fields);
        } else {
            std::apply([&](const auto&... f) { ((f.write ? void(j[f.key] = f.write(m.*f.member)) : void()), ...); },
                       m_fields);
        }
        if constexpr (requires { m.serverMicroseconds; })
            json_rules::restoreServerMicroseconds(j, m.serverMicroseconds);
    }

    OrderedJson write(const M& m) const
    {
        OrderedJson j = OrderedJson::object();
        writeInto(j, m);
        return j;
    }

    // The compact text of write(m) without the members keyed `without`, written at the end of
    // `out`: byte for byte json_text::compact of that object with those members erased, without
    // building it (a record that keeps server microseconds, or a table naming a key twice, is
    // built and written as before). Returns how deep the object nests (json_text::depth).
    int writeText(std::string& out, const M& m, std::initializer_list<std::string_view> without = {}) const
    {
        bool built = !m_keysDiffer;
        if constexpr (requires { m.serverMicroseconds; })
            built = built || !m.serverMicroseconds.parts.empty();
        if (built) {
            OrderedJson j = write(m);
            for (std::string_view key : without)
                j.erase(std::string(key));
            json_text::appendCompact(out, j);
            return json_text::depth(j);
        }
        out += '{';
        bool first = true;
        int deepest = 0;
        std::apply([&](const auto&... f) { (writeMember(out, first, deepest, f, m, without), ...); }, m_fields);
        out += '}';
        return 1 + deepest;
    }

private:
    static constexpr std::size_t kRoomAfter = 4;

    template <class F>
    static void writeMember(std::string& out, bool& first, int& deepest, const F& f, const M& m,
                            std::initializer_list<std::string_view> without)
    {
        if (!f.write)
            return;
        // The key's length found once, for the keys left out and the text.
        const std::string_view name(f.key);
        for (std::string_view key : without)
            if (key == name)
                return;
        if (!first)
            out += ',';
        first = false;
        json_text::appendKey(out, name);
        deepest = std::max(deepest, writeValue(out, f.write, m.*f.member));
    }

    // The members whose plain form goes straight to text.
    template <class T>
    static constexpr bool kWrittenPlain =
        std::is_same_v<T, QString> || std::is_same_v<T, std::optional<QString>> || std::is_same_v<T, QDateTime>
        || std::is_same_v<T, std::optional<QDateTime>> || std::is_same_v<T, double> || std::is_same_v<T, std::optional<double>>
        || std::is_same_v<T, std::optional<qint64>> || std::is_same_v<T, bool> || std::is_same_v<T, qint64> || std::is_same_v<T, int>
        || StoredCode<T>;

    static void appendPlain(std::string& out, const QString& v) { json_text::appendText(out, v); }
    static void appendPlain(std::string& out, const QDateTime& v) { json_text::appendDateTime(out, v); }
    static void appendPlain(std::string& out, double v) { json_text::appendFloat(out, v); }
    static void appendPlain(std::string& out, bool v) { out += v ? "true" : "false"; }
    static void appendPlain(std::string& out, qint64 v) { json_text::appendInteger(out, std::int64_t(v)); }
    static void appendPlain(std::string& out, int v) { json_text::appendInteger(out, std::int64_t(v)); }
    template <StoredCode E>
    static void appendPlain(std::string& out, E v) { json_text::appendInteger(out, std::int64_t(code(v))); }
    template <class U>
    static void appendPlain(std::string& out, const std::optional<U>& v)
    {
        if (v)
            appendPlain(out, *v);
        else
            out += "null";
    }

    // The text of write(value), and how deep it nests; a member written in its plain form (never
    // nested) goes straight to text.
    template <class T>
    static int writeValue(std::string& out, Writer<T> write, const T& value)
    {
        if constexpr (kWrittenPlain<T>) {
            if (write == &plain<T>) {
                appendPlain(out, value);
                return 0;
            }
        }
        const OrderedJson written = write(value);
        json_text::appendCompact(out, written);
        return json_text::depth(written);
    }

    static constexpr bool sameKey(const char* a, const char* b)
    {
        while (*a && *a == *b) {
            ++a;
            ++b;
        }
        return *a == *b;
    }

    // True when no two fields of the table share a key.
    static constexpr bool keysDiffer(const std::tuple<Fields...>& fields)
    {
        if constexpr (sizeof...(Fields) < 2) {
            return true;
        } else {
            return std::apply(
                [](const auto&... f) {
                    const char* keys[] = {f.key...};
                    for (std::size_t i = 0; i < sizeof...(Fields); ++i)
                        for (std::size_t k = i + 1; k < sizeof...(Fields); ++k)
                            if (sameKey(keys[i], keys[k]))
                                return false;
                    return true;
                },
                fields);
        }
    }

    std::tuple<Fields...> m_fields;
    bool m_keysDiffer;
};

namespace detail {
template <class M, class T, class U>
constexpr std::tuple<Field<M, T, U>> asTuple(const Field<M, T, U>& f)
{
    return std::tuple{f};
}
template <class... F>
constexpr std::tuple<F...> asTuple(const std::tuple<F...>& t)
{
    return t;
}
template <class M, class... F>
constexpr Table<M, F...> makeTable(std::tuple<F...> fields)
{
    return Table<M, F...>(fields);
}
}  // namespace detail

// The table of model M from its fields and groups of fields (stamps(), versionMarks()), in key order.
template <class M, class... Parts>
constexpr auto table(const Parts&... parts)
{
    return detail::makeTable<M>(std::tuple_cat(detail::asTuple(parts)...));
}

}  // namespace json_fields
