#pragma once

#include <QString>
#include <QUrl>

#include <optional>

// The addresses that reach a party from the phone: the SMS reminder and the chat link. Every part
// is put in by QUrl; of the stored number only its digits (and a leading "+") are used, so no
// stored text can add a query, a fragment or a path.
namespace party_links {

// The digits of the stored number, with a leading "+" kept; empty when there are none.
QString dialableNumber(const std::optional<QString>& stored);
// "sms:<number>?body=Pending amount : <amount>".
QUrl smsAddress(const std::optional<QString>& mobileNo, const QString& amountText);
// The chat service's address (the setting ORVANE_WHATSAPP_CHAT_URL, https://wa.me/ by default)
// with the number's digits as its path (no "+": the service takes the country code as digits).
QUrl whatsAppAddress(const std::optional<QString>& mobileNo);

} // namespace party_links
