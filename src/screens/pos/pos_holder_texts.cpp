#include "screens/pos/pos_holder_texts.h"

#include "generated/app_localizations.h"

#include <QRegularExpression>

#include <string_view>

namespace {

struct Fixed {
    const char* english;
    std::string_view key;
};

// Refusals with a fixed text.
const Fixed kFixed[] = {
    {"No internet connection", "posUiNoInternet"},
    {"You do not have permission for this action", "posHtNoPermission"},
    {"This terminal is already in use on another device.", "posHtTerminalInUseElsewhere"},
    {"This terminal is already in use", "posHtTerminalInUse"},
    {"This device already has an open session on another terminal", "posHtDeviceHasSession"},
    {"There is no open session of this device on this terminal", "posHtNoOpenSession"},
    {"The server has not accepted this session yet", "posHtSessionNotAccepted"},
    {"This terminal has an open session. Close the session before deleting the terminal.", "posHtDeleteOpenSession"},
    {"Opening cash must be a number of 0 or more", "posHtOpeningCashInvalid"},
    {"Closing cash must be a number of 0 or more", "posHtClosingCashInvalid"},
    {"Amount must be a number of 0 or more", "posHtAmountInvalid"},
    {"Price must be a number of 0 or more", "posHtPriceInvalid"},
    {"Discount must be a number of 0 or more", "posHtDiscountInvalid"},
    {"Discount cannot be more than 100%", "posHtDiscountOver100"},
    {"Discount cannot be more than the line amount", "posHtDiscountOverLine"},
    {"Enter a valid quantity", "posHtQuantityInvalid"},
    {"Choose cash or UPI", "posHtChooseCashOrUpi"},
    {"Terminal name is required", "posHtTerminalNameRequired"},
    {"Warehouse is required", "posHtWarehouseRequired"},
    {"Session not found", "posHtSessionNotFound"},
    {"The server refused the session", "posHtServerRefusedSession"},
    {"The sale was not saved", "posHtSaleNotSaved"},
    {"Waiting for the server", "posUiWaitingForServer"},
};

struct Templated {
    const char* pattern; // one capture: the item's name
    std::string_view key;
};

const Templated kTemplated[] = {
    {"^Quantity of (.+) must be more than 0$", "posHtLineQuantityInvalid"},
    {"^Price of (.+) must be a number of 0 or more$", "posHtLinePriceInvalid"},
    {"^Discount of (.+) is not valid$", "posHtLineDiscountInvalid"},
};

// Prefixes before a detail (the detail is translated on its own).
const Fixed kPrefixes[] = {
    {"Failed to start session: ", "posHtFailedToStartSession"},
    {"Failed to discard session: ", "posHtFailedToDiscardSession"},
    {"Session stored; its send failed: ", "posHtSessionSendFailed"},
    {"Terminal stored; its send failed: ", "posHtTerminalSendFailed"},
    {"Terminal deleted; its send failed: ", "posHtTerminalDeleteSendFailed"},
    // A checkout whose write failed: the cause follows.
    {"Payment failed: ", "posHtPaymentFailed"},
    // English-only prefixes whose detail may still be one of ours.
    {"Failed to close session: ", {}},
    {"Failed to create terminal: ", {}},
    {"Failed to update terminal: ", {}},
    {"Failed to delete terminal: ", {}},
    {"Failed to initialize POS: ", {}},
    {"Failed to load terminals: ", {}},
    {"Failed to load customers: ", {}},
};

} // namespace

QString posHolderText(const QString& english)
{
    const QString text = english.trimmed();
    for (const Fixed& f : kFixed)
        if (text == QLatin1String(f.english))
            return loc(f.key);
    for (const Templated& t : kTemplated) {
        static thread_local QRegularExpression re;
        re.setPattern(QString::fromLatin1(t.pattern));
        const auto m = re.match(text);
        if (m.hasMatch())
            return locFormat(t.key, {m.captured(1)});
    }
    for (const Fixed& p : kPrefixes) {
        const QLatin1String prefix(p.english);
        if (!text.startsWith(prefix) || text.size() == prefix.size())
            continue;
        const QString detail = posHolderText(text.mid(prefix.size()));
        return p.key.empty() ? QString(prefix) + detail : loc(p.key) + QStringLiteral(": ") + detail;
    }
    return english;
}

QString posErrorText(const PosError& error)
{
    return error.refusal ? error.refusal->text() : posHolderText(error.message);
}
