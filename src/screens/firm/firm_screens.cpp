#include "screens/firm/firm_screens.h"

#include "cubit/firm/firm_cubit.h"
#include "generated/app_localizations.h"
#include "routes/navigator.h"
#include "screens/splash/passcode_gate.h"
#include "composition/service_locator.h"
#include "utils/app_colors.h"
#include "platform/logger/logger.h"
#include "utils/utills.h"
#include "widgets/common/app_icons.h"
#include "widgets/common/bare_layout.h"
#include "widgets/common/circular_progress_indicator.h"
#include "widgets/common/common_snackbar.h"
#include "widgets/common/common_text_field.h"
#include "widgets/common/custom_button.h"
#include "widgets/common/custom_searchable_dropdown_desktop.h"
#include "widgets/common/delete_alert_dialog.h"
#include "widgets/common/frame_icons.h"
#include "widgets/common/image_selector_widget.h"
#include "widgets/common/required_field.h"
#include "widgets/common/right_side_modal.h"
#include "widgets/common/search_field.h"
#include "widgets/common/styled_frame.h"
#include "widgets/common/tap_frame.h"
#include "widgets/empty_state_message.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QResizeEvent>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPointer>
#include <QPushButton>
#include <QRegularExpression>
#include <QScrollArea>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

// A box of the firm form. Every box is a single line: Enter never puts a line break into a firm's
// details.
CommonTextField::Options oneLineBox(const QString& initial, required_field::Check check = {},
                                    CommonTextField::KeyboardType keyboard = CommonTextField::KeyboardType::text)
{
    CommonTextField::Options o;
    o.maxLines = 1;
    o.initialValue = initial;
    o.validator = std::move(check);
    o.keyboardType = keyboard;
    return o;
}

// A one-line title cut with an ellipsis when the card is narrower than the whole text.
class ElidedTitle : public QLabel {
public:
    explicit ElidedTitle(const QString& text, QWidget* parent)
        : QLabel(parent)
        , m_full(text)
    {
        setToolTip(text);
        setMinimumWidth(40);
        setText(text);
    }
    QString fullText() const { return m_full; }
    QSize sizeHint() const override
    {
        const QSize s = QLabel::sizeHint();
        return {fontMetrics().horizontalAdvance(m_full) + contentsMargins().left() + contentsMargins().right() + 2, s.height()};
    }

protected:
    void resizeEvent(QResizeEvent* event) override
    {
        QLabel::resizeEvent(event);
        setText(fontMetrics().elidedText(m_full, Qt::ElideRight, contentsRect().width()));
    }

private:
    QString m_full;
};

std::shared_ptr<FirmCubit> newFirmCubit()
{
    return std::shared_ptr<FirmCubit>(getIt().create<FirmCubit>().release());
}

QWidget* headingRow(const QString& text, FrameIcons::Icon icon, QWidget* parent)
{
    auto* w = new QWidget(parent);
    auto* h = bareLayout<QHBoxLayout>(w, 8);
    auto* glyph = new QLabel(w);
    glyph->setPixmap(FrameIcons::pixmap(icon, 20, AppColors::primaryBlue));
    h->addWidget(glyph);
    auto* label = new QLabel(text, w);
    label->setStyleSheet(QStringLiteral("font-size: 15px; font-weight: 600; color: #222B45; border: none;"));
    h->addWidget(label);
    h->addStretch(1);
    return w;
}

// Closes the form: its side panel, or its page when it was opened as a route.
void closeForm(QWidget* form, const QVariant& result)
{
    if (closeRightSideModal(form, result))
        return;
    if (Navigator* nav = Navigator::of(form))
        nav->pop(result);
}

} // namespace

// ---- FirmDesktopCard ----

FirmDesktopCard::FirmDesktopCard(const CompanyModel& firm, bool isMainCompany, std::function<void()> onTap, std::function<void()> onDelete,
                                 QWidget* parent)
    : QFrame(parent)
    , m_onTap(std::move(onTap))
{
    setObjectName(QStringLiteral("firmCard"));
    setStyleSheet(QStringLiteral("#firmCard { background: white; border: 1px solid #E3E8F0; border-radius: 10px; }"));
    if (m_onTap)
        setCursor(Qt::PointingHandCursor);
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(14, 12, 14, 12);
    row->setSpacing(12);
    auto* square = new QLabel(this);
    square->setFixedSize(44, 44);
    square->setAlignment(Qt::AlignCenter);
    square->setStyleSheet(QStringLiteral("background: #E8EEFA; border-radius: 8px;"));
    square->setPixmap(FrameIcons::pixmap(FrameIcons::Icon::business, 24, AppColors::primaryBlue));
    row->addWidget(square);
    auto* texts = new QVBoxLayout();
    texts->setSpacing(4);
    auto* titleRow = new QHBoxLayout();
    titleRow->setSpacing(8);
    const QString name = firm.businessName.isEmpty() ? firm.name.value_or(QString()) : firm.businessName;
    auto* title = new ElidedTitle(name, this);
    m_title = title;
    m_title->setObjectName(QStringLiteral("firmCardTitle"));
    m_title->setStyleSheet(QStringLiteral("font-size: 14px; font-weight: 600; color: #222B45; border: none;"));
    titleRow->addWidget(m_title, 0);
    if (isMainCompany) {
        auto* badge = new QLabel(QStringLiteral("Main Company"), this);
        badge->setObjectName(QStringLiteral("mainCompanyBadge"));
        badge->setStyleSheet(QStringLiteral("background: %1; color: white; border-radius: 4px; padding: 2px 8px; font-size: 11px;")
                                 .arg(AppColors::primaryBlue.name()));
        titleRow->addWidget(badge, 0);
    }
    titleRow->addStretch(1);
    texts->addLayout(titleRow);
    const QString location = firm.location.value_or(QString());
    if (!location.trimmed().isEmpty()) {
        auto* where = new ElidedTitle(location, this);
        where->setObjectName(QStringLiteral("firmCardLocation"));
        where->setStyleSheet(QStringLiteral("color: #8F9BB3; border: none;"));
        texts->addWidget(where);
    }
    row->addLayout(texts, 1);
    if (!isMainCompany) {
        auto* del = new QToolButton(this);
        del->setObjectName(QStringLiteral("firmDeleteButton"));
        del->setText(loc("delete"));
        del->setCursor(Qt::PointingHandCursor);
        del->setStyleSheet(QStringLiteral("QToolButton { color: #D32F2F; border: 1px solid #F3C2C2; border-radius: 6px; padding: 4px 10px; background: #FFF5F5; }"));
        connect(del, &QToolButton::clicked, this, [f = std::move(onDelete)] {
            if (f)
                f();
        });
        row->addWidget(del);
    }
}

QString FirmDesktopCard::title() const { return static_cast<ElidedTitle*>(m_title)->fullText(); }

QString FirmDesktopCard::shownTitle() const { return m_title->text(); }

void FirmDesktopCard::mouseReleaseEvent(QMouseEvent* event)
{
    QFrame::mouseReleaseEvent(event);
    if (m_onTap && isTapRelease(this, event))
        m_onTap();
}

// ---- FirmScreenDesktop ----

FirmScreenDesktop::FirmScreenDesktop(QWidget* parent, bool embedded)
    : QWidget(parent)
    , m_cubit(newFirmCubit())
{
    setObjectName(QStringLiteral("firmScreenDesktop"));
    setAttribute(Qt::WA_StyledBackground);
    const QString background = embedded ? QStringLiteral("white") : QStringLiteral("#F6F8FA");
    setStyleSheet(QStringLiteral("#firmScreenDesktop { background: %1; border: none; }").arg(background));
    auto* col = new QVBoxLayout(this);
    const int margin = embedded ? 0 : 16;
    col->setContentsMargins(margin, margin, margin, margin);
    col->setSpacing(12);
    SearchField::Options o;
    o.hintText = loc("firmSearchHint");
    o.keepsText = false;
    o.onChanged = [this](const QString& text) {
        m_query = text;
        m_cubit->searchFirms(text.isEmpty() ? std::nullopt : std::optional<QString>(text));
    };
    o.onAdd = [this] { openForm(std::nullopt); };
    m_search = new SearchField(o, this);
    m_search->setObjectName(QStringLiteral("firmSearch"));
    // In a narrow column the hint is cut; the whole of it shows on hovering.
    m_search->lineEdit()->setToolTip(o.hintText);
    col->addWidget(m_search);
    auto* scroll = new QScrollArea(this);
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->viewport()->setAutoFillBackground(false);
    m_listHost = new QWidget(scroll);
    m_listHost->setObjectName(QStringLiteral("firmList"));
    m_listHost->setAttribute(Qt::WA_StyledBackground);
    m_listHost->setStyleSheet(QStringLiteral("#firmList { background: %1; }").arg(background));
    m_list = new QVBoxLayout(m_listHost);
    m_list->setContentsMargins(0, 0, 0, 0);
    m_list->setSpacing(10);
    scroll->setWidget(m_listHost);
    col->addWidget(scroll, 1);
    connect(m_cubit.get(), &CubitBase::changed, this, [this] { render(); });
    render();
}

void FirmScreenDesktop::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    if (m_loadedOnce)
        return;
    m_loadedOnce = true;
    reload();
}

void FirmScreenDesktop::reload()
{
    m_query = m_search->lineEdit()->text();
    m_cubit->searchFirms(m_query.isEmpty() ? std::nullopt : std::optional<QString>(m_query));
}

const std::vector<FirmDesktopCard*>& FirmScreenDesktop::cards() const
{
    return m_cards;
}

void FirmScreenDesktop::render()
{
    m_cards.clear();
    while (auto* item = m_list->takeAt(0)) {
        if (auto* w = item->widget())
            w->deleteLater();
        delete item;
    }
    const FirmState& s = m_cubit->state();
    auto centred = [this](QWidget* w) {
        m_list->addStretch(1);
        m_list->addWidget(w, 0, Qt::AlignHCenter);
        m_list->addStretch(2);
    };
    if (std::holds_alternative<FirmLoading>(s)) {
        centred(new CircularProgressIndicator(m_listHost));
        return;
    }
    if (const auto* e = std::get_if<FirmError>(&s)) {
        auto* box = new QWidget(m_listHost);
        box->setObjectName(QStringLiteral("firmErrorView"));
        auto* v = new QVBoxLayout(box);
        v->setSpacing(8);
        auto* icon = new QLabel(box);
        icon->setPixmap(AppIcons::pixmap(AppIcons::Icon::errorOutline, 48, AppColors::errorRed));
        icon->setAlignment(Qt::AlignCenter);
        v->addWidget(icon);
        auto* title = new QLabel(loc("firmErrorLoading"), box);
        title->setAlignment(Qt::AlignCenter);
        title->setStyleSheet(QStringLiteral("font-size: 16px; font-weight: 600; color: #222B45;"));
        v->addWidget(title);
        auto* message = new QLabel(e->errorMessage, box);
        message->setObjectName(QStringLiteral("firmErrorMessage"));
        message->setWordWrap(true);
        message->setAlignment(Qt::AlignCenter);
        message->setStyleSheet(QStringLiteral("color: #8F9BB3;"));
        v->addWidget(message);
        auto* retry = new CustomButton(loc("retry"), [this] { reload(); }, box, 40);
        retry->setObjectName(QStringLiteral("firmRetry"));
        retry->setFixedWidth(160);
        v->addWidget(retry, 0, Qt::AlignHCenter);
        centred(box);
        return;
    }
    const auto* loaded = std::get_if<FirmLoaded>(&s);
    if (!loaded || loaded->firms.empty()) {
        const bool search = loaded && loaded->isSearchResult;
        auto* empty = new EmptyStateMessage(FrameIcons::pixmap(FrameIcons::Icon::business, 56, AppColors::textGrey),
                                            search ? loc("firmNoResultsTitle") : loc("firmNoneTitle"),
                                            search ? loc("firmNoResultsText") : loc("firmNoResultsTitle"), m_listHost);
        empty->setObjectName(QStringLiteral("firmEmpty"));
        centred(empty);
        return;
    }
    QPointer<FirmScreenDesktop> self(this);
    for (const CompanyModel& firm : loaded->firms) {
        const bool main = !firm.parentCompanyId || firm.parentCompanyId->isEmpty();
        std::function<void()> onTap;
        std::function<void()> onDelete;
        if (!main) {
            onTap = [self, firm] {
                if (self)
                    self->openForm(firm);
            };
            onDelete = [self, id = firm.id.value_or(QString())] {
                if (self)
                    self->deleteFirm(id);
            };
        }
        auto* card = new FirmDesktopCard(firm, main, onTap, onDelete, m_listHost);
        m_cards.push_back(card);
        m_list->addWidget(card);
    }
    m_list->addStretch(1);
}

QCoro::Task<void> FirmScreenDesktop::openForm(std::optional<CompanyModel> firm)
{
    QPointer<FirmScreenDesktop> self(this);
    auto panel = showRightSideModal([firm] { return new AddFirmScreenDesktop(firm); }, this, 0.82);
    const QVariant result = co_await std::move(panel);
    if (self && result.typeId() == QMetaType::Bool)
        self->reload();
}

QCoro::Task<void> FirmScreenDesktop::deleteFirm(QString firmId)
{
    QPointer<FirmScreenDesktop> self(this);
    const DeleteAlertDialog::Options o{.title = loc("firmDeleteTitle"), .message = loc("firmDeleteMessage")};
    QCoro::Task<bool> asking = DeleteAlertDialog::confirmed(this, o);
    const bool confirmed = co_await std::move(asking);
    if (!self || !confirmed)
        co_return;
    auto gate = PasscodeGate::isPasscodeEnabled(this);
    const bool passed = co_await std::move(gate);
    if (!self || !passed)
        co_return;
    auto cubit = m_cubit;
    auto deleting = cubit->deleteFirm(firmId, [self](bool) {
        if (self)
            self->reload();
    });
    co_await std::move(deleting);
}

// ---- AddFirmScreenDesktop ----

bool AddFirmScreenDesktop::isValidGstin(const QString& text)
{
    static const QRegularExpression re(QStringLiteral("^[0-9]{2}[A-Z]{5}[0-9]{4}[A-Z]{1}[1-9A-Z]{1}Z[0-9A-Z]{1}$"));
    return text.trimmed().isEmpty() || re.match(text).hasMatch();
}

AddFirmScreenDesktop::AddFirmScreenDesktop(std::optional<CompanyModel> firm, QWidget* parent)
    : QWidget(parent)
    , m_firm(std::move(firm))
    , m_cubit(newFirmCubit())
{
    setObjectName(QStringLiteral("addFirmScreenDesktop"));
    setAttribute(Qt::WA_StyledBackground);
    setStyleSheet(QStringLiteral("#addFirmScreenDesktop { background: white; }"));
    auto* col = bareLayout<QVBoxLayout>(this, 0);

    auto* bar = new QWidget(this);
    bar->setObjectName(QStringLiteral("addFirmBar"));
    bar->setAttribute(Qt::WA_StyledBackground);
    bar->setStyleSheet(QStringLiteral("#addFirmBar { border-bottom: 1px solid #E3E8F0; }"));
    bar->setFixedHeight(60);
    auto* h = new QHBoxLayout(bar);
    h->setContentsMargins(12, 0, 16, 0);
    auto* back = new QToolButton(bar);
    back->setObjectName(QStringLiteral("addFirmBack"));
    back->setIcon(AppIcons::icon(AppIcons::Icon::back, 22, AppColors::textDark));
    back->setToolTip(loc("back"));
    back->setAutoRaise(true);
    connect(back, &QToolButton::clicked, this, [this] { closeForm(this, {}); });
    h->addWidget(back);
    h->addStretch(1);
    auto* saveButton = new CustomButton(loc("save"), [this] { save(); }, bar, 40);
    saveButton->setObjectName(QStringLiteral("addFirmSave"));
    saveButton->setFixedWidth(120);
    h->addWidget(saveButton);
    col->addWidget(bar);

    auto* scroll = new QScrollArea(this);
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    auto* page = new QWidget(scroll);
    auto* pcol = new QVBoxLayout(page);
    pcol->setContentsMargins(24, 20, 24, 20);
    const auto [card, form] = whiteCardColumn(page, QStringLiteral("addFirmCard"), QMargins(20, 18, 20, 18), 14);
    form->addWidget(headingRow(loc("firmDetails"), FrameIcons::Icon::description, card));

    const auto& f = m_firm;
    ImageSelectorWidget::Options lo;
    lo.title = QStringLiteral("Firm Logo");
    lo.buttonText = QStringLiteral("Select Logo (Up to 2MB)");
    lo.height = 140;
    lo.showRemoveButton = false;
    lo.showEditButton = true;
    if (f && f->logo && !f->logo->isEmpty())
        lo.initialPath = f->logo;
    lo.onChanged = [this](std::optional<QString> path) { m_pickedLogo = std::move(path); };
    m_logo = new ImageSelectorWidget(lo, card);
    m_logo->setObjectName(QStringLiteral("firmLogo"));

    CommonTextField::Options no = oneLineBox(f ? f->businessName : QString(),
                                             required_field::notBlank([] { return loc("firmNameRequired"); }));
    no.autofocus = true;
    m_name = new CommonTextField(loc("firmNameLabel"), no, card);
    m_name->setObjectName(QStringLiteral("firmName"));
    const auto phoneCheck = [](const QString& t) -> std::optional<QString> {
        if (t.trimmed().isEmpty() || t.size() >= 10)
            return std::nullopt;
        return loc("firmPhoneInvalid");
    };
    m_phone = new CommonTextField(loc("firmPhone"),
                                  oneLineBox(f ? f->phoneNo.value_or(QString()) : QString(), phoneCheck,
                                             CommonTextField::KeyboardType::phone),
                                  card);
    m_phone->setObjectName(QStringLiteral("firmPhone"));
    const auto emailCheck = [](const QString& t) -> std::optional<QString> {
        if (t.trimmed().isEmpty())
            return std::nullopt;
        return Utils::validateEmail(t.trimmed());
    };
    const CommonTextField::Options eo =
        oneLineBox(f ? f->email.value_or(QString()) : QString(), emailCheck, CommonTextField::KeyboardType::email);
    m_email = new CommonTextField(loc("email"), eo, card);
    m_email->setObjectName(QStringLiteral("firmEmail"));
    auto* top = new QHBoxLayout();
    top->setSpacing(20);
    top->addWidget(m_logo, 1, Qt::AlignTop);
    auto* right = new QVBoxLayout();
    right->setSpacing(10);
    right->addWidget(m_name);
    right->addWidget(m_phone);
    right->addWidget(m_email);
    top->addLayout(right, 2);
    form->addLayout(top);

    CommonTextField::Options ao = oneLineBox(f ? f->location.value_or(QString()) : QString());
    ao.maxLength = 350;
    m_address = new CommonTextField(loc("address"), ao, card);
    m_address->setObjectName(QStringLiteral("firmAddress"));
    std::vector<StateModel> states;
    try {
        states = m_cubit->states();
    } catch (const std::exception& e) {
        loggerDavuveZaz().error(QStringLiteral("[Company] AddFirmScreenDesktop states: ") + QString::fromUtf8(e.what()));
    }
    std::optional<StateModel> selected;
    if (f && f->stateId && !f->stateId->isEmpty())
        for (const auto& s : states)
            if (s.id == f->stateId) {
                selected = s;
                break;
            }
    CustomSearchableDropdownDesktop<StateModel>::Options so;
    so.items = states;
    so.selectedItem = selected;
    so.itemLabel = [](const StateModel& s) { return s.name; };
    so.onChanged = [this](std::optional<StateModel> s) {
        m_pickedState = s;
        if (m_state)
            m_state->setSelectedItem(s);
    };
    so.config.labelText = loc("firmState");
    so.config.hintText = loc("firmSelectState");
    m_state = nullptr;
    m_state = new CustomSearchableDropdownDesktop<StateModel>(so, card);
    m_state->setObjectName(QStringLiteral("firmState"));
    auto* mid = new QHBoxLayout();
    mid->setSpacing(20);
    mid->addWidget(m_address, 1, Qt::AlignTop);
    mid->addWidget(m_state, 1, Qt::AlignTop);
    form->addLayout(mid);

    form->addWidget(headingRow(loc("firmTaxDetails"), FrameIcons::Icon::accountBalance, card));
    const auto gstinCheck = [](const QString& t) -> std::optional<QString> {
        if (isValidGstin(t))
            return std::nullopt;
        return loc("firmGstinInvalid");
    };
    m_gstin = new CommonTextField(loc("gstin"), oneLineBox(f ? f->gstin.value_or(QString()) : QString(), gstinCheck), card);
    m_gstin->setObjectName(QStringLiteral("firmGstin"));
    auto* bottom = new QHBoxLayout();
    bottom->addWidget(m_gstin, 1);
    bottom->addStretch(1);
    form->addLayout(bottom);
    form->addStretch(1);
    pcol->addWidget(card);
    pcol->addStretch(1);
    scroll->setWidget(page);
    col->addWidget(scroll, 1);
    connect(m_cubit.get(), &CubitBase::changed, this, [this] { onState(); });
}

bool AddFirmScreenDesktop::save()
{
    loggerDavuveZaz().info(QStringLiteral("[Company] AddFirmScreenDesktop ElevatedButton onPressed"));
    bool valid = true;
    for (auto* field : {m_name, m_phone, m_email, m_address, m_gstin})
        valid = field->validate() && valid;
    if (!valid)
        return false;
    FirmForm form;
    if (m_firm)
        form.firmId = m_firm->id;
    form.name = m_name->text().trimmed();
    form.phoneNo = m_phone->text().trimmed();
    form.email = m_email->text().trimmed();
    form.location = m_address->text().trimmed();
    form.gstin = m_gstin->text().trimmed().toUpper();
    // Only a newly picked logo is handed over: the stored one stays as it is.
    form.logo = m_pickedLogo;
    // The stored state stays unless the user picked another one (also when the states never
    // loaded or none of them matched the stored id).
    if (m_pickedState)
        form.stateId = m_pickedState->id;
    else if (m_firm)
        form.stateId = m_firm->stateId;
    m_sent = true;
    m_cubit->addOrUpdateFirm(form);
    return true;
}

void AddFirmScreenDesktop::onState()
{
    if (!m_sent)
        return;
    const FirmState& s = m_cubit->state();
    if (std::holds_alternative<FirmLoaded>(s)) {
        m_sent = false;
        CommonSnackbar::showSuccess(m_firm ? loc("firmUpdatedSuccessfully") : loc("firmAddedSuccessfully"));
        closeForm(this, true);
    } else if (const auto* e = std::get_if<FirmError>(&s)) {
        m_sent = false;
        CommonSnackbar::showError(e->errorMessage);
    }
}
