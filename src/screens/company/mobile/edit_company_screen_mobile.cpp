#include "screens/company/mobile/edit_company_screen_mobile.h"

#include "generated/app_localizations.h"
#include "screens/company/company_category_pick.h"
#include "screens/payments/mobile/money_phone_page.h"
#include "theme/app_colors.h"
#include "widgets/common/app_bar_save_button.h"
#include "widgets/common/app_icons.h"
#include "widgets/common/business_category_dropdown.h"
#include "widgets/common/common_text_field.h"
#include "widgets/common/custom_searchable_dropdown_mobile.h"
#include "widgets/common/frame_icons.h"
#include "widgets/common/image_selector_widget.h"
#include "widgets/common/section_card.h"

#include <QApplication>
#include <QLayout>
#include <QMouseEvent>
#include <QPointer>
#include <QVBoxLayout>

namespace {

CommonTextField* textField(const QString& label, const QString& value, QWidget* parent, CommonTextField::Options o = {})
{
    o.initialValue = value;
    o.maxLines = 1;
    auto* field = new CommonTextField(label, o, parent);
    money_phone::touchHeight(field);
    return field;
}

} // namespace

EditCompanyScreenMobile::EditCompanyScreenMobile(CompanyModel company, QWidget* parent)
    : QWidget(parent)
    , m_form(std::move(company))
{
    setObjectName(QStringLiteral("editCompanyScreenMobile"));
    const CompanyEditForm::Texts start = m_form.startTexts();
    m_saveButton = new AppBarSaveButton([this] { save(); }, loc("msSave"), this);
    m_saveButton->setObjectName(QStringLiteral("editCompanySave"));
    m_saveButton->hide();

    auto* root = new QVBoxLayout(this);
    root->setContentsMargins(12, 12, 12, 24);
    root->setSpacing(12);

    auto* business = new QWidget(this);
    auto* col = new QVBoxLayout(business);
    col->setContentsMargins(0, 0, 0, 0);
    col->setSpacing(10);

    ImageSelectorWidget::Options lo;
    lo.initialPath = m_form.logo();
    lo.title = loc("companyLogo") + QStringLiteral(" (png, jpg, jpeg)");
    lo.buttonText = loc("companySelectLogo");
    lo.height = 120;
    lo.maxFileSizeBytes = 2097152;
    lo.showRemoveButton = true;
    lo.showEditButton = true;
    lo.onChanged = [this](std::optional<QString> path) { m_form.setLogo(path.value_or(QString())); };
    m_logoPick = new ImageSelectorWidget(lo, business);
    m_logoPick->setObjectName(QStringLiteral("editCompanyLogo"));
    col->addWidget(m_logoPick);

    CommonTextField::Options no;
    no.validator = [](const QString& t) { return CompanyEditForm::checkBusinessName(t); };
    m_name = textField(loc("businessName"), start.businessName, business, no);
    m_name->setObjectName(QStringLiteral("editCompanyName"));
    col->addWidget(m_name);

    CommonTextField::Options eo;
    eo.keyboardType = CommonTextField::KeyboardType::email;
    eo.validator = [](const QString& t) { return CompanyEditForm::checkEmail(t); };
    m_email = textField(loc("email"), start.email, business, eo);
    m_email->setObjectName(QStringLiteral("editCompanyEmail"));
    col->addWidget(m_email);

    CommonTextField::Options po;
    po.keyboardType = CommonTextField::KeyboardType::phone;
    po.enabled = false;
    m_phone = textField(loc("phoneNo"), start.phoneNo, business, po);
    m_phone->setObjectName(QStringLiteral("editCompanyPhone"));
    col->addWidget(m_phone);

    BusinessCategoryDropdown::Options co;
    co.label = loc("authIndustryType");
    co.onChanged = [this](const BusinessCategoryModel& c) { m_form.pickCategory(c); };
    m_categoryPick = new BusinessCategoryDropdown(co, business);
    m_categoryPick->setObjectName(QStringLiteral("editCompanyCategory"));
    col->addWidget(m_categoryPick);

    CommonTextField::Options ao;
    ao.maxLength = 350;
    m_location = textField(loc("address"), start.location, business, ao);
    m_location->setObjectName(QStringLiteral("editCompanyAddress"));
    col->addWidget(m_location);

    CustomSearchableDropdownMobile<StateModel>::Options so;
    so.itemLabel = [](const StateModel& s) { return s.name; };
    so.onChanged = [this](std::optional<StateModel> s) {
        m_form.pickState(s);
        m_statePick->setSelectedItem(std::move(s));
    };
    so.config.labelText = loc("msState");
    so.config.hintText = loc("msSelectState");
    m_statePick = new CustomSearchableDropdownMobile<StateModel>(so, business);
    m_statePick->setObjectName(QStringLiteral("editCompanyState"));
    col->addWidget(m_statePick);
    root->addWidget(new SectionCard(AppIcons::pixmap(AppIcons::Icon::info, 20, AppColors::primaryBlue), loc("companyBusinessDetails"), business, this));

    auto* tax = new QWidget(this);
    auto* taxCol = new QVBoxLayout(tax);
    taxCol->setContentsMargins(0, 0, 0, 0);
    CommonTextField::Options go;
    go.validator = [](const QString& t) { return CompanyEditForm::checkGstin(t); };
    m_gstin = textField(QStringLiteral("GSTIN"), start.gstin, tax, go);
    m_gstin->setObjectName(QStringLiteral("editCompanyGstin"));
    taxCol->addWidget(m_gstin);
    root->addWidget(new SectionCard(FrameIcons::pixmap(FrameIcons::Icon::accountBalance, 20, AppColors::primaryBlue), loc("companyTaxDetails"), tax, this));
    root->addStretch(1);
}

QString EditCompanyScreenMobile::title() const
{
    return loc("companyEditCompany");
}

void EditCompanyScreenMobile::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    if (!m_loaded)
        loadLists();
}

void EditCompanyScreenMobile::mousePressEvent(QMouseEvent* event)
{
    if (QWidget* focus = QApplication::focusWidget(); focus && isAncestorOf(focus))
        focus->clearFocus();
    QWidget::mousePressEvent(event);
}

void EditCompanyScreenMobile::loadLists()
{
    m_loaded = true;
    // The categories are read once the states are: a failed states read leaves both lists empty.
    if (!m_form.loadStates())
        return;
    m_statePick->setItems(m_form.states());
    if (m_form.state())
        m_statePick->setSelectedItem(m_form.state());
    if (m_form.loadCategories())
        m_categoryPick = replaceCategoryPick(m_form, m_categoryPick);
}

CompanyEditForm::Texts EditCompanyScreenMobile::texts() const
{
    return {m_name->text(), m_email->text(), m_phone->text(), m_location->text(), m_gstin->text()};
}

QCoro::Task<void> EditCompanyScreenMobile::save()
{
    if (m_saving)
        co_return;
    bool ok = m_name->validate();
    ok = m_email->validate() && ok;
    ok = m_gstin->validate() && ok;
    if (!ok)
        co_return;
    m_saving = true;
    QPointer<EditCompanyScreenMobile> self(this);
    auto task = m_form.save(texts(), true);
    const bool saved = co_await std::move(task);
    if (!self)
        co_return;
    m_saving = false;
    if (saved)
        money_phone::closePage(this, true);
}

QCoro::Task<bool> EditCompanyScreenMobile::open(QWidget* context, CompanyModel company)
{
    auto* page = new EditCompanyScreenMobile(std::move(company));
    const QString title = page->title();
    auto pushing = money_phone::pushPage(context, title, page, {page->saveButton()});
    const QVariant result = co_await std::move(pushing);
    co_return result.typeId() == QMetaType::Bool && result.toBool();
}
