#pragma once

#include "cubit/cubit.h"
#include "cubit/pdf_template/pdf_template_state.h"

#include <QCoro/QCoroTask>

#include <functional>
#include <memory>
#include <optional>

class AppDatabase;
class TemplateSettingsRepository;

// The invoice template settings of the seven document kinds of the signed-in company: loads
// them, takes the edits of the printer settings screen, tells which kinds differ from what is
// stored, stores one kind (row and sync-queue row in one transaction, sent after the commit) and
// answers the item-table configuration and text sizes. One process-wide instance; it is reset
// on a company switch and on logout. No operation throws: failures become PdfTemplateError
// states or log lines.
class PdfTemplateCubit : public Cubit<PdfTemplateState>, public std::enable_shared_from_this<PdfTemplateCubit> {
public:
    // Reads the cached configuration and sizes of the session's company right away. A save writes
    // its row and sync-queue row in one transaction of `database`.
    PdfTemplateCubit(std::shared_ptr<TemplateSettingsRepository> repository, std::shared_ptr<AppDatabase> database);

    // Loads all seven kinds (missing ones get their defaults); does nothing when already loaded
    // unless forced.
    QCoro::Task<void> loadTemplateSettings(bool forceReload = false);
    // The same without a task: the database reads are synchronous.
    void loadTemplateSettingsNow(bool forceReload = false);
    // Re-reads the stored settings after a company-data pull and merges them into the loaded state.
    QCoro::Task<void> refreshFromSync();
    // Drops states, baseline and caches and returns to the initial state (company switch, logout).
    void reset();

    ItemTableConfig getItemTableConfig() const;
    QString getInvoiceTextSize() const;
    QString getCompanyNameSize() const;
    // The loaded record of a kind, or none.
    std::optional<PdfTemplateSettingsData> settingsFor(const QString& kindId) const;

    void updateTextSizes(std::optional<QString> companyNameSize, std::optional<QString> invoiceTextSize);
    void updateTemplateSettingValue(const QString& kindId, const QString& field, bool value);
    void updateSpecialCashDiscountType(const QString& kindId, const QString& type);
    void updateSpecialCashDiscountValue(const QString& kindId, const QString& value);
    void checkForChanges(const QString& kindId, const QString& terms, std::optional<QString> advancePaymentNote,
                         std::optional<QString> referenceNotes);
    void updateItemTableConfig(const ItemTableConfig& config);
    void updateMilkCollectionItems(const QStringList& itemIds);
    void selectRegularTemplate(const QString& kindId);
    // Stores one kind and hands it to synchronisation ("/settings/sync", queue type "settings").
    QCoro::Task<void> saveTemplateSettingsToStorage(QString kindId, std::optional<QString> termsText = std::nullopt,
                                                    std::optional<QString> referenceNotesText = std::nullopt,
                                                    std::optional<QString> advancePaymentNoteText = std::nullopt);

    // True when `record` differs from `baseline` in any invoice field (the thermal ones never count).
    static bool differs(const PdfTemplateSettingsData& record, const PdfTemplateSettingsData& baseline);

private:
    TemplateSettingsMap readStored(const QString& companyId);
    void cacheSizesFrom(const TemplateSettingsMap& map);
    void cacheConfigFrom(const TemplateSettingsMap& map);
    bool changedAgainstBaseline(const QString& kindId, const PdfTemplateSettingsData& record) const;
    const PdfTemplateSettingsLoaded* loaded() const;
    void publishLoaded(PdfTemplateSettingsLoaded next);
    // Applies `edit` to the loaded record of `kindId` (every record when none) and publishes the
    // new records with their change flags; nothing happens before the load or once closed.
    void editRecords(const std::optional<QString>& kindId, const std::function<void(PdfTemplateSettingsData&)>& edit);

    std::shared_ptr<TemplateSettingsRepository> m_repository;
    const std::shared_ptr<AppDatabase> m_database;
    TemplateSettingsMap m_baseline;
    std::optional<ItemTableConfig> m_cachedConfig;
    std::optional<QString> m_cachedInvoiceTextSize;
    std::optional<QString> m_cachedCompanyNameSize;
};
