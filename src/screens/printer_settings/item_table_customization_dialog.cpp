/*
 * Shows the column editor as check boxes and a strip of draggable preview cells. The widgets hold
 * no state of their own that counts: a click or drop goes to m_editor, and refresh() then sets the
 * boxes and rebuilds the strip from it. Drags start and end in the strip, which reports two
 * positions through moved() and leaves the reordering to the editor. Save hands over the editor's
 * config. buildLayout() creates the widgets that refresh() writes to, so it ends by calling it.
 */
#include "screens/printer_settings/item_table_customization_dialog.h"

#include "screens/printer_settings/settings_widgets.h"
#include "utils/app_colors.h"
#include "theme/app_theme.h"
#include "widgets/common/app_icons.h"
#include "widgets/common/bare_layout.h"
#include "widgets/common/common_snackbar.h"

#include <QApplication>
#include <QCheckBox>
#include <QDrag>
#include <QDragEnterEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QMimeData>
#include <QMouseEvent>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QStyle>
#include <QVBoxLayout>

namespace {

using namespace printer_settings;

// Written when a drag starts and checked on enter, move and drop, so drags of other data such as
// text or files are not taken.
const char* kCellMime = "application/x-item-table-preview-cell";

// A check box reads a single "&" as the mark of a shortcut letter and hides it. Doubled, it shows
// as typed: "A&B" is passed as "A&&B". The label is taken by value because replace() changes it in
// place.
QString escaped(QString label) { return label.replace(QLatin1Char('&'), QStringLiteral("&&")); }

// Builds one cell without a parent; the strip's layout takes it over. The index must be the cell's
// place in the item list, since mousePressEvent() reads it back as the drag's source position.
QWidget* previewCell(const ItemTableColumnEditor::PreviewItem& item, int index)
{
    auto* cell = new QFrame;
    cell->setObjectName(QStringLiteral("col_") + item.keys.join(QLatin1Char('_')));
    cell->setProperty("cellIndex", index);
    // The height is the 40 of the header plus the 36 of the sample below.
    cell->setFixedSize(ItemTableColumnEditor::widthForLabel(item.header), 76);
    cell->setCursor(Qt::OpenHandCursor);
    // The object name limits the rule to the cell itself. QLabel derives from QFrame, so a plain
    // QFrame rule would draw the border round both labels too.
    cell->setStyleSheet(QStringLiteral("QFrame#%1{background:white;border:1px solid #D5DDEA;border-radius:4px;}").arg(cell->objectName()));
    auto* col = bareLayout<QVBoxLayout>(cell, 0);
    auto* head = new QLabel(QStringLiteral("\u2807 ") + item.header);
    head->setFixedHeight(40);
    head->setFont(AppTheme::baseFont(12, QFont::DemiBold));
    head->setStyleSheet(QStringLiteral("background:#EEF3FD;color:%1;padding:0 6px;border-bottom:1px solid #D5DDEA;").arg(AppColors::primaryBlue.name()));
    // The labels let the mouse through to the cell. The cell does not handle a press, so it
    // travels on to the strip, which starts the drag.
    head->setAttribute(Qt::WA_TransparentForMouseEvents);
    auto* sample = new QLabel;
    sample->setFixedHeight(36);
    sample->setFont(AppTheme::baseFont(12));
    sample->setStyleSheet(QStringLiteral("color:#222B45;padding:0 6px;"));
    // The 12 taken off matches the 6 px padding on each side. A cell of the minimum width 50
    // leaves 38 for the sample, and a longer text ends in an ellipsis.
    sample->setText(sample->fontMetrics().elidedText(item.sample, Qt::ElideRight, cell->width() - 12));
    sample->setAttribute(Qt::WA_TransparentForMouseEvents);
    col->addWidget(head);
    col->addWidget(sample);
    return cell;
}

} // namespace

ItemTablePreviewStrip::ItemTablePreviewStrip(QWidget* parent)
    : QWidget(parent)
    , m_row(new QHBoxLayout(this))
{
    setObjectName(QStringLiteral("itemTablePreview"));
    setAcceptDrops(true);
    m_row->setContentsMargins(0, 2, 0, 2);
    m_row->setSpacing(0);
    // Keeps the strip at exactly the size its cells need, so it grows and shrinks with them and
    // the surrounding scroll area scrolls instead of squeezing them.
    m_row->setSizeConstraint(QLayout::SetFixedSize);
}

// Replaces all cells. Deleting a widget also takes it out of the layout, and m_cells must be
// cleared with it because insertionIndexAt() follows those pointers.
void ItemTablePreviewStrip::setItems(const std::vector<ItemTableColumnEditor::PreviewItem>& items)
{
    for (QWidget* c : m_cells)
        delete c;
    m_cells.clear();
    int i = 0;
    for (const auto& item : items) {
        QWidget* cell = previewCell(item, i++);
        m_row->addWidget(cell);
        m_cells.push_back(cell);
    }
}

// Counts the cells whose centre lies left of x, so the result runs from 0 to the number of cells.
// With three cells 100 wide, x = 160 passes the centres at 49 and 149 and gives 2. The editor
// corrects for the dragged cell being counted.
int ItemTablePreviewStrip::insertionIndexAt(int x) const
{
    int index = 0;
    for (QWidget* c : m_cells)
        if (c->geometry().center().x() < x)
            ++index;
    return index;
}

void ItemTablePreviewStrip::mousePressEvent(QMouseEvent* event)
{
    QWidget* cell = childAt(event->position().toPoint());
    // childAt() may return a widget nested inside a cell, so this climbs to the strip's direct
    // child. On the margin there is no child and the press goes to the base class.
    while (cell && cell->parentWidget() != this)
        cell = cell->parentWidget();
    if (!cell || event->button() != Qt::LeftButton)
        return QWidget::mousePressEvent(event);
    const int index = cell->property("cellIndex").toInt();
    auto* mime = new QMimeData;
    mime->setData(QString::fromLatin1(kCellMime), QByteArray::number(index));
    auto* drag = new QDrag(this);
    drag->setMimeData(mime);
    // The dragged cell is drawn on a transparent surface.
    QPixmap picture(cell->size() * cell->devicePixelRatioF());
    // The pixmap was made in device pixels; the ratio tells Qt its logical size, so it appears as
    // large as the cell and stays sharp on scaled screens.
    picture.setDevicePixelRatio(cell->devicePixelRatioF());
    picture.fill(Qt::transparent);
    cell->render(&picture, QPoint(), QRegion(), QWidget::DrawChildren);
    drag->setPixmap(picture);
    // The offset of the press inside the cell keeps the picture under the cursor where it was
    // grabbed.
    drag->setHotSpot(event->position().toPoint() - cell->pos());
    // exec() returns only when the drag ends. A drop on this strip is handled inside it and leads
    // to setItems(), which deletes the cells, so the cell pointer must not be used after this
    // call.
    drag->exec(Qt::MoveAction);
}

// Without acceptance here Qt sends the strip no move or drop events for this drag.
void ItemTablePreviewStrip::dragEnterEvent(QDragEnterEvent* event)
{
    if (event->mimeData()->hasFormat(QString::fromLatin1(kCellMime)))
        event->acceptProposedAction();
}

void ItemTablePreviewStrip::dragMoveEvent(QDragMoveEvent* event)
{
    if (event->mimeData()->hasFormat(QString::fromLatin1(kCellMime)))
        event->acceptProposedAction();
}

void ItemTablePreviewStrip::dropEvent(QDropEvent* event)
{
    if (!event->mimeData()->hasFormat(QString::fromLatin1(kCellMime)))
        return;
    const int oldIndex = event->mimeData()->data(QString::fromLatin1(kCellMime)).toInt();
    event->acceptProposedAction();
    // The drop position is measured while the old cells are still in place; a receiver of the
    // signal may replace them at once.
    emit moved(oldIndex, insertionIndexAt(event->position().toPoint().x()));
}

// m_editor is filled before the body runs, so code reached from rebuild() finds the columns ready.
ItemTableCustomizationDialog::ItemTableCustomizationDialog(const ItemTableConfig& config, QWidget* parent)
    : SidePanelDialog(parent)
    , m_editor(config)
{
    setObjectName(QStringLiteral("itemTableCustomizationDialog"));
    rebuild();
}

QWidget* ItemTableCustomizationDialog::buildLayout(bool narrow)
{
    // The map points to check boxes of the previous page. Clearing it keeps refresh() from
    // touching them; the other widget pointers are overwritten by previewRow() and panel() below.
    m_boxes.clear();
    auto* page = new QWidget;
    auto* col = bareLayout<QVBoxLayout>(page, 0);

    QPushButton* reset = actionButton(QStringLiteral("itemTableReset"), narrow ? QStringLiteral("Reset") : QStringLiteral("Reset to Default"),
                                      QStyle::SP_BrowserReload, false);
    QPushButton* save = actionButton(QStringLiteral("itemTableSave"), QStringLiteral("Save"), QStyle::SP_DialogSaveButton, true);
    // Resets only the working columns. The result leaves the dialog through Save like any other
    // edit.
    connect(reset, &QPushButton::clicked, this, [this] {
        m_editor.resetToDefault();
        refresh();
    });
    // Putting the config into a QVariant relies on the Q_DECLARE_METATYPE in the header.
    connect(save, &QPushButton::clicked, this, [this] { finish(QVariant::fromValue(m_editor.config())); });

    auto* body = new QWidget;
    auto* bc = new QVBoxLayout(body);
    bc->setContentsMargins(16, 12, 16, 12);
    bc->setSpacing(12);
    // In the narrow form the three panels share one scroll area, with the banner and preview fixed
    // above it. In the wide form they stand side by side with equal stretch, and each scrolls by
    // itself.
    if (narrow) {
        col->addWidget(narrowAppBar(QStringLiteral("Item Table"), {reset, save}));
        bc->addWidget(infoBanner());
        bc->addWidget(previewRow());
        auto* scroll = new QScrollArea;
        scroll->setWidgetResizable(true);
        scroll->setFrameShape(QFrame::NoFrame);
        auto* stacked = new QWidget;
        auto* sc = bareLayout<QVBoxLayout>(stacked, 12);
        sc->addWidget(panel(QStringLiteral("Mandatory"), QStyle::SP_DialogApplyButton, QStringLiteral("core")));
        sc->addWidget(panel(QStringLiteral("Additional Item Columns"), QStyle::SP_FileDialogListView, QStringLiteral("item")));
        sc->addWidget(panel(QStringLiteral("Amounts, Totals & Taxes"), QStyle::SP_FileDialogDetailedView, QStringLiteral("pricing")));
        sc->addStretch();
        scroll->setWidget(stacked);
        bc->addWidget(scroll, 1);
    } else {
        col->addWidget(desktopTitleBar(QString(), {reset, save}));
        bc->addWidget(previewRow());
        bc->addWidget(infoBanner());
        auto* panels = new QHBoxLayout;
        panels->setSpacing(12);
        const std::tuple<QString, int, QString> kinds[] = {
            {QStringLiteral("Mandatory"), QStyle::SP_DialogApplyButton, QStringLiteral("core")},
            {QStringLiteral("Additional Item Columns"), QStyle::SP_FileDialogListView, QStringLiteral("item")},
            {QStringLiteral("Amounts, Totals & Taxes"), QStyle::SP_FileDialogDetailedView, QStringLiteral("pricing")}};
        for (const auto& [title, icon, category] : kinds) {
            auto* scroll = new QScrollArea;
            scroll->setWidgetResizable(true);
            scroll->setFrameShape(QFrame::NoFrame);
            scroll->setStyleSheet(QStringLiteral("QScrollArea{background:transparent;}"));
            scroll->setWidget(panel(title, icon, category));
            panels->addWidget(scroll, 1);
        }
        bc->addLayout(panels, 1);
    }
    col->addWidget(body, 1);
    // New check boxes start unchecked and the new strip is empty, so both are filled from m_editor
    // here. That also carries unsaved edits over to a newly built page.
    refresh();
    return page;
}

QWidget* ItemTableCustomizationDialog::infoBanner()
{
    auto* row = new QHBoxLayout;
    QFrame* banner = tintedBox(QStringLiteral("itemTableInfo"), QStringLiteral("#EEF3FD"), QStringLiteral("#C9D8F5"), row, QMargins(12, 8, 12, 8));
    auto* icon = new QLabel;
    icon->setPixmap(AppIcons::pixmap(AppIcons::Icon::info, 20, AppColors::primaryBlue));
    row->addWidget(icon, 0, Qt::AlignTop);
    auto* texts = new QVBoxLayout;
    // The ten is written out here and in the message in apply(); both must follow a change of
    // kLimit.
    auto* first = new QLabel(QStringLiteral("Select up to 10 columns to display in preview & PDF"));
    first->setFont(AppTheme::baseFont(13, QFont::DemiBold));
    first->setWordWrap(true);
    auto* second = new QLabel(QStringLiteral("To add a new column when the limit is reached, uncheck another column first. "
                                             "Discount and Tax each count as a single column."));
    second->setFont(AppTheme::baseFont(12));
    second->setWordWrap(true);
    texts->addWidget(first);
    texts->addWidget(second);
    row->addLayout(texts, 1);
    return banner;
}

QWidget* ItemTableCustomizationDialog::previewRow()
{
    auto* scroll = new QScrollArea;
    scroll->setObjectName(QStringLiteral("itemTablePreviewScroll"));
    // The 80 is the cell height of 76 plus the strip's margins of 2 above and below. The scroll
    // bar is always on, so its height is added and the row does not jump when cells come or go.
    scroll->setFixedHeight(80 + scroll->horizontalScrollBar()->sizeHint().height());
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    scroll->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    scroll->setFrameShape(QFrame::NoFrame);
    m_strip = new ItemTablePreviewStrip;
    // The positions go to the editor as they are; both sides count the target with the dragged
    // cell in place.
    connect(m_strip, &ItemTablePreviewStrip::moved, this, [this](int from, int to) {
        m_editor.reorderPreview(from, to);
        refresh();
    });
    // The area is not set to resize its widget, so the strip keeps the size its own layout gives
    // it.
    scroll->setWidget(m_strip);
    return scroll;
}

// Adds a check box for each column that panelOf() assigns to the category. The "core" panel also
// gets the Discount and Tax rows, so it is the one that sets m_discount, m_discountModes and
// m_tax.
QWidget* ItemTableCustomizationDialog::panel(const QString& title, int icon, const QString& category)
{
    auto* box = new SettingSection(style()->standardIcon(QStyle::StandardPixmap(icon)).pixmap(18, 18), title);
    QVBoxLayout* col = box->rows();
    const auto addBox = [this, col](const ItemTableColumn& c, QLayout* into = nullptr) {
        auto* b = new QCheckBox(escaped(c.label));
        b->setObjectName(QStringLiteral("itemTableColumn_") + c.key);
        // The key is copied for the click handler because c may refer to a local column that is
        // gone by the time of the click.
        const QString key = c.key;
        // Uses clicked, which only a user's action emits. refresh() calls setChecked(), which
        // would fire toggled and send the change back into the editor.
        connect(b, &QCheckBox::clicked, this, [this, key] { apply(m_editor.toggleColumn(key)); });
        (into ? into : col)->addWidget(b);
        m_boxes[c.key] = b;
    };
    for (const auto& c : m_editor.columns())
        if (ItemTableColumnEditor::panelOf(c) == category)
            addBox(c);
    if (category == QLatin1String("core")) {
        m_discount = new QCheckBox(QStringLiteral("Discount"));
        m_discount->setObjectName(QStringLiteral("itemTableDiscount"));
        connect(m_discount, &QCheckBox::clicked, this, [this] { apply(m_editor.toggleDiscountMain()); });
        col->addWidget(m_discount);
        m_discountModes = new QWidget;
        auto* modes = new QHBoxLayout(m_discountModes);
        modes->setContentsMargins(28, 0, 0, 0);
        modes->setSpacing(16);
        const std::pair<QString, QString> options[] = {{QStringLiteral("discount_pct"), QStringLiteral("Percentage")},
                                                       {QStringLiteral("discount_amt"), QStringLiteral("Amount")}};
        for (const auto& [key, label] : options) {
            if (const auto it = std::find_if(m_editor.columns().begin(), m_editor.columns().end(),
                                             [&](const ItemTableColumn& c) { return c.key == key; });
                it != m_editor.columns().end()) {
                // A copy gets the short label, so the box reads "Percentage" or "Amount" while the
                // editor's column keeps its own label for the preview header.
                ItemTableColumn shown = *it;
                shown.label = label;
                addBox(shown, modes);
            }
        }
        modes->addStretch();
        col->addWidget(m_discountModes);
        m_tax = new QCheckBox(QStringLiteral("Tax"));
        m_tax->setObjectName(QStringLiteral("itemTableTax"));
        connect(m_tax, &QCheckBox::clicked, this, [this] { apply(m_editor.toggleGroup(ItemTableColumnEditor::taxKeys())); });
        col->addWidget(m_tax);
    }
    col->addStretch();
    return box;
}

void ItemTableCustomizationDialog::apply(ItemTableColumnEditor::Outcome outcome)
{
    if (outcome == ItemTableColumnEditor::Outcome::refused)
        CommonSnackbar::showError(QStringLiteral("Maximum 10 columns allowed. Please uncheck another column first."), true);
    // Needed after a refusal as well: Qt has already flipped the clicked box, and this sets it
    // back to what the editor holds.
    refresh();
}

void ItemTableCustomizationDialog::refresh()
{
    for (auto& [key, box] : m_boxes)
        box->setChecked(m_editor.isEnabled(key));
    // These pointers are null until the "core" panel has been built. The two mode boxes are
    // visible only while at least one discount key is on.
    if (m_discount) {
        m_discount->setChecked(m_editor.isDiscountEnabled());
        m_discountModes->setVisible(m_editor.isDiscountEnabled());
    }
    if (m_tax)
        m_tax->setChecked(m_editor.isGroupEnabled(ItemTableColumnEditor::taxKeys()));
    if (m_strip)
        m_strip->setItems(m_editor.previewItems());
}
