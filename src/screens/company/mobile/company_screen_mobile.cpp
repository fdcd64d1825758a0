/*
 * Lists the companies as cards in a phone sheet and lets the user switch to one, add one or edit
 * one. Each change signalled by the holder leads to render, which rebuilds the whole list from the
 * current state. The actions are coroutines that wait for rights, open pages or dialogs, and touch
 * the screen afterwards only if it still exists. Switching and adding close the surrounding sheet
 * with true, whereas editing closes it first and opens the edit page over the window beneath.
 */
#include "screens/company/mobile/company_screen_mobile.h"

#include "cubit/company_switch/company_switch_cubit.h"
#include "generated/app_localizations.h"
#include "routes/navigator.h"
#include "screens/company/add_company_form.h"
#include "screens/company/mobile/edit_company_screen_mobile.h"
#include "composition/service_locator.h"
#include "services/money/holder_permissions.h"
#include "utils/app_colors.h"
#include "theme/app_theme.h"
#include "widgets/common/app_icons.h"
#include "widgets/common/bare_layout.h"
#include "widgets/common/common_snackbar.h"
#include "widgets/common/custom_button.h"
#include "widgets/common/elided_label.h"
#include "widgets/common/modal_overlay.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLocale>
#include <QPainter>
#include <QPointer>
#include <QPushButton>
#include <QScrollArea>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

const QString kNoRight = QStringLiteral("You do not have permission to access this feature.");

// Asks the pages of the navigator around `context` whether they may go (a company switch drops
// them all).
QCoro::Task<bool> pagesMayGo(QPointer<QWidget> context)
{
    QPointer<Navigator> nav(context ? Navigator::of(context) : nullptr);
    // Without a navigator there are no pages to ask, so the answer is yes as long as the context
    // lives.
    if (!nav)
        co_return bool(context);
    auto asking = nav->mayLeaveAll();
    const bool mayGo = co_await std::move(asking);
    // The context may have gone while the pages were asked, which turns a yes into a no.
    co_return mayGo && context;
}

// Whether the user may add or edit companies; a refusal is said in a toast. False as well when
// `context` went away during the check.
QCoro::Task<bool> mayChangeCompanies(QPointer<QWidget> context)
{
    auto check = holder_permissions::allows(ModuleKey::companySettings);
    const bool allowed = co_await std::move(check);
    // Tested before the toast, so a screen that has gone reports no refusal.
    if (!context)
        co_return false;
    if (!allowed)
        CommonSnackbar::showError(kNoRight);
    co_return allowed;
}

// The mark of a company that is not the current one: an empty grey ring.
QIcon emptyRing()
{
    // 52 pixels at ratio 2 make 26 logical units, the icon size of the mark. The circle runs from
    // 3 to 23, and its pen of width 2 reaches from 2 to 24, so the ring is not cut off at the
    // edge.
    QPixmap pm(52, 52);
    pm.setDevicePixelRatio(2.0);
    pm.fill(Qt::transparent);
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(AppColors::textGrey, 2));
    p.drawEllipse(QRectF(3, 3, 20, 20));
    return QIcon(pm);
}

} // namespace

CompanyScreenMobile::CompanyScreenMobile(QWidget* parent)
    : QWidget(parent)
    , m_cubit(getIt().create<CompanySwitchCubit>())
{
    setObjectName(QStringLiteral("companyScreenMobile"));
    auto* col = bareLayout<QVBoxLayout>(this, 8);
    auto* header = new QHBoxLayout;
    auto* title = new QLabel(loc("phoneCompanyTitle"), this);
    title->setFont(AppTheme::baseFont(18, QFont::Bold));
    title->setStyleSheet(QStringLiteral("color:%1;").arg(cssColor(AppColors::textDark)));
    header->addWidget(title, 1);
    auto* add = new CustomButton(loc("companyAddCompany"), [this] { addCompany(); }, this, 48);
    add->setObjectName(QStringLiteral("companyMobileAdd"));
    add->setIcon(AppIcons::icon(AppIcons::Icon::add, 18, Qt::white));
    add->setMinimumWidth(48);
    add->setMaximumWidth(200);
    header->addWidget(add);
    col->addLayout(header);
    auto* scroll = new QScrollArea(this);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setWidgetResizable(true);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    scroll->setStyleSheet(QStringLiteral("QScrollArea{background:white;border:none;}"));
    auto* inner = new QWidget;
    inner->setObjectName(QStringLiteral("companyMobileList"));
    inner->setStyleSheet(QStringLiteral("#companyMobileList{background:white;}"));
    m_list = new QVBoxLayout(inner);
    m_list->setContentsMargins(0, 0, 0, 0);
    m_list->setSpacing(6);
    scroll->setWidget(inner);
    col->addWidget(scroll, 1);
    // Connected before the load starts, so that no change is missed. The direct render below then
    // shows the present state even when nothing has been signalled yet.
    connect(m_cubit.get(), &CubitBase::changed, this, &CompanyScreenMobile::render);
    m_cubit->loadCompanies();
    render();
}

CompanyScreenMobile::~CompanyScreenMobile()
{
    // A running pick may still share the holder, so letting go of m_cubit would not necessarily
    // end it; hence the explicit close.
    m_cubit->close();
}

void CompanyScreenMobile::render()
{
    // takeAt hands over the layout item but not its widget, so both are disposed of here. The
    // widget goes by deleteLater because pick starts inside a card's click, and a state change
    // during it must not destroy the button whose signal is still being delivered.
    while (QLayoutItem* item = m_list->takeAt(0)) {
        if (QWidget* w = item->widget())
            w->deleteLater();
        delete item;
    }
    // Points into the holder's state, so it is good only until that state is replaced.
    const auto* loaded = std::get_if<CompanySwitchLoaded>(&m_cubit->state());
    if (const auto* failure = std::get_if<CompanySwitchFailure>(&m_cubit->state()))
        CommonSnackbar::showError(failure->message.isEmpty() ? loc("phoneCompanyLoadFailed") : failure->message);
    if (!loaded || loaded->companies.empty()) {
        // A failure and a loaded but empty list both say that no companies were found; in the
        // remaining states, such as before the load has ended, the label stays blank.
        auto* none = new QLabel(loaded || std::holds_alternative<CompanySwitchFailure>(m_cubit->state()) ? loc("noCompaniesFound") : QString());
        none->setObjectName(QStringLiteral("companyMobileEmpty"));
        none->setAlignment(Qt::AlignCenter);
        none->setStyleSheet(QStringLiteral("color:%1;").arg(cssColor(AppColors::textGrey)));
        m_list->addWidget(none, 1);
        return;
    }
    for (const CompanySwitchEntry& e : loaded->companies) {
        // Decides the border colour, the icon and the checked state of the mark.
        const bool current = loaded->selectedCompanyId == e.company.id;
        auto* card = new QPushButton;
        card->setObjectName(QStringLiteral("companyMobileCard"));
        card->setProperty("companyId", e.company.id.value_or(QString()));
        card->setCursor(Qt::PointingHandCursor);
        card->setMinimumHeight(60);
        card->setStyleSheet(QStringLiteral("#companyMobileCard{background:white;border:1px solid %1;border-radius:8px;text-align:left;}")
                                .arg(cssColor(current ? AppColors::primaryBlue : AppColors::border)));
        auto* row = new QHBoxLayout(card);
        row->setContentsMargins(12, 4, 4, 4);
        auto* texts = new QVBoxLayout;
        texts->setSpacing(2);
        auto* name = new ElidedLabel(e.company.businessName, 1, card);
        name->setObjectName(QStringLiteral("companyMobileName"));
        name->setFont(AppTheme::baseFont(15, QFont::Bold));
        name->setColor(AppColors::textDark);
        // Lets a tap on the name fall through to the card, which opens the edit page; the count
        // below does the same.
        name->setAttribute(Qt::WA_TransparentForMouseEvents);
        texts->addWidget(name);
        // Digits are grouped by the English (India) locale, whatever the device is set to.
        auto* count = new QLabel(loc("menuCustomers") + QStringLiteral(": ") + QLocale(QStringLiteral("en_IN")).toString(e.customerCount), card);
        count->setFont(AppTheme::baseFont(12));
        count->setStyleSheet(QStringLiteral("color:%1;border:none;background:transparent;").arg(cssColor(AppColors::textGrey)));
        count->setAttribute(Qt::WA_TransparentForMouseEvents);
        texts->addWidget(count);
        row->addLayout(texts, 1);
        // A button of its own inside the card: it takes its own taps, so the ring switches company
        // while the rest of the card edits.
        auto* mark = new QToolButton(card);
        mark->setObjectName(QStringLiteral("companyMobileSelect"));
        mark->setCheckable(true);
        mark->setChecked(current);
        mark->setFixedSize(48, 48);
        mark->setAutoRaise(true);
        mark->setCursor(Qt::PointingHandCursor);
        mark->setIconSize(QSize(26, 26));
        mark->setIcon(current ? AppIcons::icon(AppIcons::Icon::checkCircle, 26, AppColors::primaryBlue) : emptyRing());
        mark->setStyleSheet(QStringLiteral("QToolButton{border:none;background:transparent;}"));
        row->addWidget(mark);
        // A copy, because the entry belongs to the holder's state and may be gone by the time of
        // the click.
        const CompanyModel company = e.company;
        connect(mark, &QToolButton::clicked, this, [this, company, mark, current] {
            // A checkable button flips itself when clicked. Setting it back keeps the mark on the
            // real selection while the switch is pending or if it is refused: a tap on another
            // company turns false to true, and this makes it false again.
            mark->setChecked(current);
            pick(company);
        });
        connect(card, &QPushButton::clicked, this, [this, company] { editCompany(company); });
        m_list->addWidget(card);
    }
    // Takes the spare height, so that a few cards stay together at the top.
    m_list->addStretch(1);
}

QCoro::Task<bool> CompanyScreenMobile::pick(CompanyModel company)
{
    // A second tap while a switch is under way is ignored; the flag spans all the waits below.
    if (m_busy)
        co_return false;
    m_busy = true;
    QPointer<CompanyScreenMobile> self(this);
    // A local share keeps the holder usable after the waits, when the screen and its m_cubit may
    // be gone.
    std::shared_ptr<CompanySwitchCubit> cubit = m_cubit;
    auto asking = pagesMayGo(QPointer<QWidget>(this));
    const bool mayGo = co_await std::move(asking);
    if (!mayGo || !self) {
        // The flag must be cleared on this way out too, or no later tap would get through.
        if (self)
            self->m_busy = false;
        co_return false;
    }
    auto selecting = cubit->selectCompany(company);
    const bool ok = co_await std::move(selecting);
    if (!ok) {
        // Read through the local share, because self has not been tested since the last wait.
        if (const auto* f = std::get_if<CompanySwitchFailure>(&cubit->state()))
            CommonSnackbar::showError(f->message);
    }
    // The switch itself has been decided, so its outcome is still answered though there is no
    // sheet left to close.
    if (!self)
        co_return ok;
    self->m_busy = false;
    if (ok) {
        if (ModalOverlay* sheet = ModalOverlay::of(self))
            sheet->closeWith(true);
    }
    co_return ok;
}

QCoro::Task<bool> CompanyScreenMobile::mayChangeNow()
{
    // Only pick sets this flag, so adding and editing are held back while a switch runs.
    if (m_busy)
        co_return false;
    QPointer<CompanyScreenMobile> self(this);
    auto check = mayChangeCompanies(QPointer<QWidget>(this));
    const bool allowed = co_await std::move(check);
    co_return allowed && self;
}

QCoro::Task<void> CompanyScreenMobile::addCompany()
{
    QPointer<CompanyScreenMobile> self(this);
    auto check = mayChangeNow();
    const bool allowed = co_await std::move(check);
    // Each wait in this method is followed by such a test, since the sheet can be closed at any of
    // them.
    if (!allowed || !self)
        co_return;
    // A new company becomes the current one, so the open pages are asked first.
    auto asking = pagesMayGo(QPointer<QWidget>(this));
    const bool mayGo = co_await std::move(asking);
    if (!mayGo || !self)
        co_return;
    // Comes last, so the user types a name only once the right and the open pages allow the
    // addition.
    auto dialog = AddCompanyForm::showDialog(self);
    const bool added = co_await std::move(dialog);
    if (!added || !self)
        co_return;
    // The dialog's overlay has already closed with its result; this one is the sheet around the
    // company list.
    if (ModalOverlay* sheet = ModalOverlay::of(self))
        sheet->closeWith(true);
}

QCoro::Task<void> CompanyScreenMobile::editCompany(CompanyModel company)
{
    QPointer<CompanyScreenMobile> self(this);
    auto check = mayChangeNow();
    const bool allowed = co_await std::move(check);
    if (!allowed || !self)
        co_return;
    // The sheet goes first; the phone edit page is pushed over the page under it.
    QPointer<QWidget> window(self->window());
    // The window was noted beforehand because closing the sheet may destroy this screen. From here
    // on only the window pointer and the company, held by value in the coroutine, are used.
    if (ModalOverlay* sheet = ModalOverlay::of(self))
        sheet->closeWith();
    // Closing the sheet may have let other code run, so the window is tested before a page is
    // opened over it.
    if (!window)
        co_return;
    auto page = EditCompanyScreenMobile::open(window, company);
    co_await std::move(page);
}
