#include "cubit/pdf_template/pdf_template_cubit.h"

#include "cubit/holder_support.h"
#include "db/app_database.h"
#include "repositories/template_settings_repository.h"
#include "db/tables/template_settings_table.h"
#include "session/session_manager.h"
#include "sync/sync_outbox.h"
#include "platform/logger/logger.h"

#include <stdexcept>

namespace {

QString err(const std::exception& e) { return QString::fromUtf8(e.what()); }

std::optional<QString> companyId()
{
    const auto id = SessionManager::getCompanyId();
    if (!id || id->isEmpty())
        return std::nullopt;
    return id;
}

void mirrorSizes(const QString& invoiceTextSize, const QString& companyNameSize)
{
    try {
        SessionManager::setInvoiceTextSize(invoiceTextSize);
        SessionManager::setCompanyNameTextSize(companyNameSize);
    } catch (const std::exception& e) {
        loggerDavuveZaz().error(QStringLiteral("Error mirroring font sizes to session: ") + err(e));
    }
}

// Times go to the server as UTC ISO-8601 with "Z".
OrderedJson utcText(const std::optional<QDateTime>& t)
{
    if (!t || !t->isValid())
        return nullptr;
    return t->toUTC().toString(QStringLiteral("yyyy-MM-dd'T'HH:mm:ss.zzz'Z'")).toStdString();
}

OrderedJson syncPayload(const PdfTemplateSettingsData& record, TemplateType type, const QString& company, const TemplateSetting& row)
{
    OrderedJson settings = OrderedJson::array();
    const OrderedJson fields = record.toJson();
    for (const auto& [key, value] : fields.items()) {
        OrderedJson entry = OrderedJson::object();
        entry["key"] = key;
        entry["value"] = value.is_string() ? value : OrderedJson(value.dump());
        settings.push_back(entry);
    }
    OrderedJson body = OrderedJson::object();
    body["settings"] = settings;
    if (record.itemTableConfig)
        body["item_table_config"] = record.itemTableConfig->toJson().dump();
    body["type"] = code(type);
    body["company_id"] = company.toStdString();
    body["id"] = row.id.toStdString();
    body["created_at"] = utcText(row.createdAt);
    body["updated_at"] = utcText(row.updatedAt);
    body["deleted_at"] = utcText(row.deletedAt);
    return body;
}

// The stored record with the invoice fields of `edited` written over it; the receipt ("th_")
// fields and any key this program does not know stay as stored.
OrderedJson mergeInvoiceFields(const std::optional<OrderedJson>& stored, const PdfTemplateSettingsData& edited)
{
    const OrderedJson mine = edited.toJson();
    if (!stored || !stored->is_object())
        return mine;
    OrderedJson merged = *stored;
    for (const auto& [key, value] : mine.items())
        if (key.rfind("th_", 0) != 0)
            merged[key] = value;
    return merged;
}

} // namespace

PdfTemplateCubit::PdfTemplateCubit(std::shared_ptr<TemplateSettingsRepository> repository, std::shared_ptr<AppDatabase> database)
    : Cubit<PdfTemplateState>(PdfTemplateInitial{})
    , m_repository(std::move(repository))
    , m_database(std::move(database))
{
    // The start-up read: text sizes and item-table configuration of the stored records.
    try {
        if (const auto company = companyId()) {
            const auto stored = readStored(*company);
            cacheSizesFrom(stored);
            cacheConfigFrom(stored);
        }
    } catch (const std::exception& e) {
        loggerDavuveZaz().error(QStringLiteral("Error loading item table config from DB: ") + err(e));
    }
}

TemplateSettingsMap PdfTemplateCubit::readStored(const QString& company)
{
    TemplateSettingsMap map;
    for (const auto& [id, json] : m_repository->getAllTemplateSettings(company)) {
        try {
            map.set(id, PdfTemplateSettingsData::fromJson(json));
        } catch (const std::exception& e) {
            loggerDavuveZaz().error(QStringLiteral("Error reading template settings of ") + id + QStringLiteral(": ") + err(e));
        }
    }
    return map;
}

void PdfTemplateCubit::cacheSizesFrom(const TemplateSettingsMap& map)
{
    if (const auto* first = map.first()) {
        m_cachedInvoiceTextSize = first->invoiceTextSize;
        m_cachedCompanyNameSize = first->companyNameSize;
        mirrorSizes(first->invoiceTextSize, first->companyNameSize);
    }
}

void PdfTemplateCubit::cacheConfigFrom(const TemplateSettingsMap& map)
{
    for (const auto& [id, record] : map)
        if (record.itemTableConfig && !record.itemTableConfig->columns.empty()) {
            m_cachedConfig = record.itemTableConfig;
            return;
        }
}

const PdfTemplateSettingsLoaded* PdfTemplateCubit::loaded() const
{
    return std::get_if<PdfTemplateSettingsLoaded>(&state());
}

void PdfTemplateCubit::publishLoaded(PdfTemplateSettingsLoaded next)
{
    emitState(std::move(next), true);
}

QCoro::Task<void> PdfTemplateCubit::loadTemplateSettings(bool forceReload)
{
    loadTemplateSettingsNow(forceReload);
    co_return;
}

void PdfTemplateCubit::loadTemplateSettingsNow(bool forceReload)
{
    if (!forceReload && loaded())
        return;
    emitState(PdfTemplateLoading{}, true);
    const auto company = companyId();
    if (!company) {
        emitState(PdfTemplateError{QStringLiteral("Company ID not found"), std::nullopt});
        return;
    }
    try {
        TemplateSettingsMap map = readStored(*company);
        cacheSizesFrom(map);
        for (const DocumentKind kind : DocumentKind::all())
            if (!map.contains(kind.textId()))
                map.set(kind.textId(), PdfTemplateSettingsData::fromJson(TemplateSettingsRepository::createDefaultTemplateSettings(kind.templateType())));
        bool anyConfig = false;
        for (const auto& [id, record] : map)
            anyConfig = anyConfig || record.itemTableConfig.has_value();
        if (!anyConfig && m_cachedConfig) {
            for (auto& [id, record] : map)
                record.itemTableConfig = m_cachedConfig;
        } else if (anyConfig) {
            for (const auto& [id, record] : map)
                if (record.itemTableConfig) {
                    m_cachedConfig = record.itemTableConfig;
                    break;
                }
        }
        if (m_cachedInvoiceTextSize && m_cachedCompanyNameSize)
            for (auto& [id, record] : map) {
                record.invoiceTextSize = *m_cachedInvoiceTextSize;
                record.companyNameSize = *m_cachedCompanyNameSize;
            }
        m_baseline = map;
        TemplateChangeMap changes;
        for (const auto& [id, record] : map)
            changes.set(id, false);
        emitState(PdfTemplateSettingsLoaded{map, std::nullopt, changes});
    } catch (const std::exception& e) {
        loggerDavuveZaz().error(QStringLiteral("Error loading template settings: ") + err(e));
        emitState(PdfTemplateError{QStringLiteral("Failed to load template settings: ") + err(e), std::nullopt});
    }
}

QCoro::Task<void> PdfTemplateCubit::refreshFromSync()
{
    if (isClosed())
        co_return;
    try {
        const auto company = companyId();
        if (!company)
            co_return;
        const TemplateSettingsMap fetched = readStored(*company);
        cacheConfigFrom(fetched);
        cacheSizesFrom(fetched);
        if (const auto* current = loaded()) {
            TemplateSettingsMap copy = current->templateSettings;
            for (const auto& [id, record] : fetched)
                copy.set(id, record);
            bool anyConfig = false;
            for (const auto& [id, record] : copy)
                anyConfig = anyConfig || record.itemTableConfig.has_value();
            if (m_cachedConfig && !anyConfig)
                for (auto& [id, record] : copy)
                    record.itemTableConfig = m_cachedConfig;
            publishLoaded(current->copyWith(copy));
        }
    } catch (const std::exception& e) {
        loggerDavuveZaz().error(QStringLiteral("Error refreshing template settings from sync: ") + err(e));
    }
}

void PdfTemplateCubit::reset()
{
    m_baseline = {};
    m_cachedConfig.reset();
    m_cachedInvoiceTextSize.reset();
    m_cachedCompanyNameSize.reset();
    emitState(PdfTemplateInitial{}, true);
}

ItemTableConfig PdfTemplateCubit::getItemTableConfig() const
{
    if (const auto* s = loaded())
        for (const auto& [id, record] : s->templateSettings)
            if (record.itemTableConfig)
                return *record.itemTableConfig;
    if (m_cachedConfig)
        return *m_cachedConfig;
    return ItemTableConfig::defaultConfig();
}

QString PdfTemplateCubit::getInvoiceTextSize() const
{
    if (const auto* s = loaded(); s && s->templateSettings.first())
        return s->templateSettings.first()->invoiceTextSize;
    return m_cachedInvoiceTextSize.value_or(QStringLiteral("8"));
}

QString PdfTemplateCubit::getCompanyNameSize() const
{
    if (const auto* s = loaded(); s && s->templateSettings.first())
        return s->templateSettings.first()->companyNameSize;
    return m_cachedCompanyNameSize.value_or(QStringLiteral("14"));
}

std::optional<PdfTemplateSettingsData> PdfTemplateCubit::settingsFor(const QString& kindId) const
{
    if (const auto* s = loaded())
        if (const auto* r = s->templateSettings.find(kindId))
            return *r;
    return std::nullopt;
}

bool PdfTemplateCubit::differs(const PdfTemplateSettingsData& a, const PdfTemplateSettingsData& b)
{
    return a.showCompanyLogo != b.showCompanyLogo || a.showCompanyAddress != b.showCompanyAddress
           || a.showContactInfo != b.showContactInfo || a.showTermsConditions != b.showTermsConditions
           || a.showSignatureSection != b.showSignatureSection || a.showBankQRCode != b.showBankQRCode
           || a.termsAndConditions != b.termsAndConditions || a.showBusinessName != b.showBusinessName
           || a.showEmailAddress != b.showEmailAddress || a.showPreviousBalance != b.showPreviousBalance
           || a.showSpecialCashDiscount != b.showSpecialCashDiscount || a.specialCashDiscountType != b.specialCashDiscountType
           || a.specialCashDiscountValue != b.specialCashDiscountValue || a.showReferenceNotes != b.showReferenceNotes
           || a.referenceNotes != b.referenceNotes || a.showAdvancePaymentNote != b.showAdvancePaymentNote
           || a.advancePaymentNote != b.advancePaymentNote || a.itemTableConfig != b.itemTableConfig
           || a.invoiceTextSize != b.invoiceTextSize || a.companyNameSize != b.companyNameSize
           || a.milkCollectionItems != b.milkCollectionItems;
}

bool PdfTemplateCubit::changedAgainstBaseline(const QString& kindId, const PdfTemplateSettingsData& record) const
{
    const auto* base = m_baseline.find(kindId);
    return base && differs(record, *base);
}

void PdfTemplateCubit::updateTemplateSettingValue(const QString& kindId, const QString& field, bool value)
{
    static const QStringList accepted = {
        QStringLiteral("showCompanyLogo"),      QStringLiteral("showCompanyAddress"),     QStringLiteral("showContactInfo"),
        QStringLiteral("showTermsConditions"),  QStringLiteral("showSignatureSection"),   QStringLiteral("showBankQRCode"),
        QStringLiteral("showBusinessName"),     QStringLiteral("showEmailAddress"),       QStringLiteral("showPreviousBalance"),
        QStringLiteral("showReferenceNotes"),   QStringLiteral("showAdvancePaymentNote"), QStringLiteral("showSpecialCashDiscount")};
    editRecords(kindId, [&](PdfTemplateSettingsData& next) {
        loggerDavuveZaz().debug(QStringLiteral("Updated template settings: ") + QString::fromStdString(next.toJson().dump()));
        bool* fields[] = {&next.showCompanyLogo,     &next.showCompanyAddress,     &next.showContactInfo,
                          &next.showTermsConditions, &next.showSignatureSection,   &next.showBankQRCode,
                          &next.showBusinessName,    &next.showEmailAddress,       &next.showPreviousBalance,
                          &next.showReferenceNotes,  &next.showAdvancePaymentNote, &next.showSpecialCashDiscount};
        if (const int i = int(accepted.indexOf(field)); i >= 0)
            *fields[i] = value;
    });
}

void PdfTemplateCubit::editRecords(const std::optional<QString>& kindId, const std::function<void(PdfTemplateSettingsData&)>& edit)
{
    if (isClosed())
        return;
    const auto* s = loaded();
    if (!s || (kindId && !s->templateSettings.contains(*kindId)))
        return;
    TemplateSettingsMap settings = s->templateSettings;
    TemplateChangeMap changes = s->hasChanges;
    for (auto& [id, record] : settings) {
        if (kindId && id != *kindId)
            continue;
        edit(record);
        changes.set(id, changedAgainstBaseline(id, record));
    }
    publishLoaded(s->copyWith(settings, std::nullopt, changes));
}

void PdfTemplateCubit::updateSpecialCashDiscountType(const QString& kindId, const QString& type)
{
    editRecords(kindId, [&type](PdfTemplateSettingsData& r) { r.specialCashDiscountType = type; });
}

void PdfTemplateCubit::updateSpecialCashDiscountValue(const QString& kindId, const QString& value)
{
    editRecords(kindId, [&value](PdfTemplateSettingsData& r) { r.specialCashDiscountValue = value; });
}

void PdfTemplateCubit::updateTextSizes(std::optional<QString> companyNameSize, std::optional<QString> invoiceTextSize)
{
    if (isClosed())
        return;
    if (companyNameSize)
        m_cachedCompanyNameSize = companyNameSize;
    if (invoiceTextSize)
        m_cachedInvoiceTextSize = invoiceTextSize;
    mirrorSizes(m_cachedInvoiceTextSize.value_or(QStringLiteral("8")), m_cachedCompanyNameSize.value_or(QStringLiteral("14")));
    editRecords(std::nullopt, [&](PdfTemplateSettingsData& r) {
        if (invoiceTextSize)
            r.invoiceTextSize = *invoiceTextSize;
        if (companyNameSize)
            r.companyNameSize = *companyNameSize;
    });
}

void PdfTemplateCubit::updateItemTableConfig(const ItemTableConfig& config)
{
    if (isClosed())
        return;
    m_cachedConfig = config;
    editRecords(std::nullopt, [&config](PdfTemplateSettingsData& r) { r.itemTableConfig = config; });
}

void PdfTemplateCubit::updateMilkCollectionItems(const QStringList& itemIds)
{
    editRecords(std::nullopt, [&itemIds](PdfTemplateSettingsData& r) { r.milkCollectionItems = itemIds; });
}

void PdfTemplateCubit::checkForChanges(const QString& kindId, const QString& terms, std::optional<QString> advancePaymentNote,
                                       std::optional<QString> referenceNotes)
{
    if (isClosed())
        return;
    const auto* s = loaded();
    if (!s)
        return;
    const auto* record = s->templateSettings.find(kindId);
    if (!record)
        return;
    PdfTemplateSettingsData probe = *record;
    probe.termsAndConditions = terms;
    if (advancePaymentNote)
        probe.advancePaymentNote = *advancePaymentNote;
    if (referenceNotes)
        probe.referenceNotes = *referenceNotes;
    const bool changed = changedAgainstBaseline(kindId, probe);
    if (changed == s->hasChanges.value(kindId))
        return;
    loggerDavuveZaz().debug(QStringLiteral("Template ") + kindId + QStringLiteral(" change state updated: ")
                            + (changed ? QStringLiteral("true") : QStringLiteral("false")));
    TemplateChangeMap changes = s->hasChanges;
    changes.set(kindId, changed);
    publishLoaded(s->copyWith(std::nullopt, std::nullopt, changes));
}

void PdfTemplateCubit::selectRegularTemplate(const QString& kindId)
{
    if (isClosed())
        return;
    if (const auto* s = loaded())
        publishLoaded(s->copyWith(std::nullopt, kindId));
}

QCoro::Task<void> PdfTemplateCubit::saveTemplateSettingsToStorage(QString kindId, std::optional<QString> termsText,
                                                                  std::optional<QString> referenceNotesText,
                                                                  std::optional<QString> advancePaymentNoteText)
{
    auto keep = weak_from_this().lock();
    const auto* s = loaded();
    if (!s || isClosed())
        co_return;
    const auto* found = s->templateSettings.find(kindId);
    if (!found)
        co_return;
    PdfTemplateSettingsData record = *found;
    if (termsText)
        record.termsAndConditions = *termsText;
    if (referenceNotesText)
        record.referenceNotes = *referenceNotesText;
    if (advancePaymentNoteText)
        record.advancePaymentNote = *advancePaymentNoteText;
    const auto company = companyId();
    if (!company) {
        emitState(PdfTemplateError{QStringLiteral("Company ID not found"), kindId});
        co_return;
    }
    const PdfTemplateSettingsLoaded before = *s;
    std::vector<StagedRecord> staged;
    try {
        const auto kind = DocumentKind::fromTextId(kindId);
        if (!kind)
            throw std::invalid_argument("Unknown template type: " + kindId.toStdString());
        emitState(PdfTemplateSettingsUpdating{before.templateSettings, before.selectedTemplateId, before.hasChanges});
        m_database->transaction([&] {
            // The receipt settings of this row belong to the thermal holder, which may have stored
            // them since this holder loaded: take them (and anything else not ours) from the row
            // as stored now and write only the invoice fields over it.
            const OrderedJson stored = mergeInvoiceFields(m_repository->getTemplateSettings(*company, kind->templateType()), record);
            record = PdfTemplateSettingsData::fromJson(stored);
            const TemplateSetting row = m_repository->saveTemplateSettings(*company, kindId, stored);
            const TemplateType type = kind->templateType();
            const auto synced = [repository = m_repository, type](std::optional<qint64>) {
                loggerDavuveZaz().info(QStringLiteral("[Settings] PdfTemplateCubit _syncSettings markSynced"));
                repository->markSettingsSynced(type);
            };
            const OrderedJson body = syncPayload(record, type, *company, row);
            loggerDavuveZaz().info(QStringLiteral("[Settings] PdfTemplateCubit _syncSettings syncOrQueue"));
            loggerDavuveZaz().debug(QStringLiteral("[Settings] Payload: ") + QString::fromStdString(body.dump()));
            staged.push_back(holder_support::stageRecord(body, QStringLiteral("/settings/sync"), QStringLiteral("settings"), row.id, synced));
        });
        TemplateSettingsMap settings = before.templateSettings;
        settings.set(kindId, record);
        m_baseline.set(kindId, record);
        TemplateChangeMap changes = before.hasChanges;
        changes.set(kindId, false);
        emitState(PdfTemplateSettingsLoaded{settings, before.selectedTemplateId, changes});
    } catch (const std::exception& e) {
        loggerDavuveZaz().error(QStringLiteral("Error saving template settings for ") + kindId + QStringLiteral(": ") + err(e));
        if (std::holds_alternative<PdfTemplateSettingsLoaded>(state()) || std::holds_alternative<PdfTemplateSettingsUpdating>(state()))
            emitState(PdfTemplateError{QStringLiteral("Failed to save template settings: ") + err(e), kindId});
        co_return;
    }
    try {
        co_await SyncOutbox::sendAll(std::move(staged));
    } catch (const std::exception& e) {
        loggerDavuveZaz().error(QStringLiteral("[Settings] PdfTemplateCubit _syncSettings e:") + err(e));
    }
}
