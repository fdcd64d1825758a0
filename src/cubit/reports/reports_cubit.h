#pragma once

#include "cubit/cubit.h"
#include "models/report_models/report_type.h"

#include <QString>

#include <memory>
#include <optional>
#include <variant>
#include <vector>

class StaffPermissionService;

// One report of the hub's menu.
struct ReportEntry {
    QString title;
    ReportType reportType = ReportType::salesReport;
    bool isSelected = false;
    bool operator==(const ReportEntry&) const = default;
};

// One section of the hub's menu: a title, the name of its icon in the toolkit's standard icon
// set ("auto_graph", ...) and its reports in menu order.
struct ReportSection {
    QString header;
    QString icon;
    std::vector<ReportEntry> subItems;
    bool operator==(const ReportSection&) const = default;
};

// Before the catalogue is built (only inside the constructor).
struct ReportsInitial {
    ReportType selectedReport = ReportType::salesReport;
    bool operator==(const ReportsInitial&) const = default;
};

// The catalogue the user may open and the report shown; no selected report when the catalogue is
// empty.
struct ReportsLoaded {
    std::optional<ReportType> selectedReport;
    std::vector<ReportSection> reports;
    bool operator==(const ReportsLoaded&) const = default;
};

using ReportsState = std::variant<ReportsInitial, ReportsLoaded>;

// The reports hub's menu: the sections the signed-in user may open (the key `reports` opens all
// seven, else each section by its own key), built once when the holder is made, with titles in the
// language in effect then; the first report of the first section is selected. The permission
// service must have loaded the user's rights (sign-in does); without a service (null: a headless
// tool) every section is listed.
class ReportsCubit : public Cubit<ReportsState> {
public:
    explicit ReportsCubit(std::shared_ptr<StaffPermissionService> permissions);

    // Shows `type`: marks its entry and unmarks every other. A type the catalogue does not list
    // is refused (logged, nothing published); choosing the shown report publishes nothing.
    void selectReport(ReportType type);

    const std::vector<ReportSection>& reportsList() const { return m_reportsList; }
    // Whether the catalogue lists `type`.
    bool offers(ReportType type) const;

private:
    void loadReports();
    bool hasPermission(ModuleKey key) const;

    const std::shared_ptr<StaffPermissionService> m_permissions;
    std::vector<ReportSection> m_reportsList;
};

namespace reports {

// The title of a report as the hub's menu lists it, in the language in effect.
QString reportCatalogTitle(ReportType type);

} // namespace reports
