#include "app/my_app.h"

#include <QMainWindow>

MyApp::MyApp(QObject* parent)
    : QObject(parent)
    , m_window(std::make_unique<QMainWindow>())
{
    m_window->setObjectName(QStringLiteral("mainWindow"));
    m_window->resize(1280, 800);
}

MyApp::~MyApp() = default;

QMainWindow* MyApp::window() const
{
    return m_window.get();
}

void MyApp::start()
{
    m_window->show();
}
