#pragma once

#include <QObject>

#include <memory>

class QMainWindow;

// The application object: the one main window with its theme, languages, routes and shortcuts.
// Created by the start-up sequence once the registry is ready; its first route is "/splash".
class MyApp : public QObject {
    Q_OBJECT
public:
    explicit MyApp(QObject* parent = nullptr);
    ~MyApp() override;

    // The main window (created by the constructor, not yet shown).
    QMainWindow* window() const;
    // Shows the window and starts at the first route.
    void start();

private:
    std::unique_ptr<QMainWindow> m_window;
};
