#pragma once

#include "cubit/item/item_holders.h"
#include "composition/service_locator.h"
#include "utils/decimal_text.h"
#include "widgets/common/common_text_field.h"

#include <QCoro/QCoroTask>
#include <QColor>
#include <QIcon>
#include <QString>
#include <QVariant>

#include <functional>
#include <memory>
#include <optional>

class QLabel;
class QToolButton;
class QWidget;
class WarehouseCubit;
struct WarehouseLoaded;

// Small drawn icons of the inventory screens.
enum class InvIcon { bin, pencil, info, sliders, print, filter, swap, ruler, dots, download, plus, store, calendar, layers, arrowRight, code };
QIcon invIcon(InvIcon icon, const QColor& color, int size = 20);
QToolButton* invIconButton(InvIcon icon, const QColor& color, const QString& tooltip, QWidget* parent = nullptr, int size = 20);

// Whether the signed-in user holds the module right; the right is checked again when an action
// runs, and a refusal is told in an error toast.
bool itemsHasRight(const QString& key);
bool itemsEnsureRight(const QString& key);


// A bold label in the given point size and colour.
QLabel* invTitle(const QString& text, int pointSize, const QColor& color, QWidget* parent = nullptr);

// Shows `content` in a white rounded card over the window of `context`; completes with the value
// the card is closed with (closeInvDialog), or an invalid value when dismissed. The card keeps
// `insetFromEdges` pixels from the window's edges.
QCoro::Task<QVariant> showInvDialog(QWidget* context, QWidget* content, int maxWidth, bool barrierDismissible = true, int insetFromEdges = 24);
bool closeInvDialog(QWidget* inside, const QVariant& result = {});

// The building blocks the inventory screens and dialogs share.
class QHBoxLayout;
class QListWidget;
class QPushButton;
class QTableWidget;
class QVBoxLayout;
// A button filled in `color` (the theme's primary colour when none) with white bold text; `icon` before the text when given.
QPushButton* invFilledButton(const QString& text, QWidget* parent, const QString& color = QString(), int minHeight = 46,
                             const QIcon& icon = {});
// The light button beside it ("Cancel").
QPushButton* invSecondaryButton(const QString& text, QWidget* parent);
// "Cancel" (closing the dialog that holds `dialog`) and `action` side by side, half the width each.
QHBoxLayout* invDialogButtons(QWidget* dialog, QPushButton* action);
// A one-line text field with its check.
CommonTextField* invTextField(const QString& label, const QString& value, std::function<std::optional<QString>(const QString&)> validator,
                              QWidget* parent, CommonTextField::KeyboardType keyboardType = CommonTextField::KeyboardType::text);
// The check of a field that must not be blank: the text of `key` when it is.
std::function<std::optional<QString>(const QString&)> invRequired(const char* key);
// A hidden red line for a failure told inside a dialog.
QLabel* invFailureLine(QWidget* parent);
// The warehouses loaded into `holder`, or null until they are: in its first state it is asked for
// them and after a failed read `status` says so; `unshown` runs in both cases.
const WarehouseLoaded* invLoadedWarehouses(WarehouseCubit& holder, QLabel* status, const std::function<void()>& unshown = {});
// Makes `page` a white page and gives it a column without margins.
QVBoxLayout* invWhitePage(QWidget* page);
// A page of a content stack: the empty message with its icon.
QWidget* invEmptyPage(InvIcon icon, const QString& title, const QString& subtitle, QWidget* parent);
// The list of a master-detail screen, one bordered row per entry.
QListWidget* invListWidget(const QString& objectName, QWidget* parent);
// The read-only table look of the inventory screens: light blue heading of `headerHeight`, no grid,
// no selection, no row numbers.
void invStyleTable(QTableWidget* table, int headerHeight);
// The two panes of a master-detail screen laid side by side in `screen`: the white list pane, 320
// wide, and the detail pane with a header row of its title and an edit button.
struct InvMasterDetail {
    QWidget* left = nullptr;
    QVBoxLayout* leftColumn = nullptr;
    QWidget* right = nullptr;
    QVBoxLayout* rightColumn = nullptr;
    QHBoxLayout* header = nullptr;
    QLabel* title = nullptr;
    QToolButton* edit = nullptr;
};
InvMasterDetail invMasterDetail(QWidget* screen, const QString& name, const QString& title, const QString& editTip);

// The delete confirmation; true only when the user confirmed.
QCoro::Task<bool> invConfirmDelete(QWidget* context, QString title, QString message, bool barrierDismissible = true);

// A searchable pick list over ids shown by their labels.
#include "widgets/common/custom_searchable_dropdown_desktop.h"
#include <map>
#include <vector>
struct IdPickLabels {
    std::shared_ptr<std::map<QString, QString>> m_pickLabels = std::make_shared<std::map<QString, QString>>();
};
class IdPickList : private IdPickLabels, public CustomSearchableDropdownDesktop<QString> {
public:
    struct Entry {
        QString id;
        QString label;
    };
    // `filterLocally` false hands each typed text to `onSearch` instead.
    IdPickList(const QString& label, const QString& hint, std::function<void(std::optional<QString>)> onChanged,
               bool filterLocally = true, std::function<void(const QString&)> onSearch = {}, QWidget* parent = nullptr,
               std::function<void()> onAddNew = {}, QString addNewText = {});
    void setEntries(const std::vector<Entry>& entries, std::optional<QString> selected);
    void setEntries(const std::vector<Entry>& entries) { setEntries(entries, selectedItem()); }
    QString labelOf(const QString& id) const;
};

// Puts entries of any kind with an id and a label into a pick list of either layout.
template <typename PickList, typename Entries>
void setIdPickEntries(PickList* list, const Entries& entries, const std::optional<QString>& selected)
{
    std::vector<typename PickList::Entry> out;
    out.reserve(entries.size());
    for (const auto& e : entries)
        out.push_back({e.id, e.label});
    list->setEntries(out, selected);
}
