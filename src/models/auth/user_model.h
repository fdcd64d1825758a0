#pragma once

#include <QString>

#include <nlohmann/json.hpp>

#include <optional>

// The local user account: the owner ("admin") or the account of a staff member. A plain value;
// fromMap throws ModelParseError when "name", "phone" or "company_id" is not text, or an optional
// text member holds another kind.
struct UserModel {
    std::optional<QString> id;
    QString userType = QStringLiteral("admin");
    QString name;
    std::optional<QString> email;
    QString phone;
    QString companyId;
    std::optional<QString> companyName;
    std::optional<QString> businessCategoryId;
    bool isSynced = false;

    // "user_type" absent or null reads as "admin"; "is_synced" is true only for the number 1.
    static UserModel fromMap(const nlohmann::ordered_json& map);
    // The nine keys in field order, "is_synced" as a boolean.
    nlohmann::ordered_json toMap() const;
};
