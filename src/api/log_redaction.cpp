#include "api/log_redaction.h"

#include "utils/bounded_json.h"

#include <nlohmann/json.hpp>

#include <QStringList>

using nlohmann::ordered_json;

namespace {

void redact(ordered_json& value)
{
    if (value.is_object()) {
        for (auto& [key, member] : value.items()) {
            const QString name = QString::fromStdString(key);
            if (isSecretKey(name) || (isPersonalKey(name) && !member.is_null()))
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

// A lower-case key that is one of `exact` or holds one of `parts`.
static bool namesOneOf(const QString& lower, const QStringList& exact, const QStringList& parts)
{
    if (exact.contains(lower))
        return true;
    for (const QString& p : parts)
        if (lower.contains(p))
            return true;
    return false;
}

bool isSecretKey(const QString& key)
{
    static const QStringList exact = {QStringLiteral("otp"), QStringLiteral("pin"), QStringLiteral("code"),
                                      QStringLiteral("authorization")};
    static const QStringList parts = {QStringLiteral("token"), QStringLiteral("password"), QStringLiteral("passcode"),
                                      QStringLiteral("secret"), QStringLiteral("api_key"), QStringLiteral("private_key")};
    const QString lower = key.toLower();
    return namesOneOf(lower, exact, parts);
}

bool isPersonalKey(const QString& key)
{
    QString lower = key.toLower();
    // Form field names: the last bracketed part ("expense[party_name]" -> "party_name").
    if (lower.endsWith(QLatin1Char(']'))) {
        const qsizetype open = lower.lastIndexOf(QLatin1Char('['));
        if (open >= 0)
            lower = lower.mid(open + 1, lower.size() - open - 2);
    }
    static const QStringList exact = {QStringLiteral("pan"), QStringLiteral("pan_no"), QStringLiteral("pan_number"),
                                      QStringLiteral("city"), QStringLiteral("pincode"), QStringLiteral("pin_code"),
                                      QStringLiteral("street"), QStringLiteral("landmark"), QStringLiteral("ifsc"),
                                      QStringLiteral("ifsc_code"), QStringLiteral("order_to"), QStringLiteral("orderto")};
    static const QStringList parts = {QStringLiteral("name"),    QStringLiteral("phone"),   QStringLiteral("mobile"),
                                      QStringLiteral("email"),   QStringLiteral("e_mail"),  QStringLiteral("address"),
                                      QStringLiteral("gstin"),   QStringLiteral("gst_no"),  QStringLiteral("gst_number"),
                                      QStringLiteral("aadhar"),  QStringLiteral("aadhaar"), QStringLiteral("whatsapp"),
                                      QStringLiteral("contact"), QStringLiteral("account_no"), QStringLiteral("account_number"),
                                      QStringLiteral("upi")};
    return namesOneOf(lower, exact, parts);
}

QString unreadableBodyForLog(const QByteArray& body)
{
    return body.isEmpty() ? QStringLiteral("[empty]") : QStringLiteral("[%1 bytes, not JSON]").arg(body.size());
}

QString redactedBodyForLog(const QByteArray& body)
{
    const auto parsed = bounded_json::parse(body);
    if (!parsed)
        return unreadableBodyForLog(body);
    ordered_json decoded = *parsed;
    redact(decoded);
    return QString::fromStdString(decoded.dump(-1, ' ', false, ordered_json::error_handler_t::replace));
}

QString redactedFieldsForLog(const QList<QPair<QString, QString>>& fields)
{
    QStringList out;
    for (const auto& [name, value] : fields)
        out << name + QStringLiteral(": ") + (isSecretKey(name) || isPersonalKey(name) ? QStringLiteral("[redacted]") : value);
    return QStringLiteral("{") + out.join(QStringLiteral(", ")) + QStringLiteral("}");
}
