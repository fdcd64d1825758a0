#include "app/my_app.h"

#include <QApplication>
#include <QMainWindow>

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    MyApp myApp;
    myApp.window()->setWindowTitle(QStringLiteral("Orvane Pro"));
    myApp.start();
    return app.exec();
}
