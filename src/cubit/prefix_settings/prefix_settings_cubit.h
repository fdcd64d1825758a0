#pragma once

#include "cubit/cubit.h"
#include "models/prefix_settings_model.h"

#include <QCoro/QCoroTask>

#include <memory>
#include <optional>
#include <utility>
#include <variant>
#include <vector>

class AppDatabase;
class FinancialYearRepository;
class PrefixSettingsRepository;

struct PrefixSettingsInitial {
    bool operator==(const PrefixSettingsInitial&) const = default;
};
struct PrefixSettingsLoading {
    bool operator==(const PrefixSettingsLoading&) const = default;
};
struct PrefixSettingsLoaded {
    std::vector<PrefixSettingsModel> prefixList;
    bool operator==(const PrefixSettingsLoaded&) const = default;
};
struct PrefixSettingsFailure {
    QString errorMessage;
    bool operator==(const PrefixSettingsFailure&) const = default;
};
using PrefixSettingsState = std::variant<PrefixSettingsInitial, PrefixSettingsLoading, PrefixSettingsLoaded, PrefixSettingsFailure>;

// The document-number prefixes of the current company in the current financial year. A new prefix
// and its sync-queue row are written in one transaction and sent after the commit; one text is
// used once per document type and year. Never throws.
class PrefixSettingsCubit : public Cubit<PrefixSettingsState>, public std::enable_shared_from_this<PrefixSettingsCubit> {
public:
    // `years` may be null (no financial years are kept): every read and write then fails with
    // the missing year's text.
    PrefixSettingsCubit(std::shared_ptr<PrefixSettingsRepository> repository, std::shared_ptr<FinancialYearRepository> years,
                        std::shared_ptr<AppDatabase> database);

    QCoro::Task<void> getPrefixSettings();
    // The new prefix's id, or none when it was not added.
    QCoro::Task<std::optional<QString>> addPrefixSettings(QString prefix, ModuleType type);

private:
    // The session's company and the current financial year; throws with the user's text when
    // either is missing.
    std::pair<QString, QString> companyAndYear() const;

    const std::shared_ptr<PrefixSettingsRepository> m_repository;
    const std::shared_ptr<FinancialYearRepository> m_years;
    const std::shared_ptr<AppDatabase> m_database;
    bool m_busy = false;
};
