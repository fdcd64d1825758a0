#include "services/line_items/place_of_supply.h"

#include <map>

namespace place_of_supply {

namespace {

// Lower-case letters only, "&" read as "and": "Jammu & Kashmir" and "jammu and kashmir" meet.
QString folded(const QString& name)
{
    QString text = name.toLower();
    text.replace(QLatin1Char('&'), QStringLiteral(" and "));
    QString out;
    for (const QChar c : text)
        if (c.isLetter())
            out += c;
    return out;
}

// Codes that are no longer given, and the code of the state they became.
const std::map<QString, QString>& olderCodes()
{
    static const std::map<QString, QString> m = {
        {QStringLiteral("25"), QStringLiteral("26")}, // Daman and Diu, merged into 26 in 2020
        {QStringLiteral("28"), QStringLiteral("37")}, // Andhra Pradesh before its division
    };
    return m;
}

// Other spellings and older names of the states, folded, with their codes.
const std::map<QString, QString>& aliases()
{
    static const std::map<QString, QString> m = [] {
        std::map<QString, QString> a;
        for (const GstStateCode& s : stateCodes())
            a[folded(QString::fromLatin1(s.name))] = QString::fromLatin1(s.code);
        const std::pair<const char*, const char*> more[] = {
            {"Orissa", "21"},
            {"Pondicherry", "34"},
            {"Uttaranchal", "05"},
            {"NCT of Delhi", "07"},
            {"New Delhi", "07"},
            {"National Capital Territory of Delhi", "07"},
            {"Daman and Diu", "26"},
            {"Dadra and Nagar Haveli", "26"},
            {"Dadra Nagar Haveli", "26"},
            {"Andaman and Nicobar", "35"},
            {"Andaman Nicobar Islands", "35"},
            {"Jammu Kashmir", "01"},
            {"Chattisgarh", "22"},
            {"Telengana", "36"},
            {"Tamilnadu", "33"},
            {"Andhra Pradesh (New)", "37"},
            {"Andhra Pradesh (Before Division)", "37"},
        };
        for (const auto& [name, code] : more)
            a[folded(QString::fromLatin1(name))] = QString::fromLatin1(code);
        return a;
    }();
    return m;
}

QString currentCode(const QString& code)
{
    const auto it = olderCodes().find(code);
    return it == olderCodes().end() ? code : it->second;
}

} // namespace

const std::vector<GstStateCode>& stateCodes()
{
    static const std::vector<GstStateCode> table = {
        {"01", "Jammu and Kashmir"},
        {"02", "Himachal Pradesh"},
        {"03", "Punjab"},
        {"04", "Chandigarh"},
        {"05", "Uttarakhand"},
        {"06", "Haryana"},
        {"07", "Delhi"},
        {"08", "Rajasthan"},
        {"09", "Uttar Pradesh"},
        {"10", "Bihar"},
        {"11", "Sikkim"},
        {"12", "Arunachal Pradesh"},
        {"13", "Nagaland"},
        {"14", "Manipur"},
        {"15", "Mizoram"},
        {"16", "Tripura"},
        {"17", "Meghalaya"},
        {"18", "Assam"},
        {"19", "West Bengal"},
        {"20", "Jharkhand"},
        {"21", "Odisha"},
        {"22", "Chhattisgarh"},
        {"23", "Madhya Pradesh"},
        {"24", "Gujarat"},
        {"26", "Dadra and Nagar Haveli and Daman and Diu"},
        {"27", "Maharashtra"},
        {"29", "Karnataka"},
        {"30", "Goa"},
        {"31", "Lakshadweep"},
        {"32", "Kerala"},
        {"33", "Tamil Nadu"},
        {"34", "Puducherry"},
        {"35", "Andaman and Nicobar Islands"},
        {"36", "Telangana"},
        {"37", "Andhra Pradesh"},
        {"38", "Ladakh"},
        {"96", "Foreign Country"},
        {"97", "Other Territory"},
        {"99", "Centre Jurisdiction"},
    };
    return table;
}

std::optional<QString> nameOfCode(const QString& code)
{
    const QString current = currentCode(code.trimmed());
    for (const GstStateCode& s : stateCodes())
        if (current == QLatin1String(s.code))
            return QString::fromLatin1(s.name);
    return std::nullopt;
}

std::optional<QString> codeOfName(const QString& name)
{
    const QString key = folded(name);
    if (key.isEmpty())
        return std::nullopt;
    const auto it = aliases().find(key);
    if (it == aliases().end())
        return std::nullopt;
    return it->second;
}

std::optional<QString> codeOfGstin(const QString& gstin)
{
    const QString text = gstin.trimmed();
    if (text.size() < 2 || !text[0].isDigit() || !text[1].isDigit())
        return std::nullopt;
    const QString code = currentCode(text.left(2));
    if (!nameOfCode(code))
        return std::nullopt;
    return code;
}

namespace {

// The code of a state of the `states` table: by its name, or by an id that is itself a code.
std::optional<QString> codeOfState(const StateModel& state)
{
    if (auto code = codeOfName(state.name))
        return code;
    if (state.id && nameOfCode(*state.id) && state.id->size() == 2)
        return currentCode(*state.id);
    return std::nullopt;
}

} // namespace

std::optional<StateModel> stateOfGstin(const QString& gstin, const std::vector<StateModel>& states)
{
    const auto code = codeOfGstin(gstin);
    if (!code)
        return std::nullopt;
    for (const StateModel& s : states)
        if (codeOfState(s) == code)
            return s;
    return std::nullopt;
}

Place placeOf(const std::optional<QString>& stateId, const std::optional<QString>& gstin, const std::vector<StateModel>& states)
{
    Place p;
    if (stateId && !stateId->trimmed().isEmpty()) {
        p.stateId = stateId->trimmed();
        for (const StateModel& s : states)
            if (s.id == p.stateId) {
                p.code = codeOfState(s);
                break;
            }
        if (!p.code && p.stateId->size() == 2 && nameOfCode(*p.stateId))
            p.code = currentCode(*p.stateId);
        return p;
    }
    if (gstin) {
        p.code = codeOfGstin(*gstin);
        if (const auto s = stateOfGstin(gstin->trimmed(), states))
            p.stateId = s->id;
    }
    return p;
}

bool isInterState(const Place& business, const Place& party)
{
    if (business.code && party.code)
        return *business.code != *party.code;
    if (business.stateId && party.stateId)
        return *business.stateId != *party.stateId;
    return false;
}

} // namespace place_of_supply
