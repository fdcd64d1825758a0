/*
 * Supplies the shared building blocks of the inventory screens: icons drawn in code, buttons, text
 * fields, pick lists, page frames and modal dialogs. Most functions create a widget, style it and
 * hand it back under the Qt parent they were given, so they keep no state of their own. A dialog
 * works in two halves: showInvDialog opens an overlay and waits for its result, and
 * closeInvDialog, called with a widget inside that overlay, finds it and ends the wait. IdPickList
 * is the stateful part, sharing one label map with the callback its dropdown uses to show an id.
 */
#include "screens/items/items_support.h"

#include "cubit/category/category_cubit.h"
#include "cubit/item/item_cubit.h"
#include "cubit/stock_transaction/stock_transaction_cubit.h"
#include "cubit/tax_group/tax_group_cubit.h"
#include "cubit/unit/unit_cubit.h"
#include "cubit/unit_conversation/unit_conversation_cubit.h"
#include "cubit/warehouse/warehouse_cubit.h"
#include "generated/app_localizations.h"
#include "mixins/permission_mixin.h"
#include "services/staff_permission_service.h"
#include "utils/app_colors.h"
#include "widgets/common/bare_layout.h"
#include "widgets/common/circular_progress_indicator.h"
#include "widgets/common/common_snackbar.h"
#include "widgets/common/common_text_field.h"
#include "widgets/common/delete_alert_dialog.h"
#include "widgets/common/dialog_card.h"
#include "widgets/common/modal_overlay.h"
#include "widgets/empty_state_message.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QListWidget>
#include <QPainter>
#include <QPainterPath>
#include <QRegularExpression>
#include <QPushButton>
#include <QTableWidget>
#include <QToolButton>
#include <QVBoxLayout>

#include <cmath>

QIcon invIcon(InvIcon icon, const QColor& color, int size)
{
    // The pixmap holds twice the pixels while drawing stays in logical units, which keeps icons
    // sharp on dense displays. Size 20 gives a 40 x 40 pixmap that is still drawn on as 0 to 20.
    const qreal dpr = 2.0;
    QPixmap pm(int(size * dpr), int(size * dpr));
    pm.setDevicePixelRatio(dpr);
    pm.fill(Qt::transparent);
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    const qreal s = size;
    // The stroke grows with the icon but never falls below 1.4: size 16 gives 16 / 12 = 1.33 and
    // so 1.4, while size 56 gives about 4.67.
    QPen pen(color, std::max(1.4, s / 12.0), Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin);
    p.setPen(pen);
    p.setBrush(Qt::NoBrush);
    // Shapes are given as fractions of the side, so one drawing serves every size. At size 20,
    // at(0.5, 0.28) is the point (10, 5.6).
    auto at = [s](qreal x, qreal y) { return QPointF(x * s, y * s); };
    switch (icon) {
    case InvIcon::bin:
        p.drawLine(at(0.2, 0.28), at(0.8, 0.28));
        p.drawLine(at(0.4, 0.28), at(0.42, 0.16));
        p.drawLine(at(0.42, 0.16), at(0.58, 0.16));
        p.drawLine(at(0.58, 0.16), at(0.6, 0.28));
        p.drawPolyline(QPolygonF({at(0.27, 0.28), at(0.32, 0.85), at(0.68, 0.85), at(0.73, 0.28)}));
        p.drawLine(at(0.44, 0.42), at(0.44, 0.72));
        p.drawLine(at(0.56, 0.42), at(0.56, 0.72));
        break;
    case InvIcon::pencil:
        p.drawPolygon(QPolygonF({at(0.2, 0.8), at(0.24, 0.62), at(0.66, 0.2), at(0.8, 0.34), at(0.38, 0.76)}));
        p.drawLine(at(0.58, 0.28), at(0.72, 0.42));
        break;
    case InvIcon::info:
        p.drawEllipse(QRectF(at(0.14, 0.14), at(0.86, 0.86)));
        p.drawLine(at(0.5, 0.46), at(0.5, 0.7));
        // The brush is set only after the ring is drawn; set earlier, it would fill the whole
        // circle and hide the stem and dot.
        p.setBrush(color);
        p.drawEllipse(at(0.5, 0.32), s * 0.035, s * 0.035);
        break;
    case InvIcon::sliders:
        for (qreal y : {0.28, 0.5, 0.72})
            p.drawLine(at(0.15, y), at(0.85, y));
        // The knobs come after the three lines and are filled white, so each one covers the
        // stretch of line behind it.
        p.setBrush(Qt::white);
        p.drawEllipse(at(0.35, 0.28), s * 0.07, s * 0.07);
        p.drawEllipse(at(0.65, 0.5), s * 0.07, s * 0.07);
        p.drawEllipse(at(0.45, 0.72), s * 0.07, s * 0.07);
        break;
    case InvIcon::print:
        p.drawRect(QRectF(at(0.3, 0.15), at(0.7, 0.38)));
        p.drawRoundedRect(QRectF(at(0.15, 0.38), at(0.85, 0.7)), s * 0.06, s * 0.06);
        p.drawRect(QRectF(at(0.3, 0.58), at(0.7, 0.86)));
        break;
    case InvIcon::filter:
        p.drawPolygon(QPolygonF({at(0.15, 0.2), at(0.85, 0.2), at(0.58, 0.52), at(0.58, 0.8), at(0.42, 0.72), at(0.42, 0.52)}));
        break;
    case InvIcon::swap:
        p.drawLine(at(0.2, 0.35), at(0.8, 0.35));
        p.drawPolyline(QPolygonF({at(0.65, 0.2), at(0.8, 0.35), at(0.65, 0.5)}));
        p.drawLine(at(0.2, 0.65), at(0.8, 0.65));
        p.drawPolyline(QPolygonF({at(0.35, 0.5), at(0.2, 0.65), at(0.35, 0.8)}));
        break;
    case InvIcon::ruler:
        p.drawRect(QRectF(at(0.1, 0.35), at(0.9, 0.65)));
        // The marks at 0.4 and 0.7 are longer. The exact comparison holds because x takes its
        // values from the same literals; with computed positions such as 0.25 + 0.15 it could
        // miss.
        for (qreal x : {0.25, 0.4, 0.55, 0.7})
            p.drawLine(at(x, 0.35), at(x, x == 0.4 || x == 0.7 ? 0.55 : 0.48));
        break;
    case InvIcon::dots:
        p.setBrush(color);
        for (qreal y : {0.25, 0.5, 0.75})
            p.drawEllipse(at(0.5, y), s * 0.07, s * 0.07);
        break;
    case InvIcon::download:
        p.drawLine(at(0.5, 0.15), at(0.5, 0.62));
        p.drawPolyline(QPolygonF({at(0.3, 0.45), at(0.5, 0.65), at(0.7, 0.45)}));
        p.drawLine(at(0.2, 0.82), at(0.8, 0.82));
        break;
    case InvIcon::plus:
        p.drawLine(at(0.5, 0.2), at(0.5, 0.8));
        p.drawLine(at(0.2, 0.5), at(0.8, 0.5));
        break;
    case InvIcon::store:
        p.drawPolyline(QPolygonF({at(0.15, 0.4), at(0.22, 0.18), at(0.78, 0.18), at(0.85, 0.4)}));
        p.drawLine(at(0.15, 0.4), at(0.85, 0.4));
        p.drawRect(QRectF(at(0.22, 0.4), at(0.78, 0.84)));
        p.drawRect(QRectF(at(0.42, 0.6), at(0.58, 0.84)));
        break;
    case InvIcon::calendar:
        p.drawRoundedRect(QRectF(at(0.15, 0.22), at(0.85, 0.85)), s * 0.06, s * 0.06);
        p.drawLine(at(0.15, 0.4), at(0.85, 0.4));
        p.drawLine(at(0.35, 0.12), at(0.35, 0.3));
        p.drawLine(at(0.65, 0.12), at(0.65, 0.3));
        break;
    case InvIcon::layers:
        p.drawPolygon(QPolygonF({at(0.5, 0.15), at(0.85, 0.35), at(0.5, 0.55), at(0.15, 0.35)}));
        p.drawPolyline(QPolygonF({at(0.15, 0.52), at(0.5, 0.72), at(0.85, 0.52)}));
        p.drawPolyline(QPolygonF({at(0.15, 0.68), at(0.5, 0.88), at(0.85, 0.68)}));
        break;
    case InvIcon::arrowRight:
        p.drawPolyline(QPolygonF({at(0.38, 0.22), at(0.66, 0.5), at(0.38, 0.78)}));
        break;
    case InvIcon::code:
        p.drawPolyline(QPolygonF({at(0.32, 0.28), at(0.1, 0.5), at(0.32, 0.72)}));
        p.drawPolyline(QPolygonF({at(0.68, 0.28), at(0.9, 0.5), at(0.68, 0.72)}));
        p.drawLine(at(0.58, 0.2), at(0.42, 0.8));
        break;
    }
    // Painting has to finish before the pixmap is handed to the icon, since the painter is still
    // alive at the return.
    p.end();
    return QIcon(pm);
}

QToolButton* invIconButton(InvIcon icon, const QColor& color, const QString& tooltip, QWidget* parent, int size)
{
    auto* b = new QToolButton(parent);
    b->setIcon(invIcon(icon, color, size));
    b->setIconSize(QSize(size, size));
    b->setToolTip(tooltip);
    b->setAutoRaise(true);
    b->setCursor(Qt::PointingHandCursor);
    // The button leaves 6 pixels around the icon on each side: an icon of 20 gives a 32 x 32
    // button.
    b->setFixedSize(size + 12, size + 12);
    return b;
}

bool itemsHasRight(const QString& key) { return PermissionMixin::hasRightFor(key); }

// For use at the moment an action runs: a false result means the user has already been told, so
// the caller just returns without a message of its own.
bool itemsEnsureRight(const QString& key)
{
    if (itemsHasRight(key))
        return true;
    CommonSnackbar::showError(loc("itemsNoRight"), true);
    return false;
}


QLabel* invTitle(const QString& text, int pointSize, const QColor& color, QWidget* parent)
{
    auto* l = new QLabel(text, parent);
    QFont f = l->font();
    f.setPointSize(pointSize);
    f.setBold(true);
    l->setFont(f);
    // The colour goes into the WindowText role, which a QLabel uses for its text, so the title
    // needs no style sheet.
    QPalette pal = l->palette();
    pal.setColor(QPalette::WindowText, color);
    l->setPalette(pal);
    return l;
}

// A QCoro task starts running when called, so the card is already open when the caller gets the
// task; awaiting it only waits for the closing value. The content is placed in the card's body and
// should not be shown elsewhere.
QCoro::Task<QVariant> showInvDialog(QWidget* context, QWidget* content, int maxWidth, bool barrierDismissible, int insetFromEdges)
{
    ModalOverlay::Options o;
    o.insetFromEdges = insetFromEdges;
    o.barrierDismissible = barrierDismissible;
    o.maxWidth = maxWidth;
    // Alpha 51 of 255 dims the window behind the card by 20 percent black.
    o.barrierColor = QColor(0, 0, 0, 51);
    auto* card = new DialogCard(12);
    card->setBody(content);
    auto* overlay = new ModalOverlay(context, card, o);
    overlay->open();
    co_return co_await overlay->result();
}

// Looks up the overlay that holds the given widget. False means there is none, for example when
// the same content is used as an ordinary page, and then nothing is closed.
bool closeInvDialog(QWidget* inside, const QVariant& result)
{
    if (ModalOverlay* o = ModalOverlay::of(inside)) {
        o->closeWith(result);
        return true;
    }
    return false;
}

namespace {
// Builds the dropdown's options before the dropdown exists, which is why it is a free function and
// receives the label map as an argument.
CustomSearchableDropdownDesktop<QString>::Options pickOptions(const QString& label, const QString& hint,
                                                             std::function<void(std::optional<QString>)> onChanged,
                                                             bool filterLocally, std::function<void(const QString&)> onSearch,
                                                             std::shared_ptr<std::map<QString, QString>> labels,
                                                             std::function<void()> onAddNew, QString addNewText)
{
    CustomSearchableDropdownDesktop<QString>::Options o;
    // The callback shares ownership of the map and looks the label up on each call, so labels
    // changed later by setEntries are seen without new options. An id without a label is shown as
    // itself.
    o.itemLabel = [labels](const QString& id) {
        const auto it = labels->find(id);
        return it == labels->end() ? id : it->second;
    };
    o.onChanged = std::move(onChanged);
    o.config.labelText = label;
    o.config.hintText = hint;
    o.config.filterLocally = filterLocally;
    o.config.allowNewItem = false;
    o.config.onSearchChanged = std::move(onSearch);
    // The "add new" entry is configured only when there is a handler for it; without one its text
    // is ignored.
    if (onAddNew) {
        o.config.onAddNew = std::move(onAddNew);
        o.config.addNewText = addNewText;
    }
    return o;
}
} // namespace

// IdPickLabels is the first base class so that m_pickLabels exists when the dropdown base is
// initialised from it. With the bases in the other order, pickOptions would be given a pointer not
// yet constructed.
IdPickList::IdPickList(const QString& label, const QString& hint, std::function<void(std::optional<QString>)> onChanged,
                       bool filterLocally, std::function<void(const QString&)> onSearch, QWidget* parent,
                       std::function<void()> onAddNew, QString addNewText)
    : IdPickLabels()
    , CustomSearchableDropdownDesktop<QString>(pickOptions(label, hint, std::move(onChanged), filterLocally, std::move(onSearch), m_pickLabels,
                                                           std::move(onAddNew), std::move(addNewText)),
                                               parent)
{
}

// Replaces the entries and then the selection. The selection is taken by value, so the overload
// that passes the current selectedItem() keeps it even though the list's own selection is emptied
// on the way.
void IdPickList::setEntries(const std::vector<Entry>& entries, std::optional<QString> selected)
{
    std::vector<QString> ids;
    // The map is emptied in place, not replaced: the label callback holds this same map and would
    // go on reading the old one.
    m_pickLabels->clear();
    for (const auto& e : entries) {
        // Ids keep the order of the entries. A repeated id is listed twice, but both rows show the
        // label that came last, as the map has one label per id.
        ids.push_back(e.id);
        (*m_pickLabels)[e.id] = e.label;
    }
    // A selection missing from the new entries is dropped. With entries A and B, a selected C
    // becomes no selection.
    if (selected && !m_pickLabels->count(*selected))
        selected.reset();
    // The old selection is cleared before the items change and the new one set after them, so the
    // list never holds an id that belongs only to the former items.
    setSelectedItem(std::nullopt);
    setItems(std::move(ids));
    setSelectedItem(selected);
}

// Gives an empty string for an unknown id, unlike the dropdown itself, which falls back to showing
// the id.
QString IdPickList::labelOf(const QString& id) const
{
    const auto it = m_pickLabels->find(id);
    return it == m_pickLabels->end() ? QString() : it->second;
}

QPushButton* invFilledButton(const QString& text, QWidget* parent, const QString& color, int minHeight, const QIcon& icon)
{
    auto* b = new QPushButton(icon, text, parent);
    b->setMinimumHeight(minHeight);
    b->setCursor(Qt::PointingHandCursor);
    // The colour is pasted into the style sheet as text, so it has to be in a form style sheets
    // accept, such as #RRGGBB. The disabled colour is fixed whatever colour is passed.
    b->setStyleSheet(QStringLiteral("QPushButton { background: %1; color: white; border-radius: 6px; font-weight: bold; padding: 0 16px; }"
                                    "QPushButton:disabled { background: #B0BEDA; }")
                         .arg(color.isEmpty() ? AppColors::primaryBlue.name() : color));
    return b;
}

QPushButton* invSecondaryButton(const QString& text, QWidget* parent)
{
    auto* b = new QPushButton(text, parent);
    b->setMinimumHeight(46);
    b->setCursor(Qt::PointingHandCursor);
    b->setStyleSheet(QStringLiteral("QPushButton { background: #F6F8FA; color: ") + AppColors::primaryBlue.name() + QStringLiteral("; border: none; border-radius: 4px; font-weight: 600; padding: 0 16px; }"));
    return b;
}

// The row is returned without a parent, so the caller must add it to a layout. Only "Cancel" is
// connected here; the caller wires up the action button and closes the dialog itself when that
// succeeds.
QHBoxLayout* invDialogButtons(QWidget* dialog, QPushButton* action)
{
    auto* row = new QHBoxLayout();
    auto* cancel = invSecondaryButton(loc("cancel"), dialog);
    row->addWidget(cancel, 1);
    row->addWidget(action, 1);
    // Closing without a value yields an invalid QVariant, so the waiting code sees a cancel just
    // like a dismissal.
    QObject::connect(cancel, &QPushButton::clicked, dialog, [dialog] { closeInvDialog(dialog); });
    return row;
}

CommonTextField* invTextField(const QString& label, const QString& value, std::function<std::optional<QString>(const QString&)> validator,
                              QWidget* parent, CommonTextField::KeyboardType keyboardType)
{
    CommonTextField::Options o;
    o.maxLines = 1;
    o.initialValue = value;
    o.keyboardType = keyboardType;
    o.validator = std::move(validator);
    return new CommonTextField(label, o, parent);
}

// The returned check keeps the pointer, not a copy of the key, so the key must outlive the field,
// as a string literal does. The message is looked up each time the check fails. A text of spaces
// counts as blank.
std::function<std::optional<QString>(const QString&)> invRequired(const char* key)
{
    return [key](const QString& t) -> std::optional<QString> {
        if (t.trimmed().isEmpty())
            return loc(key);
        return std::nullopt;
    };
}

// Meant to be called again whenever the holder's state changes: the first call may only start the
// load, and a later one gets the list. The returned pointer looks into the holder's state, so use
// it at once and do not keep it across a state change.
const WarehouseLoaded* invLoadedWarehouses(WarehouseCubit& holder, QLabel* status, const std::function<void()>& unshown)
{
    const auto& st = holder.state();
    if (std::holds_alternative<WarehouseInitial>(st)) {
        // The caller's clean-up runs before the request, so its view is already reset if the
        // request changes the state straight away.
        if (unshown)
            unshown();
        holder.getWarehouses();
        return nullptr;
    }
    if (std::holds_alternative<WarehouseFailure>(st)) {
        if (unshown)
            unshown();
        status->setText(loc("itemsFailedToLoadWarehouses"));
        status->show();
        return nullptr;
    }
    // In the remaining states, such as a load under way, this gives null without calling unshown
    // or touching the status line.
    return std::get_if<WarehouseLoaded>(&st);
}

QLabel* invFailureLine(QWidget* parent)
{
    auto* l = new QLabel(parent);
    l->setWordWrap(true);
    l->setStyleSheet(QStringLiteral("color: #D32F2F;"));
    // Stays hidden so that it takes no room in the dialog until the caller sets a text and shows
    // it.
    l->hide();
    return l;
}

QVBoxLayout* invWhitePage(QWidget* page)
{
    // A plain child widget does not paint its own background by default; without this the white
    // palette colour would have no effect.
    page->setAutoFillBackground(true);
    QPalette pal = page->palette();
    pal.setColor(QPalette::Window, Qt::white);
    page->setPalette(pal);
    auto* col = new QVBoxLayout(page);
    col->setContentsMargins(0, 0, 0, 0);
    return col;
}

QWidget* invEmptyPage(InvIcon icon, const QString& title, const QString& subtitle, QWidget* parent)
{
    // The icon is drawn at the same 56 that is asked of it, so it is not scaled up from a smaller
    // drawing.
    return new EmptyStateMessage(invIcon(icon, AppColors::primaryBlue, 56).pixmap(56, 56), title, subtitle, parent);
}

QListWidget* invListWidget(const QString& objectName, QWidget* parent)
{
    auto* list = new QListWidget(parent);
    list->setObjectName(objectName);
    list->setStyleSheet(QStringLiteral("QListWidget { border: none; } QListWidget::item { border-bottom: 1px solid #EDF1F7; }"));
    return list;
}

void invStyleTable(QTableWidget* table, int headerHeight)
{
    table->horizontalHeader()->setFixedHeight(headerHeight);
    table->horizontalHeader()->setDefaultAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    table->horizontalHeader()->setStyleSheet(QStringLiteral("QHeaderView::section { background: #F5F8FF; border: none; padding-left: 6px; font-weight: bold; }"));
    table->verticalHeader()->hide();
    table->setEditTriggers(QAbstractItemView::NoEditTriggers);
    table->setSelectionMode(QAbstractItemView::NoSelection);
    table->setShowGrid(false);
}

// The name becomes part of object names and style sheet selectors, so it must be a plain
// identifier: "units" gives unitsLeft, unitsRight and unitsTitle. The returned pointers are for
// filling the panes; the widgets belong to the screen through their Qt parents.
InvMasterDetail invMasterDetail(QWidget* screen, const QString& name, const QString& title, const QString& editTip)
{
    InvMasterDetail md;
    auto* row = bareLayout<QHBoxLayout>(screen, 0);
    md.left = new QWidget(screen);
    md.left->setObjectName(name + QStringLiteral("Left"));
    md.left->setFixedWidth(320);
    // Selecting by object name keeps the border and background on the pane itself; a bare rule
    // would pass to the widgets inside it.
    md.left->setStyleSheet(QStringLiteral("#%1Left { background: white; border-right: 1px solid #DCE6F8; }").arg(name));
    md.leftColumn = new QVBoxLayout(md.left);
    row->addWidget(md.left);
    md.right = new QWidget(screen);
    md.right->setObjectName(name + QStringLiteral("Right"));
    md.right->setStyleSheet(QStringLiteral("#%1Right { background: white; }").arg(name));
    md.rightColumn = new QVBoxLayout(md.right);
    md.header = new QHBoxLayout();
    md.title = invTitle(title, 13, AppColors::textDark, md.right);
    md.title->setObjectName(name + QStringLiteral("Title"));
    md.header->addWidget(md.title);
    md.edit = invIconButton(InvIcon::pencil, AppColors::primaryBlue, editTip, md.right, 16);
    md.header->addWidget(md.edit);
    // The stretch keeps title and edit button together at the left; widgets added to the header
    // afterwards land at the right end.
    md.header->addStretch(1);
    md.rightColumn->addLayout(md.header);
    // Only the detail pane stretches, so it takes up whatever width the fixed list pane leaves.
    row->addWidget(md.right, 1);
    return md;
}

QCoro::Task<bool> invConfirmDelete(QWidget* context, QString title, QString message, bool barrierDismissible)
{
    // The options are a local of this coroutine and live until the answer has arrived, so the
    // dialog's task may refer to them while it waits.
    const DeleteAlertDialog::Options o{.title = std::move(title), .message = std::move(message), .barrierDismissible = barrierDismissible};
    QCoro::Task<bool> asked = DeleteAlertDialog::confirmed(context, o);
    const bool answer = co_await std::move(asked);
    co_return answer;
}
