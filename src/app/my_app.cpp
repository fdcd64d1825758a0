#include "app/my_app.h"

#include "app/widget_ui_host.h"
#include "cubit/theme/theme_cubit.h"
#include "generated/app_localizations.h"
#include "routes/app_routes.h"
#include "routes/navigator.h"
#include "service_locator.h"
#include "theme/app_theme.h"
#include "utils/app_shortcuts.h"
#include "utils/locale_storage.h"
#include "utils/logger/logger.h"
#include "widgets/common/common_snackbar.h"
#include "widgets/common/modal_overlay.h"

#include <QApplication>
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
    m_window->resize(1280, 800);
    m_window->setMinimumSize(960, 600);
    m_window->setWindowTitle(windowTitle(packageIsDev()));
    m_window->setProperty("myApp", QVariant::fromValue(static_cast<QObject*>(this)));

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

    m_themeCubit = sharedThemeCubit();
    connect(m_themeCubit.get(), &CubitBase::changed, this, &MyApp::applyTheme);
    installShortcuts();
}

MyApp::~MyApp()
{
    if (&UiHost::instance() == m_uiHost.get())
        UiHost::install(nullptr);
    CommonSnackbar::setHost(nullptr);
    m_window.reset();
}

QMainWindow* MyApp::window() const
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
    return w ? qobject_cast<MyApp*>(w->property("myApp").value<QObject*>()) : nullptr;
}

void MyApp::setLocale(const QWidget* context, const QString& languageCode)
{
    if (MyApp* app = of(context))
        app->setLocaleInternal(languageCode);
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
    m_window->show();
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

void MyApp::rebuildFrame()
{
    const bool headerless = AppRoutes::headerlessRoutes().contains(m_currentRoute);
    qDebug().noquote() << "Current route:" << m_currentRoute;
    qDebug().noquote() << "Should show header:" << (headerless ? "false" : "true");
    while (QLayoutItem* item = m_headerLayout->takeAt(0)) {
        if (QWidget* w = item->widget())
            w->deleteLater();
        delete item;
    }
    if (!headerless && headerFactory()) {
        if (QWidget* header = headerFactory()()) {
            header->setParent(m_headerHost);
            m_headerLayout->addWidget(header);
        }
    }
    m_headerHost->setVisible(!headerless && m_headerLayout->count() > 0);
    for (QShortcut* s : m_shortcuts)
        s->setEnabled(!headerless);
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
        connect(s, &QShortcut::activated, this, [this, intent] {
            // A shortcut never acts behind a dialog or side panel.
            if (!ModalOverlay::openOverlays(m_window.get()).isEmpty() || !m_navigator)
                return;
            m_navigator->pushReplacement(AppRoutes::fadeRouteByName(intent.route, intent.menuIndex));
        });
        m_shortcuts.push_back(s);
    }
}
