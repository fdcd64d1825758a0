#include "party_commands.h"

#include "db/app_database.h"
#include "db/repositories/party_repository.h"
#include "service_locator.h"
#include "services/session_manager.h"
#include "utils/party_links.h"
#include "utils/utills.h"

namespace party_commands {

bool isCommand(const QString& name)
{
    return name == QLatin1String("party-links");
}

QString usage()
{
    return QStringLiteral("  party-links <party id or name>          the party's SMS reminder and chat addresses\n");
}

Output run(const QString&, const QStringList& arguments)
{
    Output out;
    if (arguments.size() != 1 || arguments[0].trimmed().isEmpty()) {
        out.json = {{"ok", false}, {"error", "usage: party-links <party id or name>"}};
        return out;
    }
    try {
        auto parties = getIt().get<PartyRepository>();
        std::optional<PartyModel> party = parties->getById(arguments[0]);
        if (!party) {
            const QString company = SessionManager::getCompanyId().value_or(QString());
            const auto rows = getIt().get<AppDatabase>()->customSelect(
                QStringLiteral("SELECT id FROM parties WHERE company_id = ? AND name = ? AND deleted_at IS NULL ORDER BY created_at LIMIT 1"),
                {db::toSql(company), db::toSql(arguments[0])});
            if (!rows.empty())
                party = parties->getById(rows.front().readText(QStringLiteral("id")));
        }
        if (!party || party->deletedAt) {
            out.json = {{"ok", false}, {"error", "no such party"}};
            out.exitCode = 1;
            return out;
        }
        const double balance = party->totalBalance.value_or(0.0);
        const QString amount = Utils::formatAmount(balance);
        out.json = {{"ok", true},
                    {"party", party->id.value_or(QString()).toStdString()},
                    {"name", party->name.toStdString()},
                    {"mobileNo", party->mobileNo.value_or(QString()).toStdString()},
                    {"balance", balance},
                    {"reminder", party->typeOfBalance == 1 && balance > 0},
                    {"sms", party_links::smsAddress(party->mobileNo, amount).toString(QUrl::FullyEncoded).toStdString()},
                    {"whatsapp", party_links::whatsAppAddress(party->mobileNo).toString(QUrl::FullyEncoded).toStdString()}};
        out.exitCode = 0;
    } catch (const std::exception& e) {
        out.json = {{"ok", false}, {"error", e.what()}};
        out.exitCode = 1;
    }
    return out;
}

} // namespace party_commands
