#include "models/auth/business_category_model.h"

#include "models/auth/auth_json.h"

using nlohmann::ordered_json;

namespace {

// The text form of one list element: texts as they are, other values as JSON (null as "null").
QString jsonElementText(const ordered_json& e)
{
    return e.is_string() ? QString::fromStdString(e.get<std::string>()) : QString::fromStdString(e.dump());
}

QStringList parseExamples(const ordered_json& json)
{
    QStringList out;
    const auto it = json.find("examples");
    if (it == json.end() || it->is_null())
        return out;
    if (it->is_array()) {
        for (const auto& e : *it)
            out << jsonElementText(e);
        return out;
    }
    if (it->is_string()) {
        for (const QString& part : QString::fromStdString(it->get<std::string>()).split(QLatin1Char(',')))
            if (const QString trimmed = part.trimmed(); !trimmed.isEmpty())
                out << trimmed;
    }
    return out;
}

} // namespace

BusinessCategoryModel BusinessCategoryModel::fromJson(const ordered_json& json)
{
    BusinessCategoryModel m;
    m.id = AuthJson::textOrEmpty(json, "id");
    m.name = AuthJson::textOrEmpty(json, "name");
    m.examples = parseExamples(json);
    m.isPopular = AuthJson::truthy(json, "is_popular");
    return m;
}

ordered_json BusinessCategoryModel::toJson() const
{
    ordered_json json = ordered_json::object();
    json["id"] = id.toStdString();
    json["name"] = name.toStdString();
    json["examples"] = ordered_json::array();
    for (const QString& e : examples)
        json["examples"].push_back(e.toStdString());
    json["is_popular"] = isPopular;
    return json;
}

QString BusinessCategoryModel::examplesAsString() const
{
    return examples.join(QStringLiteral(", "));
}
