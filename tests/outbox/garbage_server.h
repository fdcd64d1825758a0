#pragma once

#include <QByteArray>
#include <QHostAddress>
#include <QList>
#include <QPointer>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTimer>

#include <memory>

// The short waits the tests of a broken or slow server give the program's client: how long the
// server may stay silent, and the deadline of one whole request.
inline constexpr int kSilenceMs = 1000;
inline constexpr int kDeadlineMs = 1500;

// A local HTTP server that answers every request with the same kind of garbage, for tests of
// how the program copes with a broken or hostile server. It reads each request whole (headers
// and Content-Length body) before answering.
class GarbageServer : public QObject {
public:
    enum class Answer {
        NotJson,      // 200 with an HTML page
        Truncated,    // 200 with JSON cut in the middle
        WrongTypes,   // 200 with an envelope whose members have the wrong kinds
        DeepNesting,  // 200 with about 200 KB of nested brackets
        Http500,      // 500 with an HTML page
        Drip,         // 200 whose body arrives one byte every half second, never ending
        CutOff,       // headers promise more than is sent, then the connection closes
        Silent,       // reads the request and never answers, keeping the connection open
    };

    explicit GarbageServer(Answer answer)
        : m_answer(answer)
    {
        QObject::connect(&m_server, &QTcpServer::newConnection, this, [this] {
            while (QTcpSocket* socket = m_server.nextPendingConnection())
                accept(socket);
        });
        m_server.listen(QHostAddress::LocalHost, 0);
    }

    QString baseUrl() const { return QStringLiteral("http://127.0.0.1:%1/api").arg(m_server.serverPort()); }
    int requests() const { return m_requests; }

    static QByteArray deepBrackets(int depth = 100000)
    {
        return QByteArray("{\"status\":true,\"message\":\"ok\",\"data\":{\"version\":") + QByteArray(depth, '[')
            + QByteArray(depth, ']') + QByteArray("}}");
    }

private:
    struct Connection {
        QPointer<QTcpSocket> socket;
        QByteArray received;
        std::unique_ptr<QTimer> drip;
    };

    void accept(QTcpSocket* socket)
    {
        auto connection = std::make_shared<Connection>();
        connection->socket = socket;
        QObject::connect(socket, &QTcpSocket::disconnected, socket, &QObject::deleteLater);
        QObject::connect(socket, &QTcpSocket::readyRead, this, [this, connection] {
            if (!connection->socket)
                return;
            connection->received += connection->socket->readAll();
            const int end = connection->received.indexOf("\r\n\r\n");
            if (end < 0)
                return;
            qsizetype length = 0;
            for (const QByteArray& line : connection->received.left(end).split('\n'))
                if (line.toLower().startsWith("content-length:"))
                    length = line.mid(15).trimmed().toLongLong();
            if (connection->received.size() < end + 4 + length)
                return;
            connection->received.clear();
            ++m_requests;
            answer(connection);
        });
    }

    static QByteArray response(int status, const QByteArray& body, qsizetype announced = -1)
    {
        return "HTTP/1.1 " + QByteArray::number(status) + (status == 200 ? " OK" : " Internal Server Error")
            + "\r\nContent-Type: application/json\r\nConnection: close\r\nContent-Length: "
            + QByteArray::number(announced < 0 ? body.size() : announced) + "\r\n\r\n" + body;
    }

    void answer(const std::shared_ptr<Connection>& connection)
    {
        QTcpSocket* socket = connection->socket;
        switch (m_answer) {
        case Answer::NotJson:
            socket->write(response(200, "<html><body>Service temporarily unavailable</body></html>"));
            break;
        case Answer::Truncated:
            socket->write(response(200, R"({"status":true,"message":"ok","data":{"version":3,"id":"u)"));
            break;
        case Answer::WrongTypes:
            socket->write(response(200, R"({"status":"yes","message":{"text":7},"data":[1,"two",null],"errors":5})"));
            break;
        case Answer::DeepNesting:
            socket->write(response(200, deepBrackets()));
            break;
        case Answer::Http500:
            socket->write(response(500, "<html>Internal Server Error</html>"));
            break;
        case Answer::CutOff:
            socket->write(response(200, R"({"status":true,"da)", 5000));
            socket->flush();
            socket->disconnectFromHost();
            return;
        case Answer::Silent:
            return;
        case Answer::Drip: {
            socket->write("HTTP/1.1 200 OK\r\nContent-Type: application/json\r\nContent-Length: 1000000\r\n\r\n");
            connection->drip = std::make_unique<QTimer>();
            QObject::connect(connection->drip.get(), &QTimer::timeout, socket, [connection] {
                if (connection->socket)
                    connection->socket->write(" ");
            });
            connection->drip->start(500);
            // The connection keeps itself (and its timer) alive until the client goes away.
            QObject::connect(socket, &QTcpSocket::disconnected, this, [connection] { connection->drip.reset(); });
            return;
        }
        }
        socket->flush();
        socket->disconnectFromHost();
    }

    Answer m_answer;
    QTcpServer m_server;
    int m_requests = 0;
};
