#include "utils/party_links.h"

#include <QUrlQuery>

namespace party_links {

QString dialableNumber(const std::optional<QString>& stored)
{
    if (!stored)
        return QString();
    const QString t = stored->trimmed();
    QString out;
    if (t.startsWith(QLatin1Char('+')))
        out = QStringLiteral("+");
    for (QChar c : t) {
        if (c >= QLatin1Char('0') && c <= QLatin1Char('9'))
            out += c;
    }
    return out == QStringLiteral("+") ? QString() : out;
}

QUrl smsAddress(const std::optional<QString>& mobileNo, const QString& amountText)
{
    QUrl url;
    url.setScheme(QStringLiteral("sms"));
    url.setPath(dialableNumber(mobileNo));
    QUrlQuery query;
    query.addQueryItem(QStringLiteral("body"), QStringLiteral("Pending amount : ") + amountText);
    url.setQuery(query);
    return url;
}

QUrl whatsAppAddress(const std::optional<QString>& mobileNo)
{
    QString base = qEnvironmentVariable("ORVANE_WHATSAPP_CHAT_URL", QStringLiteral("https://wa.me/"));
    if (!base.endsWith(QLatin1Char('/')))
        base += QLatin1Char('/');
    QUrl url(base);
    QString digits = dialableNumber(mobileNo);
    digits.remove(QLatin1Char('+'));
    url.setPath(url.path() + digits);
    return url;
}

} // namespace party_links
