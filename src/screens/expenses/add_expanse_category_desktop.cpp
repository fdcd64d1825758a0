#include "screens/expenses/add_expanse_category_desktop.h"

#include "cubit/expense_category/expense_category_cubit.h"
#include "generated/app_localizations.h"
#include "screens/expenses/expense_form_parts.h"
#include "screens/expenses/expense_icons.h"
#include "screens/expenses/expense_tree.h"
#include "composition/service_locator.h"
#include "utils/app_colors.h"
#include "widgets/common/common_snackbar.h"
#include "widgets/common/dialog_card.h"
#include "widgets/common/modal_overlay.h"
#include "widgets/common/plain_pick_lists.h"
#include "widgets/common/right_side_modal.h"

#include <QComboBox>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QVBoxLayout>

AddExpanseCategoryDesktop::AddExpanseCategoryDesktop(std::optional<ExpenseCategoryModel> category, std::optional<QString> parentId,
                                                     QWidget* parent)
    : QWidget(parent)
    , m_category(std::move(category))
    , m_categoryCubit(std::shared_ptr<ExpenseCategoryCubit>(getIt().create<ExpenseCategoryCubit>().release()))
    , m_selectedParentId(m_category ? m_category->parentCategoryId : std::move(parentId))
{
    setObjectName(QStringLiteral("addExpanseCategory"));
    setAttribute(Qt::WA_StyledBackground);
    setStyleSheet(QStringLiteral("#addExpanseCategory { background: white; }"));
    auto* root = new QVBoxLayout(this);
    root->setContentsMargins(0, 0, 0, 0);
    const auto bar = expense_form_parts::formBar(this, isEditMode() ? loc("expenseEditSubCategory") : loc("expenseAddSubCategory"), false, [this] {
        if (!closeRightSideModal(this))
            close();
    });
    m_save = bar.save;
    m_save->setObjectName(QStringLiteral("categorySave"));
    connect(m_save, &QPushButton::clicked, this, [this] { onSave(); });
    root->addWidget(bar.widget);
    auto* body = new QWidget(this);
    auto* col = new QVBoxLayout(body);
    col->setContentsMargins(24, 16, 24, 24);
    col->setSpacing(12);
    AppDropdown::Options p;
    p.label = loc("expenseParentCategory");
    p.hintText = loc("expenseParentCategory");
    p.onChanged = [this](const QVariant& v) { m_selectedParentId = v.toString(); };
    p.validator = [](const QVariant& v) -> std::optional<QString> {
        if (!v.isValid() || v.toString().isEmpty())
            return loc("expenseSelectParentCategory");
        return std::nullopt;
    };
    m_parent = new AppDropdown(p, body);
    m_parent->setObjectName(QStringLiteral("categoryParent"));
    m_parent->comboBox()->setEnabled(!isEditMode());
    col->addWidget(m_parent);
    m_name = expense_form_parts::textField(loc("expenseSubCategoryName"), body, [](const QString& t) -> std::optional<QString> {
        if (t.trimmed().isEmpty())
            return loc("expenseProvideCategoryName");
        return std::nullopt;
    });
    m_name->setObjectName(QStringLiteral("categoryName"));
    col->addWidget(m_name);
    CommonTextField::Options d;
    d.keyboardType = CommonTextField::KeyboardType::multiline;
    d.alignLabelWithHint = true;
    m_description = new CommonTextField(loc("expenseDescriptionOptional"), d, body);
    m_description->setObjectName(QStringLiteral("categoryDescription"));
    expense_form_parts::hideScrollBar(m_description);
    col->addWidget(m_description);
    col->addStretch(1);
    root->addWidget(body, 1);
    if (m_category) {
        m_name->setText(m_category->name);
        m_description->setText(m_category->description.value_or(QString()));
    }
    connect(m_categoryCubit.get(), &CubitBase::changed, this, &AddExpanseCategoryDesktop::onState);
    fillParents();
    m_categoryCubit->loadCategories();
}

AddExpanseCategoryDesktop::~AddExpanseCategoryDesktop() { m_categoryCubit->close(); }

void AddExpanseCategoryDesktop::setSelectedParentId(std::optional<QString> id)
{
    m_selectedParentId = std::move(id);
    fillParents();
}

void AddExpanseCategoryDesktop::fillParents()
{
    QComboBox* combo = m_parent->comboBox();
    combo->clear();
    for (const auto& c : m_mains)
        combo->addItem(expense_codes::displayName(c), c.id);
    m_parent->setValue(m_selectedParentId ? QVariant(*m_selectedParentId) : QVariant());
}

void AddExpanseCategoryDesktop::onState()
{
    const auto& state = m_categoryCubit->state();
    if (const auto* loaded = std::get_if<ExpenseCategoryLoaded>(&state)) {
        m_mains = expense_codes::sortedMains(loaded->categories);
        fillParents();
        return;
    }
    if (m_done)
        return;
    if (const auto* failed = std::get_if<ExpenseCategoryError>(&state)) {
        CommonSnackbar::showError(failed->message);
        return;
    }
    const bool added = std::holds_alternative<ExpenseCategoryAdded>(state);
    if (added || std::holds_alternative<ExpenseCategoryUpdated>(state)) {
        m_done = true;
        CommonSnackbar::showSuccess(added ? loc("itemsCategoryAdded") : loc("itemsCategoryUpdatedMessage"));
        if (!closeRightSideModal(this, QVariant(true)))
            close();
    }
}

QCoro::Task<void> AddExpanseCategoryDesktop::onSave()
{
    if (m_saving || m_done)
        co_return;
    const bool parentValid = isEditMode() || m_parent->validate();
    const bool nameValid = m_name->validate();
    if (!parentValid || !nameValid)
        co_return;
    if (m_categoryCubit->isBusy()) {
        CommonSnackbar::showError(loc("expenseBusy"));
        co_return;
    }
    QPointer<AddExpanseCategoryDesktop> self(this);
    std::shared_ptr<ExpenseCategoryCubit> cubit = m_categoryCubit;
    m_saving = true;
    m_save->setEnabled(false);
    const QString name = m_name->text().trimmed();
    const QString text = m_description->text().trimmed();
    const std::optional<QString> description = text.isEmpty() ? std::nullopt : std::optional(text);
    if (m_category) {
        ExpenseCategoryModel copy = *m_category;
        copy.name = name;
        copy.description = description;
        QCoro::Task<void> call = cubit->updateCategory(copy);
        co_await std::move(call);
    } else {
        QCoro::Task<void> call = cubit->addCategory(description, name, m_selectedParentId);
        co_await std::move(call);
    }
    if (!self)
        co_return;
    m_saving = false;
    m_save->setEnabled(!m_done);
}

MoveCategoryDialog::MoveCategoryDialog(const ExpenseCategoryModel& category, const std::vector<ExpenseCategoryModel>& mainCategories,
                                       QWidget* parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("moveCategoryDialog"));
    auto* col = new QVBoxLayout(this);
    col->setContentsMargins(20, 16, 20, 12);
    col->setSpacing(10);
    auto* title = new QLabel(loc("expenseMoveCategoryTitle"), this);
    title->setStyleSheet(QStringLiteral("font-weight: bold; font-size: 17px; color: %1;").arg(cssColor(AppColors::textDark)));
    col->addWidget(title);
    auto* question = new QLabel(locFormat("expenseMoveQuestion", {category.name}), this);
    question->setObjectName(QStringLiteral("moveCategoryQuestion"));
    question->setWordWrap(true);
    col->addWidget(question);
    for (const auto& main : mainCategories) {
        auto* row = new QPushButton(expense_icons::icon(expense_icons::Glyph::folder, 18, AppColors::primaryBlue), expense_codes::displayName(main), this);
        row->setObjectName(QStringLiteral("moveCategoryChoice"));
        row->setProperty("categoryId", main.id);
        row->setCursor(Qt::PointingHandCursor);
        row->setStyleSheet(QStringLiteral("QPushButton { text-align: left; padding: 8px 10px; border: 1px solid %1; border-radius: 6px; background: white; }"
                                          "QPushButton:hover { background: %2; }")
                               .arg(cssColor(AppColors::border), cssColor(AppColors::secondaryBlue)));
        const QString id = main.id;
        connect(row, &QPushButton::clicked, this, [this, id] {
            if (ModalOverlay* o = ModalOverlay::of(this))
                o->closeWith(id);
        });
        col->addWidget(row);
    }
    auto* cancel = new QPushButton(loc("cancel"), this);
    cancel->setObjectName(QStringLiteral("moveCategoryCancel"));
    cancel->setFlat(true);
    cancel->setStyleSheet(QStringLiteral("QPushButton { color: %1; border: none; padding: 6px 12px; font-weight: 600; }").arg(cssColor(AppColors::primaryBlue)));
    connect(cancel, &QPushButton::clicked, this, [this] {
        if (ModalOverlay* o = ModalOverlay::of(this))
            o->closeWith();
    });
    col->addWidget(cancel, 0, Qt::AlignRight);
    setMinimumWidth(360);
}

QCoro::Task<std::optional<QString>> MoveCategoryDialog::show(ExpenseCategoryModel category, QWidget* context,
                                                             std::vector<ExpenseCategoryModel> mainCategories)
{
    ModalOverlay::Options o;
    o.maxWidth = 440;
    auto* card = new DialogCard(16);
    card->setBody(new MoveCategoryDialog(category, mainCategories));
    auto* overlay = new ModalOverlay(context, card, o);
    overlay->open();
    QCoro::Task<QVariant> waiting = overlay->result();
    const QVariant result = co_await std::move(waiting);
    if (result.typeId() == QMetaType::QString && !result.toString().isEmpty())
        co_return result.toString();
    co_return std::nullopt;
}
