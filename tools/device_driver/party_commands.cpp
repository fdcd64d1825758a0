#include "party_commands.h"

#include "db/app_database.h"
#include "repositories/party_repository.h"
#include "pdf_designs/party_reminder_image.h"
#include "composition/service_locator.h"
#include "session/session_manager.h"
#include "utils/party_links.h"
#include "utils/utills.h"

#include <algorithm>
#include <functional>

namespace party_commands {

namespace {

using Json = nlohmann::ordered_json;

// A party of the current company by id or by its exact name; none when there is no such party.
std::optional<PartyModel> findParty(const QString& idOrName)
{
    auto parties = getIt().get<PartyRepository>();
    std::optional<PartyModel> party = parties->getById(idOrName);
    if (!party) {
        const QString company = SessionManager::getCompanyId().value_or(QString());
        const auto rows = getIt().get<AppDatabase>()->customSelect(
            QStringLiteral("SELECT id FROM parties WHERE company_id = ? AND name = ? AND deleted_at IS NULL ORDER BY created_at LIMIT 1"),
            {db::toSql(company), db::toSql(idOrName)});
        if (!rows.empty())
            party = parties->getById(rows.front().readText(QStringLiteral("id")));
    }
    if (!party || party->deletedAt)
        return std::nullopt;
    return party;
}

// {"ok": false, "error": error} with the exit code (1 refused or failed, 2 a wrong invocation).
Output failed(const std::string& error, int exitCode = 1)
{
    return Output{exitCode, Json{{"ok", false}, {"error", error}}};
}

// The answer for the party the first of `count` arguments names (by id or name): the usage when
// the arguments are not `count`, none of them blank; "no such party"; any failure as its message.
Output forParty(const QStringList& arguments, qsizetype count, const std::string& usage, const std::function<Output(const PartyModel&)>& answer)
{
    if (arguments.size() != count || std::any_of(arguments.begin(), arguments.end(), [](const QString& a) { return a.trimmed().isEmpty(); }))
        return failed(usage, 2);
    try {
        const auto party = findParty(arguments[0]);
        if (!party)
            return failed("no such party");
        return answer(*party);
    } catch (const std::exception& e) {
        return failed(e.what());
    }
}

// The phone page's layout width for the card: a 390-pixel window less its margins.
constexpr int kReminderWidth = 390 - 32;

Output reminder(const QStringList& arguments)
{
    return forParty(arguments, 2, "usage: party-reminder <party id or name> <out.png>", [&](const PartyModel& party) {
        // The balance the database holds now, as the page's live balance; a reminder only for
        // what a customer owes.
        const double balance = party.totalBalance.value_or(0.0);
        if (party.typeOfBalance != 1 || balance <= 0)
            return Output{1, Json{{"ok", false}, {"error", "the party owes nothing: no reminder"}, {"balance", balance}}};
        const auto content = party_reminder::contentFor(party, balance);
        const QImage image = party_reminder::draw(content, kReminderWidth);
        const QSize logical = party_reminder::logicalSize(content, kReminderWidth);
        if (image.isNull() || !image.save(arguments[1], "PNG"))
            return failed(("could not write " + arguments[1]).toStdString());
        return Output{0, Json{{"ok", true},
                              {"party", party.id.value_or(QString()).toStdString()},
                              {"path", arguments[1].toStdString()},
                              {"amount", content.amount.toStdString()},
                              {"logicalWidth", logical.width()},
                              {"logicalHeight", logical.height()},
                              {"width", image.width()},
                              {"height", image.height()}}};
    });
}

Output links(const QStringList& arguments)
{
    return forParty(arguments, 1, "usage: party-links <party id or name>", [](const PartyModel& party) {
        const double balance = party.totalBalance.value_or(0.0);
        const QString amount = Utils::formatAmount(balance);
        return Output{0, Json{{"ok", true},
                              {"party", party.id.value_or(QString()).toStdString()},
                              {"name", party.name.toStdString()},
                              {"mobileNo", party.mobileNo.value_or(QString()).toStdString()},
                              {"balance", balance},
                              {"reminder", party.typeOfBalance == 1 && balance > 0},
                              {"sms", party_links::smsAddress(party.mobileNo, amount).toString(QUrl::FullyEncoded).toStdString()},
                              {"whatsapp", party_links::whatsAppAddress(party.mobileNo).toString(QUrl::FullyEncoded).toStdString()}}};
    });
}

} // namespace

bool isCommand(const QString& name)
{
    return name == QLatin1String("party-links") || name == QLatin1String("party-reminder");
}

QString usage()
{
    return QStringLiteral("  party-links <party id or name>          the party's SMS reminder and chat addresses\n"
                          "  party-reminder <party> <out.png>        the party's payment reminder picture (twice its logical size)\n");
}

Output run(const QString& name, const QStringList& arguments)
{
    if (name == QLatin1String("party-reminder"))
        return reminder(arguments);
    return links(arguments);
}

} // namespace party_commands
