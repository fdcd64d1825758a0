#include "test_server/test_server.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QDir>

#include <cstdio>
#include <exception>

// orvane-test-server [--port N] [--data FOLDER]: the local stand-in of the server API on
// 127.0.0.1. Prints the one-time code of every sign-in to standard output.
int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("orvane-test-server"));

    QCommandLineParser parser;
    parser.setApplicationDescription(QStringLiteral("Local stand-in of the Orvane Pro server API"));
    parser.addHelpOption();
    const QCommandLineOption portOption(QStringLiteral("port"), QStringLiteral("Port to listen on (default 8765)."),
                                        QStringLiteral("port"), QStringLiteral("8765"));
    const QCommandLineOption dataOption(QStringLiteral("data"), QStringLiteral("Folder for the server's SQLite file."),
                                        QStringLiteral("folder"), QDir::current().filePath(QStringLiteral("test-server-data")));
    const QCommandLineOption refuseDeletionOption(QStringLiteral("refuse-account-deletion"),
                                                  QStringLiteral("Refuse /user/delete with this message."), QStringLiteral("message"));
    parser.addOption(portOption);
    parser.addOption(dataOption);
    parser.addOption(refuseDeletionOption);
    parser.process(app);

    bool portOk = false;
    const uint port = parser.value(portOption).toUInt(&portOk);
    if (!portOk || port > 65535) {
        std::fprintf(stderr, "orvane-test-server: invalid port %s\n", qPrintable(parser.value(portOption)));
        return 2;
    }
    try {
        testserver::TestServer server(parser.value(dataOption));
        QObject::connect(&server, &testserver::TestServer::otpIssued, [](const QString& phone, const QString& code) {
            std::printf("OTP for %s: %s\n", qPrintable(phone), qPrintable(code));
            std::fflush(stdout);
        });
        if (parser.isSet(refuseDeletionOption))
            server.setAccountDeletionRefusal(parser.value(refuseDeletionOption));
        if (server.listen(quint16(port)) == 0) {
            std::fprintf(stderr, "orvane-test-server: cannot listen on 127.0.0.1:%u\n", port);
            return 1;
        }
        std::printf("orvane-test-server listening on %s (data in %s)\n", qPrintable(server.baseUrl()),
                    qPrintable(server.store().filePath()));
        std::fflush(stdout);
        return app.exec();
    } catch (const std::exception& e) {
        std::fprintf(stderr, "orvane-test-server: %s\n", e.what());
        return 1;
    }
}
