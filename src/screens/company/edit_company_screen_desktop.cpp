#include "screens/company/edit_company_screen_desktop.h"

#include "cubit/company/company_cubit.h"
#include "db/repositories/business_category_repository.h"
#include "db/repositories/state_repository.h"
#include "generated/app_localizations.h"
#include "service_locator.h"
#include "services/session_manager.h"
#include "theme/app_colors.h"
#include "theme/app_theme.h"
#include "utils/logger/logger.h"
#include "utils/utills.h"
#include "widgets/common/app_icons.h"
#include "widgets/common/business_category_dropdown.h"
#include "widgets/common/common_text_field.h"
#include "widgets/common/custom_button.h"
#include "widgets/common/custom_searchable_dropdown_desktop.h"
#include "widgets/common/frame_icons.h"
#include "widgets/common/image_selector_widget.h"
#include "widgets/common/right_side_modal.h"

#include <QGraphicsDropShadowEffect>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QScrollArea>
#include <QVBoxLayout>

#include <exception>

namespace {

CommonTextField* textField(const QString& label, const QString& value, QWidget* parent, CommonTextField::Options o = {})
{
    o.initialValue = value;
    o.maxLines = 1;
    return new CommonTextField(label, o, parent);
}

QWidget* sectionHeading(const QPixmap& icon, const QString& text, QWidget* parent)
{
    auto* w = new QWidget(parent);
    auto* row = new QHBoxLayout(w);
    row->setContentsMargins(0, 0, 0, 0);
    auto* i = new QLabel(w);
    i->setPixmap(icon);
    row->addWidget(i);
    auto* t = new QLabel(text, w);
    t->setFont(AppTheme::baseFont(15, QFont::Bold));
    t->setStyleSheet(QStringLiteral("color:%1;").arg(cssColor(AppColors::textDark)));
    row->addWidget(t, 1);
    return w;
}

QString trimmedOr(const std::optional<QString>& v) { return v.value_or(QString()); }

} // namespace

std::optional<QString> EditCompanyScreenDesktop::checkGstin(const QString& text)
{
    return CompanyCubit::gstinError(text);
}

EditCompanyScreenDesktop::EditCompanyScreenDesktop(CompanyModel company, QWidget* parent)
    : QWidget(parent)
    , m_company(std::move(company))
    , m_logo(m_company.logo)
{
    setObjectName(QStringLiteral("editCompanyScreen"));
    setAttribute(Qt::WA_StyledBackground);
    setStyleSheet(QStringLiteral("#editCompanyScreen{background:white;}"));
    auto* col = new QVBoxLayout(this);
    col->setContentsMargins(0, 0, 0, 0);
    col->setSpacing(0);

    auto* bar = new QWidget(this);
    bar->setObjectName(QStringLiteral("editCompanyBar"));
    bar->setAttribute(Qt::WA_StyledBackground);
    bar->setStyleSheet(QStringLiteral("#editCompanyBar{border-bottom:1px solid %1;background:white;}").arg(cssColor(AppColors::border)));
    auto* barRow = new QHBoxLayout(bar);
    barRow->setContentsMargins(16, 10, 16, 10);
    auto* back = new QPushButton(bar);
    back->setObjectName(QStringLiteral("editCompanyBack"));
    back->setProperty("variant", QStringLiteral("icon"));
    back->setIcon(AppIcons::icon(AppIcons::Icon::back, 22, AppColors::textDark));
    back->setToolTip(loc("back"));
    back->setFixedSize(36, 36);
    connect(back, &QPushButton::clicked, this, [this] { closeRightSideModal(this); });
    barRow->addWidget(back);
    barRow->addStretch(1);
    auto* saveButton = new CustomButton(loc("save"), [this] { save(); }, bar, 40);
    saveButton->setObjectName(QStringLiteral("editCompanySave"));
    saveButton->setIcon(FrameIcons::icon(FrameIcons::Icon::edit, 18, Qt::white));
    saveButton->setFixedWidth(120);
    barRow->addWidget(saveButton);
    col->addWidget(bar);

    auto* scroll = new QScrollArea(this);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setWidgetResizable(true);
    auto* inner = new QWidget;
    inner->setObjectName(QStringLiteral("editCompanyInner"));
    inner->setStyleSheet(QStringLiteral("#editCompanyInner{background:%1;}").arg(cssColor(AppColors::scafflodBackground)));
    auto* innerCol = new QVBoxLayout(inner);
    innerCol->setContentsMargins(20, 20, 20, 20);
    auto* card = new QFrame(inner);
    card->setObjectName(QStringLiteral("editCompanyCard"));
    card->setStyleSheet(QStringLiteral("#editCompanyCard{background:white;border:1px solid %1;border-radius:12px;}").arg(cssColor(AppColors::border)));
    auto* shadow = new QGraphicsDropShadowEffect(card);
    shadow->setBlurRadius(10);
    shadow->setOffset(0, 2);
    shadow->setColor(QColor(0, 0, 0, 18));
    card->setGraphicsEffect(shadow);
    auto* form = new QVBoxLayout(card);
    form->setContentsMargins(20, 18, 20, 20);
    form->setSpacing(14);
    form->addWidget(sectionHeading(AppIcons::pixmap(AppIcons::Icon::info, 20, AppColors::primaryBlue), loc("companyDetails"), card));

    ImageSelectorWidget::Options lo;
    lo.initialPath = m_logo;
    lo.title = loc("companyLogo") + QStringLiteral(" (png, jpg, jpeg)");
    lo.buttonText = loc("companySelectLogo");
    lo.height = 140;
    lo.maxFileSizeBytes = 2097152;
    lo.showRemoveButton = true;
    lo.showEditButton = true;
    lo.onChanged = [this](std::optional<QString> path) { m_logo = path.value_or(QString()); };
    m_logoPick = new ImageSelectorWidget(lo, card);
    m_logoPick->setObjectName(QStringLiteral("editCompanyLogo"));

    CommonTextField::Options no;
    no.validator = [](const QString& t) -> std::optional<QString> {
        if (t.trimmed().isEmpty())
            return loc("companyEnterBusinessName");
        return std::nullopt;
    };
    m_name = textField(loc("businessName"), m_company.businessName, card, no);
    m_name->setObjectName(QStringLiteral("editCompanyName"));
    CommonTextField::Options eo;
    eo.keyboardType = CommonTextField::KeyboardType::email;
    eo.validator = [](const QString& t) -> std::optional<QString> {
        if (t.trimmed().isEmpty())
            return std::nullopt;
        return Utils::validateEmail(t.trimmed());
    };
    m_email = textField(loc("email"), trimmedOr(m_company.email), card, eo);
    m_email->setObjectName(QStringLiteral("editCompanyEmail"));
    CommonTextField::Options po;
    po.keyboardType = CommonTextField::KeyboardType::phone;
    po.enabled = false;
    m_phone = textField(loc("phoneNo"), trimmedOr(m_company.phoneNo), card, po);
    m_phone->setObjectName(QStringLiteral("editCompanyPhone"));
    BusinessCategoryDropdown::Options co;
    co.label = loc("authIndustryType");
    co.onChanged = [this](const BusinessCategoryModel& c) { m_category = c; };
    m_categoryPick = new BusinessCategoryDropdown(co, card);
    m_categoryPick->setObjectName(QStringLiteral("editCompanyCategory"));
    CommonTextField::Options ao;
    ao.maxLength = 350;
    m_location = textField(loc("address"), trimmedOr(m_company.location), card, ao);
    m_location->setObjectName(QStringLiteral("editCompanyAddress"));
    CustomSearchableDropdownDesktop<StateModel>::Options so;
    so.itemLabel = [](const StateModel& s) { return s.name; };
    so.onChanged = [this](std::optional<StateModel> s) {
        m_state = s;
        m_stateTouched = true;
        m_statePick->setSelectedItem(std::move(s));
    };
    so.config.labelText = loc("msState");
    so.config.hintText = loc("msSelectState");
    m_statePick = new CustomSearchableDropdownDesktop<StateModel>(so, card);
    m_statePick->setObjectName(QStringLiteral("editCompanyState"));
    CommonTextField::Options go;
    go.validator = [](const QString& t) { return checkGstin(t); };
    m_gstin = textField(QStringLiteral("GSTIN"), trimmedOr(m_company.gstin), card, go);
    m_gstin->setObjectName(QStringLiteral("editCompanyGstin"));

    auto* top = new QHBoxLayout;
    top->setSpacing(16);
    top->addWidget(m_logoPick, 1, Qt::AlignTop);
    auto* right = new QVBoxLayout;
    right->setSpacing(12);
    right->addWidget(m_name);
    right->addWidget(m_email);
    auto* pair = new QHBoxLayout;
    pair->setSpacing(12);
    pair->addWidget(m_phone, 1);
    pair->addWidget(m_categoryPick, 1);
    right->addLayout(pair);
    top->addLayout(right, 2);
    form->addLayout(top);
    auto* addressRow = new QHBoxLayout;
    addressRow->setSpacing(12);
    addressRow->addWidget(m_location, 1);
    addressRow->addWidget(m_statePick, 1);
    form->addLayout(addressRow);
    form->addWidget(sectionHeading(FrameIcons::pixmap(FrameIcons::Icon::accountBalance, 20, AppColors::primaryBlue), loc("companyTaxDetails"), card));
    auto* gstRow = new QHBoxLayout;
    gstRow->addWidget(m_gstin, 1);
    gstRow->addStretch(1);
    form->addLayout(gstRow);
    innerCol->addWidget(card);
    innerCol->addStretch(1);
    scroll->setWidget(inner);
    col->addWidget(scroll, 1);
}

void EditCompanyScreenDesktop::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    if (!m_loaded)
        loadLists();
}

void EditCompanyScreenDesktop::loadLists()
{
    m_loaded = true;
    try {
        m_states = getIt().get<StateRepository>()->getAll();
        m_statePick->setItems(m_states);
        if (m_company.stateId && !m_company.stateId->isEmpty() && !m_stateTouched) {
            for (const StateModel& s : m_states) {
                if (s.id == m_company.stateId) {
                    m_state = s;
                    break;
                }
            }
            m_statePick->setSelectedItem(m_state);
        }
    } catch (const std::exception& e) {
        loggerDavuveZaz().error(QStringLiteral("[Company] Loading the states failed: ") + QString::fromUtf8(e.what()));
    }
    try {
        const auto categories = getIt().get<BusinessCategoryRepository>()->getAllBusinessCategories();
        std::optional<QString> id = m_company.businessCategoryId;
        if (!id || id->isEmpty())
            id = SessionManager::getBusinessCategoryId();
        std::optional<BusinessCategoryModel> found;
        if (id && !id->isEmpty())
            for (const auto& c : categories)
                if (c.id == *id)
                    found = c;
        BusinessCategoryDropdown::Options co;
        co.categories = categories;
        co.selectedCategory = found;
        co.label = loc("authIndustryType");
        co.enabled = !found;
        co.onChanged = [this](const BusinessCategoryModel& c) { m_category = c; };
        auto* pick = new BusinessCategoryDropdown(co, m_categoryPick->parentWidget());
        pick->setObjectName(QStringLiteral("editCompanyCategory"));
        if (QLayout* l = m_categoryPick->parentWidget()->layout())
            if (QLayoutItem* old = l->replaceWidget(m_categoryPick, pick))
                delete old;
        m_categoryPick->deleteLater();
        m_categoryPick = pick;
        m_category = found;
        m_categoryFixed = found.has_value();
    } catch (const std::exception& e) {
        loggerDavuveZaz().error(QStringLiteral("[Company] Loading the business categories failed: ") + QString::fromUtf8(e.what()));
    }
}

CompanyModel EditCompanyScreenDesktop::editedCompany() const
{
    CompanyModel c = m_company;
    c.businessName = m_name->text().trimmed();
    c.email = m_email->text().trimmed();
    c.phoneNo = m_phone->text().trimmed();
    c.location = m_location->text().trimmed();
    c.gstin = m_gstin->text().trimmed();
    // The stored state stays unless the user picked one (or cleared the pick): the list may not
    // have loaded, or may not hold the stored id.
    if (m_stateTouched)
        c.stateId = m_state ? m_state->id.value_or(QString()) : QString();
    if (m_logo)
        c.logo = m_logo;
    if (m_category)
        c.businessCategoryId = m_category->id;
    c.updatedAt = QDateTime::currentDateTime();
    return c;
}

QCoro::Task<void> EditCompanyScreenDesktop::save()
{
    if (m_saving)
        co_return;
    bool ok = m_name->validate();
    ok = m_email->validate() && ok;
    ok = m_gstin->validate() && ok;
    if (!ok)
        co_return;
    m_saving = true;
    QPointer<EditCompanyScreenDesktop> self(this);
    auto cubit = std::shared_ptr<CompanyCubit>(getIt().create<CompanyCubit>().release());
    CompanyModel edited = editedCompany();
    auto task = cubit->updateCompany(edited, false);
    co_await std::move(task);
    if (!self)
        co_return;
    m_saving = false;
    if (cubit->state().status == CompanyStatus::success)
        closeRightSideModal(this, true);
}

QCoro::Task<bool> EditCompanyScreenDesktop::showPanel(QWidget* context, const CompanyModel& company)
{
    auto task = showRightSideModal([company] { return new EditCompanyScreenDesktop(company); }, context, 0.82, true);
    const QVariant result = co_await std::move(task);
    co_return result.typeId() == QMetaType::Bool && result.toBool();
}
