#include "cubit/master_data_sync/pulled_record_rules.h"

#include "db/disk_full.h"
#include "generated/app_localizations.h"
#include "session/session_manager.h"

#include <QStringList>

#include <algorithm>

namespace pulled_records {

namespace {

// The pulls' lists and the text key of the name the user knows them by.
const struct {
    const char* key;
    const char* nameKey;
} kListNames[] = {
    {"unitUpdated", "pullListUnits"},
    {"categoryUpdated", "pullListCategories"},
    {"warehouseUpdated", "pullListWarehouses"},
    {"unitConversationUpdated", "pullListUnitConversions"},
    {"productUpdated", "pullListItems"},
    {"wholesaleUpdated", "pullListWholesalePrices"},
    {"warehouseItemUpdated", "pullListWarehouseStock"},
    {"stockUpdated", "pullListStockMovements"},
    {"batchesUpdated", "pullListBatches"},
    {"partyGroupUpdated", "pullListPartyGroups"},
    {"partyUpdated", "pullListParties"},
    {"transactionUpdated", "pullListTransactions"},
    {"transactionPaymentUpdated", "pullListPaymentLines"},
    {"accountUpdated", "pullListAccounts"},
    {"accountTransactionUpdated", "pullListAccountEntries"},
    {"chequeUpdated", "pullListCheques"},
    {"prefixUpdated", "pullListPrefixes"},
    {"purchaseUpdated", "pullListPurchases"},
    {"saleUpdated", "pullListSales"},
    {"stockInternalUpdated", "pullListStockTransfers"},
    {"settingsUpdated", "pullListTemplateSettings"},
    {"expenseCategoryUpdated", "pullListExpenseCategories"},
    {"expenseUpdated", "pullListExpenses"},
    {"recurringExpenseUpdated", "pullListRecurringExpenses"},
    {"rolesUpdated", "pullListRoles"},
    {"rolePermissionsUpdated", "pullListRolePermissions"},
    {"staffsUpdated", "pullListStaff"},
    {"staffCompaniesUpdated", "pullListStaffCompanies"},
    {"posTerminalUpdated", "pullListPosTerminals"},
    {"posTerminalSessionUpdate", "pullListPosSessions"},
    {"financialYears", "pullListFinancialYears"},
    {"taxRates", "pullListTaxRates"},
    {"taxGroups", "pullListTaxGroups"},
    {"transactionTypes", "pullListTransactionTypes"},
    {"states", "pullListStates"},
    {"moduleGroups", "pullListModuleGroups"},
    {"modules", "pullListModules"},
    {"businessCategories", "pullListBusinessCategories"},
    {"companies", "pullListCompanies"},
};

bool usableId(const SyncJson& id)
{
    if (!id.is_string())
        return false;
    const QString text = QString::fromStdString(id.get<std::string>());
    if (text.trimmed().isEmpty() || text.size() > kMaxIdLength)
        return false;
    for (const QChar c : text)
        if (c.category() == QChar::Other_Control)
            return false;
    return true;
}

bool holdsTooLargeText(const SyncJson& value)
{
    if (value.is_string())
        return value.get_ref<const std::string&>().size() > kMaxTextBytes;
    if (value.is_object() || value.is_array())
        for (const auto& element : value)
            if (holdsTooLargeText(element))
                return true;
    return false;
}

const char* reasonText(Refusal reason)
{
    return reason == Refusal::badId ? "a record without a valid id was refused" : "a record with a field larger than 1 MB was refused";
}

} // namespace

std::optional<Refusal> refusalOf(const SyncJson& record)
{
    const auto id = record.find("id");
    if (id == record.end() || !usableId(*id))
        return Refusal::badId;
    if (holdsTooLargeText(record))
        return Refusal::fieldTooLarge;
    return std::nullopt;
}

RefusedRecord::RefusedRecord(const QString& listKey, Refusal reason)
    : std::runtime_error(listKey.toStdString() + ": " + reasonText(reason))
    , m_listKey(listKey)
    , m_reason(reason)
{
}

void PullFailures::add(const QString& key, const std::exception& e)
{
    auto it = std::find_if(lists.begin(), lists.end(), [&](const ListFailures& l) { return l.key == key; });
    if (it == lists.end()) {
        lists.push_back(ListFailures{key});
        it = lists.end() - 1;
    }
    if (const auto* refused = dynamic_cast<const RefusedRecord*>(&e))
        ++(refused->reason() == Refusal::badId ? it->badIds : it->tooLarge);
    else if (db::isDiskFull(e))
        ++it->diskFull;
    else
        ++it->unreadable;
}

int PullFailures::count() const
{
    int n = 0;
    for (const auto& l : lists)
        n += l.count();
    return n;
}

bool PullFailures::diskFull() const
{
    return std::any_of(lists.begin(), lists.end(), [](const ListFailures& l) { return l.diskFull > 0; });
}

QString listName(const QString& key, const QString& language)
{
    for (const auto& l : kListNames)
        if (key == QLatin1String(l.key))
            return lookupAppLocalizations(language)->text(l.nameKey);
    return key;
}

QString failureText(const PullFailures& failures, const QString& language)
{
    const auto texts = lookupAppLocalizations(language);
    const QString counted = texts->format(failures.diskFull() ? "pullRecordsNotStoredDiskFull" : "pullRecordsNotStored", {QString::number(failures.count())});
    // A full disk is the whole story when it is the only cause; any other cause is told by list,
    // first (a toast shows the start of a long text), then the count and what happens next.
    const bool onlyDisk = std::all_of(failures.lists.begin(), failures.lists.end(), [](const ListFailures& l) { return l.count() == l.diskFull; });
    if (onlyDisk)
        return counted;
    QStringList told;
    for (const auto& l : failures.lists) {
        const QString name = listName(l.key, language);
        const struct {
            int count;
            const char* key;
        } causes[] = {{l.badIds, "pullListBadIds"}, {l.tooLarge, "pullListFieldTooLarge"}, {l.diskFull, "pullListDiskFull"},
                      {l.unreadable, "pullListUnreadable"}};
        for (const auto& cause : causes)
            if (cause.count > 0)
                told << texts->format(cause.key, {name, QString::number(cause.count)});
    }
    told << counted;
    return told.join(QLatin1Char(' '));
}

QString userText(const std::exception& e)
{
    const auto* refused = dynamic_cast<const RefusedRecord*>(&e);
    if (!refused)
        return db::isDiskFull(e) ? lookupAppLocalizations(SessionManager::shownLanguage())->text("dbDiskFull") : QString::fromUtf8(e.what());
    PullFailures one;
    one.add(refused->listKey(), e);
    return failureText(one, SessionManager::shownLanguage());
}

QString connectionLostText(const QString& language)
{
    return lookupAppLocalizations(language)->text("pullConnectionLost");
}

QString answerTooLargeText(const QString& language, qint64 limitBytes)
{
    return lookupAppLocalizations(language)->format("pullAnswerTooLarge", {QString::number(limitBytes / (1024 * 1024))});
}

} // namespace pulled_records
