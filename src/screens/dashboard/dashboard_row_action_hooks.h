#pragma once

#include <QCoro/QCoroTask>
#include <QString>

#include <functional>
#include <optional>

class QWidget;
struct ItemWithAvailableQuantity;

// What a bill's PDF action ended with.
struct BillOutputResult {
    enum class Kind { done, cancelled, failed };
    Kind kind = Kind::failed;
    QString path;  // the saved or printed file
    QString error; // why it failed
};

// The screens the dashboard's row actions open that belong to other features (the bill preview
// and PDFs, the item panels). Each feature installs its opener at start-up; an action whose
// opener is not installed fails with a clear message and changes nothing.
class DashboardRowActionHooks {
public:
    // `sale` true for a sale bill id, false for a purchase bill id.
    using BillOutput = std::function<QCoro::Task<BillOutputResult>(QWidget* context, bool sale, QString id)>;
    // Shows the bill's preview; `canEdit` offers its "Edit" button. Completes with true when the
    // user chose "Edit" (the dialog is closed by then).
    using BillPreview = std::function<QCoro::Task<bool>(QWidget* context, bool sale, QString id, bool canEdit)>;
    // Completes with true when the panel changed data (the dashboard then reloads).
    using ItemPanel = std::function<QCoro::Task<bool>(QWidget* context, ItemWithAvailableQuantity item)>;

    struct Openers {
        BillPreview preview;
        BillOutput print;
        BillOutput download;
        ItemPanel itemDetail;
        ItemPanel editItem;
        ItemPanel adjustStock;
    };
    static Openers& openers();

    // The item rows' actions, each opening its panel.
    enum class ItemAction { detail, edit, adjustStock };
    // Finds the item and opens the panel of `action` on it over `context`. Completes with nothing
    // when that panel is not installed, else with whether the panel changed data. Throws what
    // finding the item or the panel throws.
    static QCoro::Task<std::optional<bool>> openItemPanel(QWidget* context, ItemAction action, QString itemId);
};
