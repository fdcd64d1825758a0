/*
 * Lets the user pick a business category from a searchable list, shown in a panel at the field or,
 * in a narrow window or phone layout, in a bottom sheet. Both forms narrow the list with filter()
 * and build their rows through fillSections(). A pick in the panel calls onChanged and removes the
 * panel; a pick in the sheet closes the overlay with the category's id, which the dropdown looks
 * up in its own list before calling onChanged. The dropdown does not store the pick: the field
 * changes when setSelectedCategory() is called.
 */
#include "widgets/common/business_category_dropdown.h"

#include "utils/app_colors.h"
#include "theme/app_theme.h"
#include "widgets/common/app_icons.h"
#include "widgets/common/bare_layout.h"
#include "widgets/common/drop_shadow.h"
#include "widgets/common/frame_icons.h"
#include "widgets/common/modal_overlay.h"
#include "widgets/common/on_screen_keyboard.h"
#include "platform/layout_mode.h"
#include "widgets/common/styled_frame.h"

#include <QGuiApplication>
#include <QInputMethod>
#include <QPainter>
#include <QPainterPath>
#include <QScrollBar>
#include <QScroller>
#include <QToolButton>

#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QScrollArea>
#include <QVBoxLayout>

namespace {

// The transparent layer under the panel: a press on it closes the panel.
class CategoryBackdrop : public QWidget {
public:
    // Its parent is the window and not the dropdown, so it covers the whole page and catches
    // presses anywhere beside the panel.
    CategoryBackdrop(QWidget* window, std::function<void()> onPress)
        : QWidget(window)
        , m_onPress(std::move(onPress))
    {
        setGeometry(window->rect());
    }

protected:
    void mousePressEvent(QMouseEvent*) override
    {
        if (m_onPress)
            m_onPress();
    }

private:
    std::function<void()> m_onPress;
};

// One category row; a click chooses it.
class CategoryTile : public QWidget {
public:
    CategoryTile(const BusinessCategoryModel& c, bool selected, std::function<void()> onTap, QWidget* parent)
        : QWidget(parent)
        , m_onTap(std::move(onTap))
    {
        setObjectName(QStringLiteral("businessCategoryTile"));
        setProperty("categoryId", c.id);
        setCursor(Qt::PointingHandCursor);
        // Without this attribute a plain QWidget subclass does not paint the background and border
        // of its style sheet.
        setAttribute(Qt::WA_StyledBackground);
        // The alpha of 26 out of 255 tints the chosen row with about a tenth of the blue.
        setStyleSheet(selected ? QStringLiteral("#businessCategoryTile{background:rgba(34,87,191,26);border-bottom:1px solid #EEF1F5;}")
                               : QStringLiteral("#businessCategoryTile{border-bottom:1px solid #EEF1F5;}"));
        auto* row = new QHBoxLayout(this);
        row->setContentsMargins(12, 8, 12, 8);
        auto* texts = new QVBoxLayout;
        texts->setSpacing(2);
        auto* name = new QLabel(c.name, this);
        name->setFont(AppTheme::baseFont(14, QFont::Medium));
        name->setStyleSheet(QStringLiteral("color:%1;border:none;background:transparent;")
                                .arg(cssColor(selected ? AppColors::primaryBlue : AppColors::textDark)));
        texts->addWidget(name);
        if (!c.examples.isEmpty()) {
            auto* ex = new QLabel(c.examples.join(QStringLiteral(", ")), this);
            ex->setWordWrap(true);
            // The examples wrap, and the cap cuts off a long list instead of letting one row grow
            // tall.
            ex->setMaximumHeight(34);
            ex->setFont(AppTheme::baseFont(12));
            ex->setStyleSheet(QStringLiteral("color:%1;border:none;background:transparent;").arg(cssColor(AppColors::textGrey)));
            texts->addWidget(ex);
        }
        row->addLayout(texts, 1);
        if (selected) {
            auto* check = new QLabel(this);
            check->setPixmap(AppIcons::pixmap(AppIcons::Icon::check, 18, AppColors::primaryBlue));
            row->addWidget(check);
        }
    }

protected:
    void mouseReleaseEvent(QMouseEvent* e) override
    {
        if (e->button() == Qt::LeftButton && m_onTap)
            m_onTap();
    }

private:
    std::function<void()> m_onTap;
};

QLabel* sectionHeader(const QString& title, QWidget* parent)
{
    auto* l = new QLabel(title, parent);
    l->setObjectName(QStringLiteral("businessCategorySection"));
    l->setFont(AppTheme::baseFont(14, QFont::DemiBold));
    l->setStyleSheet(QStringLiteral("background:#F1F3F6;color:%1;padding:6px 12px;").arg(cssColor(AppColors::textDark)));
    return l;
}

// Fills `sections` (emptied first) with the popular and the whole list of `shown`, or the
// notice that nothing matched (`noneSize` points).
void fillSections(QVBoxLayout* sections, const std::vector<BusinessCategoryModel>& shown,
                  const std::optional<BusinessCategoryModel>& selectedCategory, int noneSize,
                  std::function<void(const BusinessCategoryModel&)> onPick, int minTileHeight = 0)
{
    // takeAt() hands over the layout item, which is deleted here. Its widget belongs to the parent
    // widget, not to the item, so it needs its own deletion, done once control is back in the
    // event loop. The closing stretch has no widget and loses only its item.
    while (QLayoutItem* item = sections->takeAt(0)) {
        if (QWidget* w = item->widget())
            w->deleteLater();
        delete item;
    }
    // New rows become children of the widget that carries the layout, so the layout must already
    // be set on one.
    QWidget* inner = sections->parentWidget();
    auto tile = [&](const BusinessCategoryModel& c) {
        const bool selected = selectedCategory && selectedCategory->id == c.id;
        // The tile's callback holds copies of onPick and the category, because `shown` is a
        // temporary list in both callers and is gone once this function has returned.
        auto* t = new CategoryTile(c, selected, [onPick, c] { onPick(c); }, inner);
        t->setMinimumHeight(minTileHeight);
        return t;
    };
    bool anyPopular = false;
    for (const auto& c : shown)
        anyPopular = anyPopular || c.isPopular;
    // The popular section appears only if the filtered list has a popular entry, and such an entry
    // is listed again under the whole list. With A popular and B not, the rows are A under the
    // first header, then A and B under the second.
    if (anyPopular) {
        sections->addWidget(sectionHeader(QStringLiteral("Popular Industries"), inner));
        for (const auto& c : shown) {
            if (c.isPopular)
                sections->addWidget(tile(c));
        }
    }
    if (!shown.empty()) {
        sections->addWidget(sectionHeader(QStringLiteral("All Industries"), inner));
        for (const auto& c : shown)
            sections->addWidget(tile(c));
    } else {
        auto* none = new QLabel(QStringLiteral("No industries found"), inner);
        none->setObjectName(QStringLiteral("businessCategoryNone"));
        none->setAlignment(Qt::AlignCenter);
        none->setFont(AppTheme::baseFont(noneSize));
        none->setStyleSheet(QStringLiteral("color:%1;padding:16px;").arg(cssColor(AppColors::textGrey)));
        sections->addWidget(none);
    }
    // Takes up the spare height, so that a few rows stay together at the top instead of being
    // spread over the view.
    sections->addStretch(1);
}

QLineEdit* makeSearchField(QWidget* parent)
{
    auto* search = new QLineEdit(parent);
    search->setObjectName(QStringLiteral("businessCategorySearch"));
    search->setPlaceholderText(QStringLiteral("Search industries..."));
    search->addAction(AppIcons::icon(AppIcons::Icon::search, 18, AppColors::primaryBlue), QLineEdit::LeadingPosition);
    search->setMinimumHeight(36);
    search->setStyleSheet(QStringLiteral("QLineEdit{background:#F1F3F6;border:none;border-radius:4px;padding:0 6px;}"
                                         "QLineEdit:focus{border:1px solid %1;}")
                              .arg(cssColor(AppColors::primaryBlue)));
    return search;
}

} // namespace

CategorySelectionSheet::CategorySelectionSheet(std::vector<BusinessCategoryModel> categories,
                                               std::optional<BusinessCategoryModel> selectedCategory, QWidget* parent)
    : QWidget(parent)
    , m_categories(std::move(categories))
    , m_selected(std::move(selectedCategory))
{
    setObjectName(QStringLiteral("businessCategorySheet"));
    auto* col = new QVBoxLayout(this);
    col->setContentsMargins(16, 8, 16, 0);
    col->setSpacing(8);
    auto* handle = new QWidget(this);
    handle->setFixedSize(40, 4);
    handle->setAttribute(Qt::WA_StyledBackground);
    handle->setStyleSheet(QStringLiteral("background:#C5CBD6;border-radius:2px;"));
    col->addWidget(handle, 0, Qt::AlignHCenter);
    auto* titleRow = new QHBoxLayout;
    auto* title = new QLabel(QStringLiteral("Select Industry Type"), this);
    title->setObjectName(QStringLiteral("businessCategorySheetTitle"));
    title->setFont(AppTheme::baseFont(18, QFont::DemiBold));
    title->setStyleSheet(QStringLiteral("color:%1;").arg(cssColor(AppColors::textDark)));
    titleRow->addWidget(title, 1);
    auto* close = new QToolButton(this);
    close->setObjectName(QStringLiteral("businessCategorySheetClose"));
    close->setIcon(AppIcons::icon(AppIcons::Icon::close, 22, AppColors::textDark));
    close->setIconSize(QSize(22, 22));
    close->setFixedSize(48, 48);
    close->setAutoRaise(true);
    close->setCursor(Qt::PointingHandCursor);
    connect(close, &QToolButton::clicked, this, [this] {
        if (ModalOverlay* o = ModalOverlay::of(this))
            o->closeWith();
    });
    titleRow->addWidget(close);
    col->addLayout(titleRow);
    m_search = makeSearchField(this);
    m_search->setMinimumHeight(48);
    connect(m_search, &QLineEdit::textChanged, this, &CategorySelectionSheet::render);
    col->addWidget(m_search);
    auto* divider = new QFrame(this);
    divider->setFrameShape(QFrame::HLine);
    divider->setStyleSheet(QStringLiteral("color:#E3E8F0;"));
    col->addWidget(divider);
    auto* scroll = new QScrollArea(this);
    scroll->setObjectName(QStringLiteral("businessCategorySheetList"));
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setWidgetResizable(true);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // Makes a finger drag scroll the list. TouchGesture reacts to touch only, so mouse clicks
    // still reach the rows as usual.
    QScroller::grabGesture(scroll->viewport(), QScroller::TouchGesture);
    // Dragging the list puts the on-screen keyboard away.
    connect(scroll->verticalScrollBar(), &QScrollBar::sliderPressed, this, [] {
        if (QInputMethod* im = QGuiApplication::inputMethod())
            im->hide();
    });
    auto* inner = new QWidget;
    inner->setStyleSheet(QStringLiteral("background:white;"));
    m_sections = new QVBoxLayout(inner);
    m_sections->setContentsMargins(0, 0, 0, 20);
    m_sections->setSpacing(0);
    // The scroll area takes ownership of inner, which was made without a parent. Qt wants the
    // layout to be set on the widget before this call, hence the order.
    scroll->setWidget(inner);
    col->addWidget(scroll, 1);
    // The first fill has to come last, since render() reads m_search and writes into m_sections.
    render();
}

int CategorySelectionSheet::heightFor(int windowHeight, int keyboardHeight)
{
    // With the keyboard up, the sheet takes the height left above it less 50 px; otherwise three
    // quarters of the window. In a window 800 high that is 450 over a keyboard of 300, and 600
    // without one. A low window can give a very small or negative value, so the caller applies a
    // minimum.
    return keyboardHeight > 0 ? windowHeight - keyboardHeight - 50 : int(0.75 * windowHeight);
}

void CategorySelectionSheet::render()
{
    // Becomes null when the sheet is destroyed, so a callback still held by a row then does
    // nothing.
    QPointer<CategorySelectionSheet> self(this);
    fillSections(m_sections, BusinessCategoryDropdown::filter(m_categories, m_search->text()), m_selected, 16,
                 [self](const BusinessCategoryModel& c) {
                     if (!self)
                         return;
                     // Only the id leaves the sheet, as the overlay's result. If the sheet is not
                     // in an overlay, a tap has no effect.
                     if (ModalOverlay* o = ModalOverlay::of(self))
                         o->closeWith(c.id);
                 },
                 48); // touch-sized rows
}

void CategorySelectionSheet::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    QPainterPath path;
    // The shape reaches 16 px below the widget, so its lower round corners fall outside the clip.
    // Only the top corners look round, and the lower edge ends straight.
    path.addRoundedRect(QRectF(rect()).adjusted(0, 0, 0, 16), 16, 16);
    p.setClipRect(rect());
    p.fillPath(path, Qt::white);
}

BusinessCategoryDropdown::BusinessCategoryDropdown(Options options, QWidget* parent)
    : QWidget(parent)
    , m_o(std::move(options))
{
    setObjectName(QStringLiteral("businessCategoryDropdown"));
    auto* col = bareLayout<QVBoxLayout>(this, 3);
    m_caption = new QLabel(m_o.label, this);
    m_caption->setFont(AppTheme::baseFont(12, QFont::Medium));
    m_caption->setStyleSheet(QStringLiteral("color:%1;").arg(cssColor(AppColors::textGrey)));
    col->addWidget(m_caption);
    m_box = new QWidget(this);
    m_box->setObjectName(QStringLiteral("businessCategoryBox"));
    m_box->setAttribute(Qt::WA_StyledBackground);
    m_box->setMinimumHeight(44);
    auto* row = new QHBoxLayout(m_box);
    row->setContentsMargins(12, 0, 12, 0);
    if (m_o.showPrefixIcon) {
        auto* icon = new QLabel(m_box);
        icon->setPixmap(FrameIcons::pixmap(FrameIcons::Icon::business, 20, m_o.enabled ? AppColors::primaryBlue : AppColors::textGrey));
        icon->setStyleSheet(QStringLiteral("border:none;"));
        row->addWidget(icon);
    }
    m_value = new QLabel(m_box);
    m_value->setObjectName(QStringLiteral("businessCategoryValue"));
    m_value->setFont(AppTheme::baseFont(15));
    row->addWidget(m_value, 1);
    m_arrow = new QLabel(m_box);
    row->addWidget(m_arrow);
    col->addWidget(m_box);
    setCursor(m_o.enabled ? Qt::PointingHandCursor : Qt::ArrowCursor);
    // Text, colours, arrow and border are all set there, so the three widgets it styles must exist
    // by now.
    renderField();
}

BusinessCategoryDropdown::~BusinessCategoryDropdown()
{
    // The panel and the backdrop are placed on the window, so they would outlive this widget while
    // their callbacks still hold `this`. They are therefore deleted at once and not through
    // deleteLater().
    if (m_panel)
        delete m_panel.data();
    if (m_backdrop)
        delete m_backdrop.data();
    if (m_sheet)
        m_sheet->closeWith();
}

std::vector<BusinessCategoryModel> BusinessCategoryDropdown::filter(const std::vector<BusinessCategoryModel>& all, const QString& query)
{
    // Lowercases both sides and looks for the query anywhere in the name or in an example, keeping
    // the order of the list. For a category "Bakery" with the example "Bread", the query "BRE"
    // becomes "bre" and matches through "bread". An empty query returns the whole list.
    const QString q = query.toLower();
    if (q.isEmpty())
        return all;
    std::vector<BusinessCategoryModel> out;
    for (const BusinessCategoryModel& c : all) {
        bool hit = c.name.toLower().contains(q);
        for (const QString& e : c.examples)
            hit = hit || e.toLower().contains(q);
        if (hit)
            out.push_back(c);
    }
    return out;
}

// Does not call onChanged, so a caller can use it from inside that callback without starting a
// loop.
void BusinessCategoryDropdown::setSelectedCategory(std::optional<BusinessCategoryModel> category)
{
    m_o.selectedCategory = std::move(category);
    renderField();
}

void BusinessCategoryDropdown::renderField()
{
    // The up arrow and the 2 px blue border follow isOpen(), which is why showPanel() and
    // removePanel() call this only after they have changed m_panel.
    const bool open = isOpen();
    m_value->setText(m_o.selectedCategory ? m_o.selectedCategory->name : QString());
    m_value->setStyleSheet(QStringLiteral("color:%1;border:none;").arg(cssColor(m_o.enabled ? AppColors::textDark : AppColors::textGrey)));
    m_arrow->setPixmap(FrameIcons::pixmap(open ? FrameIcons::Icon::arrowUp : FrameIcons::Icon::arrowDown, 20,
                                          m_o.enabled ? AppColors::primaryBlue : AppColors::textGrey));
    // Each arg() fills the lowest marker still open: first the border width, then its colour.
    m_box->setStyleSheet(QStringLiteral("#businessCategoryBox{background:white;border:%1px solid %2;border-radius:4px;}")
                             .arg(open ? 2 : 1)
                             .arg(cssColor(open ? AppColors::primaryBlue : QColor(0x9E, 0x9E, 0x9E))));
}

void BusinessCategoryDropdown::mouseReleaseEvent(QMouseEvent* event)
{
    if (event->button() == Qt::LeftButton)
        toggle();
    QWidget::mouseReleaseEvent(event);
}

// Closes what is open; otherwise chooses between the two forms. A disabled field ignores the click
// altogether.
void BusinessCategoryDropdown::toggle()
{
    if (!m_o.enabled)
        return;
    if (isOpen()) {
        removePanel();
        return;
    }
    // Either sign is enough: a narrow window gets the sheet even outside phone layout, and phone
    // layout gets it at any width.
    if (window()->width() < LayoutMode::kPhoneBelow || LayoutMode::instance().isPhone()) {
        showMobileBottomSheet();
        return;
    }
    showPanel();
}

void BusinessCategoryDropdown::showMobileBottomSheet()
{
    if (m_sheet)
        return;
    QWidget* win = window();
    auto* sheet = new CategorySelectionSheet(m_o.categories, m_o.selectedCategory);
    // The minimum of 120 keeps the sheet usable when little room is left: a window 300 high with a
    // keyboard of 200 would give 50. The height is worked out once, from the keyboard as it stands
    // at opening.
    sheet->setFixedHeight(std::max(120, CategorySelectionSheet::heightFor(win->height(), OnScreenKeyboard::coveredHeight(win))));
    ModalOverlay::Options o;
    o.placement = ModalOverlay::Placement::bottom;
    o.barrierColor = Qt::transparent;
    o.maxHeightFactor = 1.0;
    auto* overlay = new ModalOverlay(this, sheet, o);
    m_sheet = overlay;
    overlay->open();
    QPointer<BusinessCategoryDropdown> self(this);
    connect(overlay, &ModalOverlay::closed, this, [self](const QVariant& result) {
        // An invalid result means the sheet was closed without a choice, and onChanged is then not
        // called.
        if (!self || !result.isValid())
            return;
        const QString id = result.toString();
        // The id is turned back into the dropdown's own category object; an id that is not in the
        // list is ignored.
        for (const BusinessCategoryModel& c : self->m_o.categories) {
            if (c.id == id) {
                if (self->m_o.onChanged)
                    self->m_o.onChanged(c);
                return;
            }
        }
    });
}

void BusinessCategoryDropdown::showPanel()
{
    QWidget* win = window();
    // Window coordinates are needed because the panel is placed on the window, where the
    // dropdown's parents cannot clip it.
    const QPoint top = m_box->mapTo(win, QPoint(0, 0));
    const int H = win->height();
    const int h = m_box->height();
    const int spaceBelow = H - top.y() - h - 16;
    const int spaceAbove = top.y() - 16;
    // Opens upward only if less than 200 px are free below and there is more room above. In a
    // window 700 high with a 44 px box at y = 600, 40 px are free below and 584 above, so it goes
    // upward; the height is capped at half the window, 350, and the panel starts at y = 250.
    m_upward = spaceBelow < 200 && spaceAbove > spaceBelow;
    // At least 150 high, at most half the window; on a very low window the half wins.
    const int maxHeight = std::max(std::min(std::max(m_upward ? spaceAbove : spaceBelow, 150), H / 2), std::min(150, H - 32));
    // Shown before the panel exists, and the panel is raised at the end, so the panel lies on top
    // and only presses beside it arrive here.
    m_backdrop = new CategoryBackdrop(win, [this] { removePanel(); });
    m_backdrop->show();
    auto* panel = styledFrame(win, QStringLiteral("businessCategoryPanel"),
                              QStringLiteral("#businessCategoryPanel{background:white;border:1px solid #DDDDDD;border-radius:4px;}"));
    addDropShadow(panel, 16, QPointF(0, 4), 60);
    auto* col = new QVBoxLayout(panel);
    col->setContentsMargins(8, 8, 8, 8);
    col->setSpacing(6);
    m_search = makeSearchField(panel);
    connect(m_search, &QLineEdit::textChanged, this, [this] { renderSections(); });
    col->addWidget(m_search);
    auto* scroll = new QScrollArea(panel);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setWidgetResizable(true);
    auto* inner = new QWidget;
    m_sections = new QVBoxLayout(inner);
    m_sections->setContentsMargins(0, 0, 0, 0);
    m_sections->setSpacing(0);
    scroll->setWidget(inner);
    col->addWidget(scroll, 1);
    // Set before renderField() at the end, which has to find the panel open to draw the open look.
    // renderSections() needs m_search and m_sections, both set above.
    m_panel = panel;
    renderSections();
    const int w = m_box->width();
    const int height = maxHeight;
    // The panel is as wide as the box and touches it. Opening downward from a 44 px box at y =
    // 100, it starts at y = 144; upward, its lower edge meets the top of the box.
    panel->setGeometry(top.x(), m_upward ? top.y() - height : top.y() + h, w, height);
    panel->show();
    panel->raise();
    renderField();
}

void BusinessCategoryDropdown::renderSections()
{
    // removePanel() clears this pointer, so with the panel closed there is nothing to fill.
    if (!m_sections)
        return;
    fillSections(m_sections, filter(m_o.categories, m_search ? m_search->text() : QString()), m_o.selectedCategory, 14,
                 [this](const BusinessCategoryModel& c) {
                     // The category is the copy held by the clicked tile. removePanel() only
                     // schedules that tile's deletion, so tile and copy last until this callback
                     // has returned. Calling onChanged first also lets the redraw in removePanel()
                     // show a selection the callback has just set.
                     if (m_o.onChanged)
                         m_o.onChanged(c);
                     removePanel();
                 });
}

// Often runs inside a mouse handler of a tile or of the backdrop. The widgets are therefore hidden
// at once but deleted from the event loop, since deleting them here would destroy the object whose
// handler is still running.
void BusinessCategoryDropdown::removePanel()
{
    if (m_panel) {
        m_panel->hide();
        m_panel->deleteLater();
    }
    if (m_backdrop) {
        m_backdrop->hide();
        m_backdrop->deleteLater();
    }
    // Cleared now and not when the deletion happens: the field must count as closed for the redraw
    // below, and m_search and m_sections point into the panel that is about to go.
    m_panel = nullptr;
    m_backdrop = nullptr;
    m_search = nullptr;
    m_sections = nullptr;
    renderField();
}

ModalOverlay* BusinessCategoryDropdown::sheet() const
{
    return m_sheet;
}
