/*
 * Lays out the company form as a side panel, a fixed bar above a scrolling card, and runs it from
 * opening to closing. The constructor builds the fields with empty pick lists, and the first show
 * event loads the states and categories into them. Save goes through the shared saveEdits, which
 * checks, stores and then closes the panel with true; showPanel waits for that value. The form,
 * the fields and the loading and saving flags live in the CompanyEditFace base.
 */
#include "screens/company/edit_company_screen_desktop.h"

#include "generated/app_localizations.h"
#include "screens/company/company_category_pick.h"
#include "screens/company/company_edit_fields.h"
#include "utils/app_colors.h"
#include "theme/app_theme.h"
#include "widgets/common/app_icons.h"
#include "widgets/common/bare_layout.h"
#include "widgets/common/business_category_dropdown.h"
#include "widgets/common/common_text_field.h"
#include "widgets/common/custom_button.h"
#include "widgets/common/custom_searchable_dropdown_desktop.h"
#include "widgets/common/drop_shadow.h"
#include "widgets/common/frame_icons.h"
#include "widgets/common/image_selector_widget.h"
#include "widgets/common/right_side_modal.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QScrollArea>
#include <QVBoxLayout>

namespace {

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
    // The text takes all spare width, which keeps the icon at the left edge.
    row->addWidget(t, 1);
    return w;
}

} // namespace

std::optional<QString> EditCompanyScreenDesktop::checkGstin(const QString& text)
{
    // The same rule the GSTIN field's validator uses.
    return CompanyEditForm::checkGstin(text);
}

EditCompanyScreenDesktop::EditCompanyScreenDesktop(CompanyModel company, QWidget* parent)
    : QWidget(parent)
    , CompanyEditFace(std::move(company))
{
    setObjectName(QStringLiteral("editCompanyScreen"));
    // A QWidget subclass paints a style sheet background only with this attribute set.
    setAttribute(Qt::WA_StyledBackground);
    // The id selector keeps the rule from spreading to the child widgets.
    setStyleSheet(QStringLiteral("#editCompanyScreen{background:white;}"));
    auto* col = bareLayout<QVBoxLayout>(this, 0);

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
    // Leaves without the true that a stored save passes on.
    connect(back, &QPushButton::clicked, this, [this] { closeRightSideModal(this); });
    barRow->addWidget(back);
    barRow->addStretch(1);
    // The returned task is dropped: a QCoro task starts at once and runs on without an owner.
    auto* saveButton = new CustomButton(loc("save"), [this] { save(); }, bar, 40);
    saveButton->setObjectName(QStringLiteral("editCompanySave"));
    saveButton->setIcon(FrameIcons::icon(FrameIcons::Icon::edit, 18, Qt::white));
    saveButton->setFixedWidth(120);
    barRow->addWidget(saveButton);
    col->addWidget(bar);

    auto* scroll = new QScrollArea(this);
    scroll->setFrameShape(QFrame::NoFrame);
    // Lets the inner widget follow the width of the panel instead of keeping its own size.
    scroll->setWidgetResizable(true);
    auto* inner = new QWidget;
    inner->setObjectName(QStringLiteral("editCompanyInner"));
    inner->setStyleSheet(QStringLiteral("#editCompanyInner{background:%1;}").arg(cssColor(AppColors::scafflodBackground)));
    auto* innerCol = new QVBoxLayout(inner);
    innerCol->setContentsMargins(20, 20, 20, 20);
    auto* card = new QFrame(inner);
    card->setObjectName(QStringLiteral("editCompanyCard"));
    card->setStyleSheet(QStringLiteral("#editCompanyCard{background:white;border:1px solid %1;border-radius:12px;}").arg(cssColor(AppColors::border)));
    addDropShadow(card, 10, QPointF(0, 2), 18);
    auto* form = new QVBoxLayout(card);
    form->setContentsMargins(20, 18, 20, 20);
    form->setSpacing(14);
    form->addWidget(sectionHeading(AppIcons::pixmap(AppIcons::Icon::info, 20, AppColors::primaryBlue), loc("companyDetails"), card));

    // Qt's default tab order follows creation, so these three calls put the state after the
    // address and the GSTIN last. The layouts below only place the widgets and leave that order
    // alone.
    m_fields.makeDetails(m_form, 140, false, card);
    m_statePick = makeCompanyStatePick<CustomSearchableDropdownDesktop<StateModel>>(m_form, card);
    m_fields.makeGstin(m_form, false, card);

    auto* top = new QHBoxLayout;
    top->setSpacing(16);
    // Stretch 1 against 2 gives the logo about a third of the width and the fields beside it the
    // rest.
    top->addWidget(m_fields.logo, 1, Qt::AlignTop);
    auto* right = new QVBoxLayout;
    right->setSpacing(12);
    right->addWidget(m_fields.name);
    right->addWidget(m_fields.email);
    auto* pair = new QHBoxLayout;
    pair->setSpacing(12);
    pair->addWidget(m_fields.phone, 1);
    pair->addWidget(m_fields.category, 1);
    right->addLayout(pair);
    top->addLayout(right, 2);
    form->addLayout(top);
    auto* addressRow = new QHBoxLayout;
    addressRow->setSpacing(12);
    addressRow->addWidget(m_fields.location, 1);
    addressRow->addWidget(m_statePick, 1);
    form->addLayout(addressRow);
    form->addWidget(sectionHeading(FrameIcons::pixmap(FrameIcons::Icon::accountBalance, 20, AppColors::primaryBlue), loc("companyTaxDetails"), card));
    auto* gstRow = new QHBoxLayout;
    gstRow->addWidget(m_fields.gstin, 1);
    // An empty stretch of equal weight keeps the GSTIN field to about half the row.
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
    // Show events can come more than once. Loading again would put the company's state and
    // categories back into the picks, so only the first one loads.
    if (!m_loaded)
        loadLists();
}

void EditCompanyScreenDesktop::loadLists()
{
    // Set before the reads and kept when one fails, so a later show event does not start them
    // again.
    m_loaded = true;
    // The two reads start together; a failed one leaves its pick list empty.
    if (m_form.loadStates())
        showStates();
    showCategories();
}

CompanyModel EditCompanyScreenDesktop::editedCompany() const
{
    // Picked values are already in the form; only the typed texts have to be handed in.
    return m_form.edited(texts());
}

QCoro::Task<void> EditCompanyScreenDesktop::save()
{
    // The lambda may use this directly, as saveEdits calls it only while the panel still exists.
    // The false means that a logo removal is not sent.
    auto saving = saveEdits(this, false, [this] { closeRightSideModal(this, true); });
    co_await std::move(saving);
}

QCoro::Task<bool> EditCompanyScreenDesktop::showPanel(QWidget* context, const CompanyModel& company)
{
    // The factory holds its own copy of the company, since the caller's reference need not last
    // through the wait.
    auto task = showRightSideModal([company] { return new EditCompanyScreenDesktop(company); }, context, 0.82, true);
    const QVariant result = co_await std::move(task);
    // Closing without a bool, or with false, both count as not saved.
    co_return result.typeId() == QMetaType::Bool && result.toBool();
}
