#pragma once

#include <QObject>
#include <QString>
#include <QTimer>

#include <functional>
#include <memory>
#include <vector>

class QMainWindow;
class QKeySequence;
class QShortcut;
class QStackedWidget;
class QVBoxLayout;
class QWidget;
class Navigator;
class ThemeCubit;
class WidgetUiHost;
class WidgetUpdatePrompt;
struct RouteSettings;
struct PageRoute;

// The application object: the one main window with its theme, interface language, route table
// and global shortcuts. Created by the start-up sequence once the registry is ready; start()
// shows the window at the first route, "/splash".
class MyApp : public QObject {
    Q_OBJECT
public:
    explicit MyApp(QObject* parent = nullptr);
    ~MyApp() override;

    // The main window (created by the constructor, not yet shown).
    QMainWindow* mainWindow() const;
    // Loads the saved language and theme, installs the toast host, shows the window and opens "/splash".
    void start();

    // Switches the interface of the application that holds `context` to `languageCode` at once and
    // stores it as the saved language. Does nothing when `context` belongs to no application object.
    static void setLocale(const QWidget* context, const QString& languageCode);
    // The application object of the window that holds `context`, or nullptr.
    static MyApp* of(const QWidget* context);

    Navigator* navigator() const { return m_navigator.get(); }
    // The name of the last route made by the route generator ("/splash" at first).
    QString currentRoute() const { return m_currentRoute; }
    bool isHeaderShown() const;
    bool areShortcutsActive() const;
    // "Dev Orvane Pro" for development builds, else "Orvane Pro".
    static QString windowTitle(bool isDevApp);
    void setDevApp(bool isDevApp);

    // Builds the application header shown above every page after sign-in; each call makes a new
    // header (with a fresh update state holder). Until one is installed no header is shown.
    static void setHeaderFactory(std::function<QWidget*()> factory);

    // The window's size and place are kept in the preference store when it closes.
    void saveWindowGeometry();

signals:
    // The route generator made a route with a new name and the frame was rebuilt.
    void currentRouteChanged(const QString& name);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void restoreWindowGeometry();
    PageRoute onGenerateRoute(const RouteSettings& settings);
    void setCurrentRoute(const QString& name);
    void rebuildFrame();
    // Builds the page on top again for the layout in use when it was built for the other one
    // (`askPage`: a page guarding its leaving is asked first; otherwise it keeps its layout).
    void rebuildTopForLayout(bool askPage);
    void applyTheme();
    void installShortcuts();
    // An enabled shortcut of the page around the focused widget with these keys, or null.
    QShortcut* pageShortcutAtFocus(const QKeySequence& keys) const;
    // Stores the language and shows every text in it (reached through window_language as well).
    Q_INVOKABLE void setLocaleInternal(const QString& languageCode);

    std::unique_ptr<QMainWindow> m_window;
    QWidget* m_headerHost = nullptr;
    QVBoxLayout* m_headerLayout = nullptr;
    QStackedWidget* m_stack = nullptr;
    std::unique_ptr<Navigator> m_navigator;
    std::unique_ptr<WidgetUiHost> m_uiHost;
    std::unique_ptr<WidgetUpdatePrompt> m_updatePrompt;
    std::shared_ptr<ThemeCubit> m_themeCubit;
    std::vector<QShortcut*> m_shortcuts;
    QString m_currentRoute = QStringLiteral("/splash");
    QString m_themeId = QStringLiteral("default");
    QTimer m_layoutSettle;
    bool m_rebuildingTop = false;
};
