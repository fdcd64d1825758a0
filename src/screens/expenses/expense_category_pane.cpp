#include "screens/expenses/expense_category_pane.h"

#include "generated/app_localizations.h"
#include "screens/expenses/expense_icons.h"
#include "screens/expenses/expense_tree.h"
#include "utils/app_colors.h"
#include "widgets/common/app_icons.h"
#include "widgets/common/circular_progress_indicator.h"
#include "widgets/common/frame_icons.h"
#include "widgets/common/tap_frame.h"
#include "widgets/empty_state_message.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QMenu>
#include <QMouseEvent>
#include <QPushButton>
#include <QScrollArea>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

QString paneCardStyle(const QString& name, bool selected, double selectedWidth, const QColor& idleBorder, const QColor& idleFill = Qt::white)
{
    QColor fill = AppColors::primaryBlue;
    fill.setAlphaF(0.08);
    return QStringLiteral("#%1 { background: %2; border: %3px solid %4; border-radius: 8px; } #%1 QLabel { border: none; background: transparent; }")
        .arg(name, selected ? fill.name(QColor::HexArgb) : idleFill.name(QColor::HexArgb))
        .arg(selected ? selectedWidth : 1.0)
        .arg((selected ? AppColors::primaryBlue : idleBorder).name(QColor::HexArgb));
}

// A category's card in the pane: named `name` and marked with the category's id and whether it is
// the one selected, which its look shows with a border `selectedWidth` wide.
void markCategoryCard(QWidget* card, const QString& name, const QString& categoryId, bool selected, double selectedWidth)
{
    card->setObjectName(name);
    card->setProperty("categoryId", categoryId);
    card->setProperty("selected", selected);
    card->setStyleSheet(paneCardStyle(QStringLiteral("%1[categoryId=\"%2\"]").arg(name, categoryId), selected, selectedWidth, AppColors::border));
}

QLabel* paneGlyph(expense_icons::Glyph glyph, int size, const QColor& color, QWidget* parent)
{
    auto* l = new QLabel(parent);
    l->setPixmap(expense_icons::pixmap(glyph, size, color));
    l->setFixedSize(size + 4, size + 4);
    return l;
}

QLabel* paneLabel(const QString& value, const QString& css, QWidget* parent, bool elide = false)
{
    auto* l = new QLabel(value, parent);
    l->setStyleSheet(css);
    if (elide) {
        l->setMinimumWidth(10);
        l->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    }
    return l;
}

QToolButton* paneAddButton(QWidget* parent, const QString& objectName)
{
    auto* b = new QToolButton(parent);
    b->setObjectName(objectName);
    b->setToolTip(loc("expenseAddSubCategory"));
    b->setIcon(expense_icons::icon(expense_icons::Glyph::add, 16, AppColors::primaryBlue));
    b->setCursor(Qt::PointingHandCursor);
    b->setStyleSheet(QStringLiteral("QToolButton { border: 1px solid %1; border-radius: 4px; background: white; padding: 2px; }")
                         .arg(cssColor(AppColors::primaryBlue)));
    return b;
}

} // namespace

ExpenseTapFrame::ExpenseTapFrame(std::function<void()> onTap, QWidget* parent)
    : QFrame(parent)
    , m_onTap(std::move(onTap))
{
    setCursor(Qt::PointingHandCursor);
}

void ExpenseTapFrame::mouseReleaseEvent(QMouseEvent* event)
{
    if (isTapRelease(this, event) && m_onTap)
        m_onTap();
    QFrame::mouseReleaseEvent(event);
}

ExpenseCategoryPane::ExpenseCategoryPane(Callbacks callbacks, QWidget* parent)
    : QWidget(parent)
    , m_c(std::move(callbacks))
{
    setObjectName(QStringLiteral("expenseCategoryPane"));
    setAttribute(Qt::WA_StyledBackground);
    setStyleSheet(QStringLiteral("#expenseCategoryPane { background: #FAFBFC; }"));
    setFixedWidth(350);
    auto* col = new QVBoxLayout(this);
    col->setContentsMargins(12, 14, 12, 8);
    col->setSpacing(10);
    auto* header = new QHBoxLayout();
    header->addWidget(paneGlyph(expense_icons::Glyph::category, 20, AppColors::primaryBlue, this));
    header->addWidget(paneLabel(loc("expenseCategoriesTitle"), QStringLiteral("font-size: 18px; font-weight: bold; color: %1;").arg(cssColor(AppColors::textDark)), this), 1);
    auto* add = paneAddButton(this, QStringLiteral("expenseHeaderAddCategory"));
    connect(add, &QToolButton::clicked, this, [this] {
        if (m_c.onAddFromHeader)
            m_c.onAddFromHeader();
    });
    m_addButton = add;
    header->addWidget(add);
    col->addLayout(header);
    m_bodyLayout = new QVBoxLayout();
    m_bodyLayout->setContentsMargins(0, 0, 0, 0);
    col->addLayout(m_bodyLayout, 1);
}

void ExpenseCategoryPane::render(const ExpenseCategoryState& state, const Rights& rights, const QSet<QString>& expanded)
{
    m_addButton->setVisible(rights.addCategory);
    if (m_content) {
        m_bodyLayout->removeWidget(m_content);
        m_content->hide();
        m_content->deleteLater();
        m_content = nullptr;
    }
    if (std::holds_alternative<ExpenseCategoryLoading>(state)) {
        m_content = progressPage(this);
    } else if (const auto* failed = std::get_if<ExpenseCategoryError>(&state)) {
        m_content = new EmptyStateMessage(AppIcons::pixmap(AppIcons::Icon::errorOutline, 48, AppColors::errorRed),
                                          loc("expenseErrorLoadingCategories"), failed->message, this);
    } else if (const auto* loaded = std::get_if<ExpenseCategoryLoaded>(&state); loaded && loaded->categories.empty()) {
        m_content = new EmptyStateMessage(expense_icons::pixmap(expense_icons::Glyph::category, 48, AppColors::primaryBlue), loc("expenseNoCategoriesYet"),
                                          loc("expenseAddFirstCategory"), this);
    } else if (loaded) {
        const auto tree = ExpenseCategoryTree::build(loaded->categories);
        const std::optional<QString> selectedId = loaded->selectedCategory ? std::optional(loaded->selectedCategory->id) : std::nullopt;
        auto* scroll = new QScrollArea(this);
        scroll->setObjectName(QStringLiteral("expenseCategoryTree"));
        scroll->setWidgetResizable(true);
        scroll->setFrameShape(QFrame::NoFrame);
        scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        scroll->setStyleSheet(QStringLiteral("QScrollArea, QScrollArea > QWidget > QWidget { background: transparent; }"));
        auto* body = new QWidget(scroll);
        auto* col = new QVBoxLayout(body);
        col->setContentsMargins(0, 0, 4, 0);
        col->setSpacing(8);
        col->addWidget(buildAllCard(!selectedId, body));
        for (const auto& main : tree.mains)
            col->addWidget(buildGroup(main, tree.subsOf(main.id), selectedId, rights, expanded.contains(main.id), body));
        if (!tree.orphans.empty())
            col->addWidget(buildOrphanSection(tree.orphans, selectedId, body));
        col->addStretch(1);
        scroll->setWidget(body);
        m_content = scroll;
    } else {
        m_content = new QWidget(this);
    }
    m_bodyLayout->addWidget(m_content);
}

QWidget* ExpenseCategoryPane::buildAllCard(bool selected, QWidget* parent)
{
    auto* card = new ExpenseTapFrame(m_c.onAll, parent);
    card->setObjectName(QStringLiteral("expenseAllCard"));
    card->setProperty("selected", selected);
    card->setStyleSheet(paneCardStyle(card->objectName(), selected, 2, AppColors::border));
    auto* row = new QHBoxLayout(card);
    row->setContentsMargins(12, 10, 12, 10);
    auto* icon = new QLabel(card);
    icon->setPixmap(FrameIcons::pixmap(FrameIcons::Icon::list, 20, AppColors::primaryBlue));
    row->addWidget(icon);
    auto* texts = new QVBoxLayout();
    texts->setSpacing(1);
    texts->addWidget(paneLabel(loc("expenseAll"), QStringLiteral("font-size: 15px; font-weight: bold; color: %1;").arg(cssColor(AppColors::textDark)), card));
    texts->addWidget(paneLabel(loc("expenseViewAll"), QStringLiteral("font-size: 12px; color: %1;").arg(cssColor(AppColors::textGrey)), card, true));
    row->addLayout(texts, 1);
    return card;
}

QWidget* ExpenseCategoryPane::buildGroup(const ExpenseCategoryModel& main, const std::vector<ExpenseCategoryModel>& subs,
                                         const std::optional<QString>& selectedId, const Rights& rights, bool expanded, QWidget* parent)
{
    const bool selected = selectedId == main.id;
    auto* group = new QFrame(parent);
    markCategoryCard(group, QStringLiteral("expenseMainGroup"), main.id, selected, 2);
    auto* col = new QVBoxLayout(group);
    col->setContentsMargins(0, 0, 0, expanded ? 8 : 0);
    col->setSpacing(4);
    auto* header = new ExpenseTapFrame([this, main] { m_c.onMain(main); }, group);
    header->setObjectName(QStringLiteral("expenseMainHeader"));
    auto* row = new QHBoxLayout(header);
    row->setContentsMargins(12, 10, 8, 10);
    row->addWidget(paneGlyph(expense_icons::Glyph::folder, 18, AppColors::primaryBlue, header));
    auto* name = paneLabel(expense_codes::displayName(main), QStringLiteral("font-size: 15px; font-weight: bold; color: %1;").arg(cssColor(AppColors::textDark)), header, true);
    name->setObjectName(QStringLiteral("expenseMainName"));
    row->addWidget(name, 1);
    if (rights.addExpense) {
        auto* add = paneAddButton(header, QStringLiteral("expenseAddUnderMain"));
        connect(add, &QToolButton::clicked, this, [this, main] { m_c.onAddUnder(main); });
        row->addWidget(add);
    }
    auto* arrow = new QLabel(header);
    arrow->setPixmap(FrameIcons::pixmap(expanded ? FrameIcons::Icon::arrowUp : FrameIcons::Icon::arrowDown, 18, AppColors::textGrey));
    row->addWidget(arrow);
    col->addWidget(header);
    if (!expanded)
        return group;
    if (subs.empty()) {
        auto* none = paneLabel(loc("expenseNoSubCategoriesYet"), QStringLiteral("font-size: 13px; font-style: italic; color: %1;").arg(cssColor(AppColors::textGrey)), group);
        none->setObjectName(QStringLiteral("expenseNoSubCategories"));
        none->setContentsMargins(40, 0, 0, 4);
        col->addWidget(none);
    }
    for (const auto& sub : subs) {
        auto* wrap = new QWidget(group);
        auto* indent = new QHBoxLayout(wrap);
        indent->setContentsMargins(20, 0, 8, 0);
        indent->addWidget(buildSubRow(sub, selectedId == sub.id, rights, wrap));
        col->addWidget(wrap);
    }
    return group;
}

QWidget* ExpenseCategoryPane::buildSubRow(const ExpenseCategoryModel& sub, bool selected, const Rights& rights, QWidget* parent)
{
    auto* row = new ExpenseTapFrame([this, sub] { m_c.onSub(sub); }, parent);
    markCategoryCard(row, QStringLiteral("expenseSubRow"), sub.id, selected, 1.5);
    auto* line = new QHBoxLayout(row);
    line->setContentsMargins(8, 6, 4, 6);
    line->addWidget(paneGlyph(expense_icons::Glyph::subArrow, 14, AppColors::textGrey, row));
    auto* texts = new QVBoxLayout();
    texts->setSpacing(0);
    auto* name = paneLabel(sub.name, QStringLiteral("font-size: 14px; font-weight: 600; color: %1;").arg(cssColor(AppColors::textDark)), row, true);
    name->setObjectName(QStringLiteral("expenseSubName"));
    texts->addWidget(name);
    if (sub.description && !sub.description->isEmpty())
        texts->addWidget(paneLabel(*sub.description, QStringLiteral("font-size: 11px; color: %1;").arg(cssColor(AppColors::textGrey)), row, true));
    line->addLayout(texts, 1);
    if (!sub.isSystem && (rights.editCategory || rights.deleteCategory)) {
        auto* menuButton = new QToolButton(row);
        menuButton->setObjectName(QStringLiteral("expenseSubMenu"));
        menuButton->setIcon(expense_icons::icon(expense_icons::Glyph::dots, 16, AppColors::textDark));
        menuButton->setPopupMode(QToolButton::InstantPopup);
        menuButton->setStyleSheet(QStringLiteral("QToolButton { border: none; } QToolButton::menu-indicator { image: none; }"));
        auto* menu = new QMenu(menuButton);
        if (rights.editCategory) {
            QAction* edit = menu->addAction(FrameIcons::icon(FrameIcons::Icon::edit, 14, AppColors::textDark), loc("expenseEdit"));
            edit->setData(QStringLiteral("edit"));
            connect(edit, &QAction::triggered, this, [this, sub] { m_c.onEditSub(sub); });
        }
        if (rights.deleteCategory) {
            QAction* remove = menu->addAction(FrameIcons::icon(FrameIcons::Icon::dash, 14, AppColors::errorRed), loc("delete"));
            remove->setData(QStringLiteral("delete"));
            connect(remove, &QAction::triggered, this, [this, sub] { m_c.onDeleteSub(sub); });
        }
        menuButton->setMenu(menu);
        line->addWidget(menuButton);
    }
    return row;
}

QWidget* ExpenseCategoryPane::buildOrphanSection(const std::vector<ExpenseCategoryModel>& orphans, const std::optional<QString>& selectedId,
                                                 QWidget* parent)
{
    const QColor amber = QColor::fromRgb(0xFFA000);
    auto* section = new QFrame(parent);
    section->setObjectName(QStringLiteral("expenseOrphanSection"));
    QColor fill = amber;
    fill.setAlphaF(0.08);
    section->setStyleSheet(QStringLiteral("#expenseOrphanSection { background: %1; border: 1px solid %2; border-radius: 8px; } #expenseOrphanSection QLabel { border: none; background: transparent; }")
                               .arg(fill.name(QColor::HexArgb), amber.name()));
    auto* col = new QVBoxLayout(section);
    col->setContentsMargins(10, 10, 10, 10);
    col->setSpacing(6);
    auto* head = new QHBoxLayout();
    head->addWidget(paneGlyph(expense_icons::Glyph::warning, 18, amber.darker(120), section));
    head->addWidget(paneLabel(loc("expenseUncategorized"), QStringLiteral("font-size: 14px; font-weight: bold; color: %1;").arg(cssColor(AppColors::textDark)), section), 1);
    col->addLayout(head);
    auto* hint = paneLabel(loc("expenseMoveHint"), QStringLiteral("font-size: 11px; color: %1;").arg(cssColor(AppColors::textGrey)), section);
    hint->setWordWrap(true);
    col->addWidget(hint);
    for (const auto& orphan : orphans) {
        const bool selected = selectedId == orphan.id;
        auto* row = new ExpenseTapFrame([this, orphan] { m_c.onOrphan(orphan); }, section);
        markCategoryCard(row, QStringLiteral("expenseOrphanRow"), orphan.id, selected, 1.5);
        auto* line = new QHBoxLayout(row);
        line->setContentsMargins(8, 4, 4, 4);
        line->addWidget(paneGlyph(expense_icons::Glyph::question, 16, AppColors::textGrey, row));
        auto* name = paneLabel(orphan.name, QStringLiteral("font-size: 14px; font-weight: 600; color: %1;").arg(cssColor(AppColors::textDark)), row, true);
        name->setObjectName(QStringLiteral("expenseOrphanName"));
        line->addWidget(name, 1);
        auto* move = new QPushButton(expense_icons::icon(expense_icons::Glyph::moveTo, 16, AppColors::primaryBlue), loc("expenseMoveTo"), row);
        move->setObjectName(QStringLiteral("expenseMoveTo"));
        move->setFlat(true);
        move->setCursor(Qt::PointingHandCursor);
        move->setStyleSheet(QStringLiteral("QPushButton { border: none; color: %1; font-weight: 600; padding: 4px; }").arg(cssColor(AppColors::primaryBlue)));
        connect(move, &QPushButton::clicked, this, [this, orphan] { m_c.onMove(orphan); });
        line->addWidget(move);
        col->addWidget(row);
    }
    return section;
}
