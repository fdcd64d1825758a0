#pragma once

#include "widgets/common/frame_icons.h"

#include <QString>
#include <QVariant>

#include <optional>
#include <vector>

class StaffPermissionService;

// One destination of the desktop menu. `moduleKey` holds one permission key or several joined by
// "|" (any one suffices); empty means no permission is needed.
struct DesktopMenuEntry {
    FrameIcons::Icon icon;
    const char* labelKey; // localisation key; "" for the fixed "POS"
    QString route;
    int index;
    QString moduleKey;
    QString newFeatureKey;
    bool isNextNavigate = false;
    bool selectable = true;

    QString label() const;
};

struct DesktopMenuSection {
    const char* headerKey; // "" for a section without a header row
    std::vector<DesktopMenuEntry> items;
    QString header() const;
};

// The fixed table of desktop destinations, in display order.
const std::vector<DesktopMenuSection>& desktopMenuTable();

// Whether the signed-in user may open an entry with this key text (none or "" always).
bool desktopMenuPermits(const StaffPermissionService& permissions, const QString& moduleKey);

// The permission key text that guards opening `route` with the menu index in `arguments`: the
// key of the entry with that route and index, or of every entry of the route joined with "|"
// when the index names none. Nothing for routes that are not menu destinations.
std::optional<QString> desktopRouteModuleKey(const QString& route, const QVariant& arguments);

// The menu index a menu route highlights when it is opened without one.
int desktopDefaultMenuIndex(const QString& route);
