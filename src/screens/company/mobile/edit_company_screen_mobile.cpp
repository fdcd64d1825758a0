/*
 * Lays out the edit form of one company as two cards and connects it to the page around it. open()
 * makes the page, pushes it with its save button and waits for the result the page closes with.
 * The first show loads the states and categories. save() hands the shared saveEdits() a callback
 * that closes the page with true, and that value is what open() reports.
 */
#include "screens/company/mobile/edit_company_screen_mobile.h"

#include "generated/app_localizations.h"
#include "screens/company/company_category_pick.h"
#include "screens/company/company_edit_fields.h"
#include "screens/payments/mobile/money_phone_page.h"
#include "utils/app_colors.h"
#include "widgets/common/app_bar_save_button.h"
#include "widgets/common/app_icons.h"
#include "widgets/common/bare_layout.h"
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

EditCompanyScreenMobile::EditCompanyScreenMobile(CompanyModel company, QWidget* parent)
    : QWidget(parent)
    , CompanyEditFace(std::move(company))
{
    setObjectName(QStringLiteral("editCompanyScreenMobile"));
    m_saveButton = new AppBarSaveButton([this] { save(); }, loc("msSave"), this);
    m_saveButton->setObjectName(QStringLiteral("editCompanySave"));
    // The button sits in no layout here, so it would be drawn over the cards; open() passes it to
    // the page bar instead.
    m_saveButton->hide();

    auto* root = new QVBoxLayout(this);
    root->setContentsMargins(12, 12, 12, 24);
    root->setSpacing(12);

    auto* business = new QWidget(this);
    auto* col = bareLayout<QVBoxLayout>(business, 10);

    m_fields.makeDetails(m_form, 120, true, business);
    m_statePick = makeCompanyStatePick<CustomSearchableDropdownMobile<StateModel>>(m_form, business);
    for (QWidget* w : std::initializer_list<QWidget*>{m_fields.logo, m_fields.name, m_fields.email, m_fields.phone, m_fields.category,
                                                      m_fields.location, m_statePick})
        col->addWidget(w);
    root->addWidget(new SectionCard(AppIcons::pixmap(AppIcons::Icon::info, 20, AppColors::primaryBlue), loc("companyBusinessDetails"), business, this));

    auto* tax = new QWidget(this);
    auto* taxCol = new QVBoxLayout(tax);
    taxCol->setContentsMargins(0, 0, 0, 0);
    m_fields.makeGstin(m_form, true, tax);
    taxCol->addWidget(m_fields.gstin);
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
    // A widget gets this event each time it is shown again after being hidden; the flag keeps
    // later shows from loading the lists a second time.
    if (!m_loaded)
        loadLists();
}

void EditCompanyScreenMobile::mousePressEvent(QMouseEvent* event)
{
    // The focus may be nowhere, or in a widget outside this page; both cases are left alone.
    if (QWidget* focus = QApplication::focusWidget(); focus && isAncestorOf(focus))
        focus->clearFocus();
    QWidget::mousePressEvent(event);
}

void EditCompanyScreenMobile::loadLists()
{
    // Set before the read, so a failed read is not tried again at the next show.
    m_loaded = true;
    // The categories are read once the states are: a failed states read leaves both lists empty.
    if (!m_form.loadStates())
        return;
    showStates();
    showCategories();
}

QCoro::Task<void> EditCompanyScreenMobile::save()
{
    auto saving = saveEdits(this, true, [this] { money_phone::closePage(this, true); });
    co_await std::move(saving);
}

QCoro::Task<bool> EditCompanyScreenMobile::open(QWidget* context, CompanyModel company)
{
    auto* page = new EditCompanyScreenMobile(std::move(company));
    const QString title = page->title();
    auto pushing = money_phone::pushPage(context, title, page, {page->saveButton()});
    const QVariant result = co_await std::move(pushing);
    // Only a bool holding true counts as saved. An invalid QVariant gives false, and so does the
    // text "true", which toBool() alone would accept.
    co_return result.typeId() == QMetaType::Bool && result.toBool();
}
