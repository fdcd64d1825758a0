#pragma once

#include "cubit/cubit.h"
#include "models/prefix_settings_model.h"

#include <QCoro/QCoroTask>

#include <memory>
#include <optional>
#include <variant>
#include <vector>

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
    explicit PrefixSettingsCubit(std::shared_ptr<PrefixSettingsRepository> repository);

    QCoro::Task<void> getPrefixSettings();
    // The new prefix's id, or none when it was not added.
    QCoro::Task<std::optional<QString>> addPrefixSettings(QString prefix, ModuleType type);

private:
    std::shared_ptr<PrefixSettingsRepository> m_repository;
    bool m_busy = false;
};
