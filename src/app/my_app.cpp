#include "app/my_app.h"
#include "widgets/common/window_language.h"

#include "app/button_enter_key.h"
#include "app/widget_ui_host.h"
#include "composition/shared_theme_cubit.h"
#include "cubit/theme/theme_cubit.h"
#include "generated/app_localizations.h"
#include "app/app_routes.h"
#include "routes/navigator.h"
#include "composition/service_locator.h"
#include "theme/app_theme.h"
#include "utils/app_shortcuts.h"
#include "utils/locale_storage.h"
#include "platform/logger/logger.h"
#include "platform/encrypted_preferences.h"
#include "platform/layout_mode.h"
#include "widgets/layouts/mobile/phone_touch_popups.h"
#include "widgets/common/windows_update_dialog.h"
#include "widgets/common/common_snackbar.h"
#include "widgets/common/modal_overlay.h"
#include "widgets/common/wheel_guard.h"

#include <QApplication>
#include <QCloseEvent>
#include <QScreen>
#include <QDebug>
#include <QLocale>
#include <QMainWindow>
#include <QPointer>
#include <QShortcut>
#include <QStackedWidget>
#include <QTimer>
#include <QVBoxLayout>

#include <exception>

namespace {
std::function<QWidget*()>& headerFactory()
{
    static std::function<QWidget*()> factory;
    return factory;
}

bool packageIsDev()
{
#ifdef ORVANE_PACKAGE_NAME
    return QString::fromLatin1(ORVANE_PACKAGE_NAME).section(QLatin1Char('.'), -1).compare(QLatin1String("dev"), Qt::CaseInsensitive) == 0;
#else
    return false;
#endif
}
} // namespace

MyApp::MyApp(QObject* parent)
    : QObject(parent)
    , m_window(std::make_unique<QMainWindow>())
{
    m_window->setObjectName(QStringLiteral("mainWindow"));
    WheelGuard::install();
    ButtonEnterKey::install();
    // Sign-in pages come before the first phone page: their targets are a finger's too.
    PhoneTouchPopups::ensureInstalled();
    // Narrow enough for a phone-sized window, which gets the phone layout; the window opens
    // maximised anyway.
    m_window->setMinimumSize(320, 480);
    m_window->resize(1280, 720);
    m_window->installEventFilter(this);
    m_window->setWindowTitle(windowTitle(packageIsDev()));
    m_window->setProperty(window_language::kOwnerProperty, QVariant::fromValue(static_cast<QObject*>(this)));

    auto* central = new QWidget(m_window.get());
    central->setObjectName(QStringLiteral("appFrame"));
    auto* col = new QVBoxLayout(central);
    col->setContentsMargins(0, 0, 0, 0);
    col->setSpacing(0);
    m_headerHost = new QWidget(central);
    m_headerHost->setObjectName(QStringLiteral("appHeaderHost"));
    m_headerLayout = new QVBoxLayout(m_headerHost);
    m_headerLayout->setContentsMargins(0, 0, 0, 0);
    m_headerHost->hide();
    col->addWidget(m_headerHost);
    m_stack = new QStackedWidget(central);
    m_stack->setObjectName(QStringLiteral("routeStack"));
    col->addWidget(m_stack, 1);
    m_window->setCentralWidget(central);

    m_navigator = std::make_unique<Navigator>(m_stack, [this](const RouteSettings& s) { return onGenerateRoute(s); });
    Navigator::setRoot(m_navigator.get());
    m_uiHost = std::make_unique<WidgetUiHost>(m_navigator.get());

    connect(m_navigator.get(), &Navigator::currentChanged, this, [this] { rebuildTopForLayout(false); });
    LayoutMode::instance().reload();
    connect(&LayoutMode::instance(), &LayoutMode::layoutChanged, this, [this] {
        rebuildFrame();
        // A window dragged across the line crosses it many times: the page follows once it rests.
        m_layoutSettle.start();
    });
    m_layoutSettle.setSingleShot(true);
    m_layoutSettle.setInterval(150);
    connect(&m_layoutSettle, &QTimer::timeout, this, [this] { rebuildTopForLayout(true); });

    m_themeCubit = sharedThemeCubit();
    connect(m_themeCubit.get(), &CubitBase::changed, this, &MyApp::applyTheme);
    installShortcuts();
}

MyApp::~MyApp()
{
    saveWindowGeometry();
    if (AppUpdatePrompt::instance() == m_updatePrompt.get())
        AppUpdatePrompt::install(nullptr);
    if (&UiHost::instance() == m_uiHost.get())
        UiHost::install(nullptr);
    CommonSnackbar::setHost(nullptr);
    m_window.reset();
}

QMainWindow* MyApp::mainWindow() const
{
    return m_window.get();
}

QString MyApp::windowTitle(bool isDevApp)
{
    return isDevApp ? QStringLiteral("Dev Orvane Pro") : QStringLiteral("Orvane Pro");
}

void MyApp::setDevApp(bool isDevApp)
{
    m_window->setWindowTitle(windowTitle(isDevApp));
}

void MyApp::setHeaderFactory(std::function<QWidget*()> factory)
{
    headerFactory() = std::move(factory);
}

MyApp* MyApp::of(const QWidget* context)
{
    if (!context)
        return nullptr;
    const QWidget* w = context->window();
    return w ? qobject_cast<MyApp*>(w->property(window_language::kOwnerProperty).value<QObject*>()) : nullptr;
}

void MyApp::setLocale(const QWidget* context, const QString& languageCode)
{
    window_language::switchTo(context, languageCode);
}

void MyApp::setLocaleInternal(const QString& languageCode)
{
    try {
        LocaleStorage::saveLocale(languageCode);
    } catch (const std::exception& e) {
        loggerDavuveZaz().error(QStringLiteral("[App] Failed to store the language"), QString::fromUtf8(e.what()));
    }
    LocalizationX::instance().setLocale(languageCode);
}

void MyApp::start()
{
    std::optional<QString> saved;
    try {
        saved = LocaleStorage::getSavedLocale();
    } catch (const std::exception& e) {
        loggerDavuveZaz().error(QStringLiteral("[App] Failed to read the saved language"), QString::fromUtf8(e.what()));
    }
    LocalizationX::instance().setLocale(saved.value_or(LocalizationX::resolveSystemLanguage(QLocale::system().uiLanguages())));

    AppTheme::apply();
    m_themeCubit->loadTheme();
    UiHost::install(m_uiHost.get());
    CommonSnackbar::setHost(m_window.get());
    m_updatePrompt = std::make_unique<WidgetUpdatePrompt>(m_window.get());
    AppUpdatePrompt::install(m_updatePrompt.get());
    restoreWindowGeometry();
    m_window->raise();
    m_window->activateWindow();
    m_navigator->pushNamed(QStringLiteral("/splash"));
}

void MyApp::applyTheme()
{
    const ThemeState& s = m_themeCubit->state();
    if (const auto* loaded = std::get_if<ThemeLoaded>(&s)) {
        AppTheme::applyColors(loaded->theme);
        if (loaded->theme.id != m_themeId) {
            m_themeId = loaded->theme.id;
            AppTheme::apply();
        }
    }
}

PageRoute MyApp::onGenerateRoute(const RouteSettings& settings)
{
    PageRoute route = AppRoutes::onGenerateRoute(settings);
    const QString name = settings.name.value_or(QStringLiteral("/splash"));
    // The frame follows the new route after the frame in which it was made.
    QPointer<MyApp> self(this);
    QTimer::singleShot(0, this, [self, name] {
        if (self && self->m_currentRoute != name)
            self->setCurrentRoute(name);
    });
    return route;
}

void MyApp::setCurrentRoute(const QString& name)
{
    m_currentRoute = name;
    rebuildFrame();
    emit currentRouteChanged(name);
}

bool MyApp::isHeaderShown() const
{
    return !m_headerHost->isHidden();
}

bool MyApp::areShortcutsActive() const
{
    return !AppRoutes::headerlessRoutes().contains(m_currentRoute);
}

void MyApp::rebuildTopForLayout(bool askPage)
{
    QWidget* top = m_navigator ? m_navigator->currentPage() : nullptr;
    if (!top || m_rebuildingTop || AppRoutes::isBuiltForCurrentLayout(top))
        return;
    auto* guard = dynamic_cast<PageLeaveGuard*>(top);
    // A page that guards its leaving is only built again when the layout changes under it, and
    // only when it may be left; one that comes back on top later keeps its layout.
    if (guard && !askPage)
        return;
    m_rebuildingTop = true;
    [](QPointer<MyApp> self, QPointer<QWidget> page, PageLeaveGuard* guard) -> QCoro::Task<void> {
        bool mayLeave = true;
        if (guard) {
            QCoro::Task<bool> asking = guard->onWillPop();
            mayLeave = co_await std::move(asking);
        }
        if (!self)
            co_return;
        self->m_rebuildingTop = false;
        if (!mayLeave || !page || self->m_navigator->currentPage() != page || AppRoutes::isBuiltForCurrentLayout(page))
            co_return;
        if (QWidget* twin = AppRoutes::buildTwin(page))
            self->m_navigator->replaceTopPage(twin);
    }(QPointer<MyApp>(this), QPointer<QWidget>(top), guard);
}

void MyApp::rebuildFrame()
{
    // The phone layout has no desktop header: its pages carry their own bars.
    const bool headerless = AppRoutes::headerlessRoutes().contains(m_currentRoute) || LayoutMode::instance().isPhone();
    const bool shortcutsOff = AppRoutes::headerlessRoutes().contains(m_currentRoute);
    qDebug().noquote() << "Current route:" << m_currentRoute;
    qDebug().noquote() << "Should show header:" << (headerless ? "false" : "true");
    // The header is built once for the signed-in part and stays while the pages below it change.
    const bool hasHeader = m_headerLayout->count() > 0;
    if (headerless || !hasHeader) {
        while (QLayoutItem* item = m_headerLayout->takeAt(0)) {
            if (QWidget* w = item->widget())
                w->deleteLater();
            delete item;
        }
    }
    if (!headerless && m_headerLayout->count() == 0 && headerFactory()) {
        if (QWidget* header = headerFactory()()) {
            header->setParent(m_headerHost);
            m_headerLayout->addWidget(header);
        }
    }
    m_headerHost->setVisible(!headerless && m_headerLayout->count() > 0);
    for (QShortcut* s : m_shortcuts)
        s->setEnabled(!shortcutsOff);
}

QShortcut* MyApp::pageShortcutAtFocus(const QKeySequence& keys) const
{
    QWidget* focus = QApplication::focusWidget();
    if (!focus || !m_window)
        return nullptr;
    for (QShortcut* other : m_window->findChildren<QShortcut*>()) {
        if (!other->isEnabled() || other->key() != keys || other->context() != Qt::WidgetWithChildrenShortcut)
            continue;
        auto* owner = qobject_cast<QWidget*>(other->parent());
        if (owner && owner->isVisible() && (owner == focus || owner->isAncestorOf(focus)))
            return other;
    }
    return nullptr;
}

void MyApp::installShortcuts()
{
    for (const AppShortcut& shortcut : appShortcuts()) {
        auto* s = new QShortcut(QKeySequence(shortcut.activator.combination()), m_window.get());
        s->setObjectName(QStringLiteral("shortcut") + shortcut.route + QString::number(shortcut.menuIndex));
        s->setContext(Qt::WindowShortcut);
        s->setAutoRepeat(true);
        s->setEnabled(false); // the first route, "/splash", has none
        const NavigateShortcutIntent intent{shortcut.route, shortcut.menuIndex};
        auto navigate = [this, intent] {
            // A shortcut never acts behind a dialog or side panel.
            if (!ModalOverlay::openOverlays(m_window.get()).isEmpty() || !m_navigator)
                return;
            m_navigator->maybePushReplacement([intent] { return AppRoutes::fadeRouteByName(intent.route, intent.menuIndex); });
        };
        connect(s, &QShortcut::activated, this, navigate);
        // The same keys may belong to the page in use as well (an editor's Ctrl+Shift+S is its
        // "Save & New"): Qt then calls them ambiguous and fires neither. The page's own shortcut
        // around the focus wins; elsewhere the keys navigate as usual.
        connect(s, &QShortcut::activatedAmbiguously, this, [this, s, navigate] {
            if (QShortcut* own = pageShortcutAtFocus(s->key())) {
                emit own->activated();
                return;
            }
            navigate();
        });
        m_shortcuts.push_back(s);
    }
}

namespace {
const QString kWindowGeometryKey = QStringLiteral("window_geometry");
}

void MyApp::restoreWindowGeometry()
{
    QByteArray stored;
    try {
        if (EncryptedPreferences::isInitialised()) {
            if (auto text = EncryptedPreferences::instance().getString(kWindowGeometryKey))
                stored = QByteArray::fromBase64(text->toLatin1());
        }
    } catch (const std::exception& e) {
        loggerDavuveZaz().error(QStringLiteral("[App] Reading the window size failed"), QString::fromUtf8(e.what()));
    }
    // A size asked for at start ("390x844": a phone-sized window) wins over the stored one.
    const QStringList asked = qEnvironmentVariable("ORVANE_WINDOW_SIZE").split(QLatin1Char('x'));
    if (asked.size() == 2 && asked[0].toInt() > 0 && asked[1].toInt() > 0) {
        m_window->resize(QSize(asked[0].toInt(), asked[1].toInt()).expandedTo(m_window->minimumSize()));
        m_window->showNormal();
        return;
    }
    if (!stored.isEmpty() && m_window->restoreGeometry(stored)) {
        m_window->show();
        return;
    }
    // First start: a usable size centred on the screen, then maximised.
    if (QScreen* screen = QGuiApplication::primaryScreen()) {
        const QRect avail = screen->availableGeometry();
        const QSize size(std::min(1280, avail.width() - 40), std::min(720, avail.height() - 40));
        m_window->resize(size.expandedTo(m_window->minimumSize()).boundedTo(avail.size()));
        m_window->move(avail.center() - QPoint(m_window->width() / 2, m_window->height() / 2));
    }
    m_window->showMaximized();
    // Without a window manager nothing acts on the request: fill the screen ourselves.
    QPointer<QMainWindow> win(m_window.get());
    QTimer::singleShot(300, m_window.get(), [win] {
        QScreen* screen = win ? win->screen() : nullptr;
        if (screen && win->width() < screen->availableGeometry().width() - 40)
            win->setGeometry(screen->availableGeometry());
    });
}

void MyApp::saveWindowGeometry()
{
    try {
        if (EncryptedPreferences::isInitialised())
            EncryptedPreferences::instance().setString(kWindowGeometryKey, QString::fromLatin1(m_window->saveGeometry().toBase64()));
    } catch (const std::exception& e) {
        loggerDavuveZaz().error(QStringLiteral("[App] Storing the window size failed"), QString::fromUtf8(e.what()));
    }
}

bool MyApp::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == m_window.get() && event->type() == QEvent::Close)
        saveWindowGeometry();
    if (watched == m_window.get() && event->type() == QEvent::Resize)
        LayoutMode::instance().setWindowWidth(m_window->width());
    return QObject::eventFilter(watched, event);
}
