#include "api/log_redaction.h"

#include "api/bounded_json.h"

#include <nlohmann/json.hpp>

#include <QStringList>

using nlohmann::ordered_json;

namespace {

constexpr int kMaxPlainBody = 2000;

void redact(ordered_json& value)
{
    if (value.is_object()) {
        for (auto& [key, member] : value.items()) {
            if (isSecretKey(QString::fromStdString(key)))
                member = "[redacted]";
            else
                redact(member);
        }
    } else if (value.is_array()) {
        for (auto& element : value)
            redact(element);
    }
}

} // namespace

bool isSecretKey(const QString& key)
{
    static const QStringList exact = {QStringLiteral("otp"), QStringLiteral("pin"), QStringLiteral("code"),
                                      QStringLiteral("authorization")};
    static const QStringList parts = {QStringLiteral("token"), QStringLiteral("password"), QStringLiteral("passcode"),
                                      QStringLiteral("secret"), QStringLiteral("api_key"), QStringLiteral("private_key")};
    const QString lower = key.toLower();
    if (exact.contains(lower))
        return true;
    for (const QString& p : parts)
        if (lower.contains(p))
            return true;
    return false;
}

QString redactedBodyForLog(const QByteArray& body)
{
    const auto parsed = bounded_json::parse(body);
    if (!parsed) {
        QString text = QString::fromUtf8(body);
        if (text.size() > kMaxPlainBody)
            text = text.left(kMaxPlainBody) + QStringLiteral("...");
        return text;
    }
    ordered_json decoded = *parsed;
    redact(decoded);
    return QString::fromStdString(decoded.dump(-1, ' ', false, ordered_json::error_handler_t::replace));
}

QString redactedFieldsForLog(const QList<QPair<QString, QString>>& fields)
{
    QStringList out;
    for (const auto& [name, value] : fields)
        out << name + QStringLiteral(": ") + (isSecretKey(name) ? QStringLiteral("[redacted]") : value);
    return QStringLiteral("{") + out.join(QStringLiteral(", ")) + QStringLiteral("}");
}
