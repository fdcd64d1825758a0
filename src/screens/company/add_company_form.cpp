/*
 * Asks for the name of a new company and adds it. The form only checks and trims the name, then
 * passes it together with itself to a callback; showDialog supplies the callback that runs the
 * addition. On success that callback closes the surrounding overlay with true, and the overlay's
 * result is what showDialog waits for. A failed addition therefore leaves the wait running, and
 * the user can try again or cancel.
 */
#include "screens/company/add_company_form.h"

#include "cubit/company/company_cubit.h"
#include "generated/app_localizations.h"
#include "platform/layout_mode.h"
#include "composition/service_locator.h"
#include "utils/app_colors.h"
#include "theme/app_theme.h"
#include "widgets/common/bare_layout.h"
#include "widgets/common/common_text_field.h"
#include "widgets/common/custom_button.h"
#include "widgets/common/dialog_card.h"
#include "widgets/common/modal_overlay.h"
#include "widgets/common/secondary_button.h"
#include "widgets/common/share_bottom_sheet.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QVBoxLayout>

std::optional<QString> AddCompanyForm::checkName(const QString& text)
{
    // A name such as "  " trims to nothing and gets the message, while " A " passes; no value
    // means no error.
    if (text.trimmed().isEmpty())
        return loc("authEnterCompanyName");
    return std::nullopt;
}

AddCompanyForm::AddCompanyForm(std::function<void(const QString&, QWidget*)> onSubmit, QWidget* parent)
    : QWidget(parent)
    , m_onSubmit(std::move(onSubmit))
{
    setObjectName(QStringLiteral("addCompanyForm"));
    auto* col = bareLayout<QVBoxLayout>(this, 14);
    CommonTextField::Options o;
    o.maxLines = 1;
    o.autofocus = true;
    o.validator = [](const QString& t) { return checkName(t); };
    o.onFieldSubmitted = [this](const QString&) { submit(); };
    m_name = new CommonTextField(loc("authCompanyName"), o, this);
    m_name->setObjectName(QStringLiteral("addCompanyName"));
    // Room for the check's message, so that it never covers the box when it appears.
    m_name->setMinimumHeight(m_name->sizeHint().height() + 20);
    col->addWidget(m_name);
    auto* row = new QHBoxLayout;
    row->setSpacing(12);
    auto* cancel = new SecondaryButton(loc("cancel"), [this] {
        // Closes with an empty value, which showDialog reads as "nothing added".
        if (ModalOverlay* o = ModalOverlay::of(this))
            o->closeWith({});
    }, this, 4, 46);
    cancel->setObjectName(QStringLiteral("addCompanyCancel"));
    row->addWidget(cancel, 1);
    auto* save = new CustomButton(loc("save"), [this] { submit(); }, this, 46);
    save->setObjectName(QStringLiteral("addCompanySave"));
    row->addWidget(save, 1);
    col->addLayout(row);
}

void AddCompanyForm::submit()
{
    // Save and the field's submit key both end here, so neither gets round the check.
    if (!m_name->validate())
        return;
    if (m_onSubmit)
        m_onSubmit(m_name->text().trimmed(), this);
}

QCoro::Task<bool> AddCompanyForm::showDialog(QWidget* context)
{
    QPointer<QWidget> ctx(context);
    if (!ctx)
        co_return false;
    // The shared pointer takes over the created holder; the callback and each running addition
    // keep it alive through their own copies.
    auto cubit = std::shared_ptr<CompanyCubit>(getIt().create<CompanyCubit>().release());
    // A refused or failed addition keeps the dialog and the typed name; the holder says why.
    auto* form = new AddCompanyForm([cubit](const QString& name, QWidget* formWidget) {
        QPointer<QWidget> f(formWidget);
        // This lambda captures nothing and takes its values as parameters, because a coroutine
        // copies its parameters into its frame, whereas captures would vanish with the temporary
        // lambda at the first suspension.
        [](std::shared_ptr<CompanyCubit> c, QString n, QPointer<QWidget> w) -> QCoro::Task<void> {
            auto add = c->addCompany(n);
            co_await std::move(add);
            // The dialog may have been closed during the addition; then no overlay is left to
            // close.
            if (!w)
                co_return;
            if (c->state().status == CompanyStatus::addSuccess)
                if (ModalOverlay* o = ModalOverlay::of(w))
                    o->closeWith(true);
        }(cubit, name, f);
    });
    ModalOverlay* overlay = nullptr;
    if (LayoutMode::instance().isPhone() || ctx->window()->width() < LayoutMode::kPhoneBelow) {
        // Narrow windows: the same form in a sheet from the bottom, titled "Add Company".
        overlay = AppModalBottomSheet::open(ctx, new AppModalBottomSheet(form, loc("companyAddCompany"), 16));
    } else {
        auto* panel = new QWidget;
        panel->setObjectName(QStringLiteral("addCompanyPanel"));
        panel->setFixedWidth(560);
        auto* col = new QVBoxLayout(panel);
        col->setContentsMargins(24, 20, 24, 20);
        col->setSpacing(16);
        auto* title = new QLabel(loc("companyAddCompany"), panel);
        title->setFont(AppTheme::baseFont(18, QFont::Bold));
        title->setStyleSheet(QStringLiteral("color:%1;").arg(cssColor(AppColors::textDark)));
        col->addWidget(title);
        // The form was made without a parent, so the panel has to adopt it here.
        form->setParent(panel);
        col->addWidget(form);
        auto* card = new DialogCard(12);
        card->setBody(panel);
        ModalOverlay::Options o;
        o.maxWidth = 600;
        overlay = new ModalOverlay(ctx, card, o);
        overlay->open();
    }
    if (QWidget* e = form->nameField()->editor())
        e->setFocus(Qt::OtherFocusReason);
    auto waiting = overlay->result();
    const QVariant result = co_await std::move(waiting);
    // Only the type counts: true from the callback is a bool, the empty value from Cancel is not.
    // Closing this overlay with false would thus also read as added.
    co_return result.typeId() == QMetaType::Bool;
}
