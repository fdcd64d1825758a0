#include "api_test_fixture.h"

#include "api/api_response.h"

#include <QElapsedTimer>
#include <QFile>
#include <QPointer>
#include <QTcpServer>
#include <QTcpSocket>

#include <fstream>
#include <string>

namespace {

// A local HTTP server whose answer is a valid envelope of `total` bytes (a long list of
// records), made as it is sent: it never holds more than a few megabytes, so what the test
// measures is the client. With `announce` the answer carries its Content-Length; without, it
// ends when the connection closes.
class HugeAnswerServer : public QObject {
public:
    HugeAnswerServer(qint64 total, bool announce)
        : m_total(total)
        , m_announce(announce)
    {
        QObject::connect(&m_server, &QTcpServer::newConnection, this, [this] {
            while (QTcpSocket* socket = m_server.nextPendingConnection())
                accept(socket);
        });
        m_server.listen(QHostAddress::LocalHost, 0);
    }

    QString baseUrl() const { return QStringLiteral("http://127.0.0.1:%1/api").arg(m_server.serverPort()); }
    qint64 bodyBytesSent() const { return m_sent; }

private:
    static constexpr qint64 kChunk = 1024 * 1024;

    void accept(QTcpSocket* socket)
    {
        QPointer<QTcpSocket> guard(socket);
        QObject::connect(socket, &QTcpSocket::disconnected, socket, &QObject::deleteLater);
        QObject::connect(socket, &QTcpSocket::readyRead, this, [this, guard] {
            if (!guard || m_started)
                return;
            m_request += guard->readAll();
            const qsizetype end = m_request.indexOf("\r\n\r\n");
            if (end < 0)
                return;
            qsizetype length = 0;
            for (const QByteArray& line : m_request.left(end).split('\n'))
                if (line.toLower().startsWith("content-length:"))
                    length = line.mid(15).trimmed().toLongLong();
            if (m_request.size() < end + 4 + length)
                return;
            m_started = true;
            QByteArray head = "HTTP/1.1 200 OK\r\nContent-Type: application/json\r\nConnection: close\r\n";
            if (m_announce)
                head += "Content-Length: " + QByteArray::number(m_total) + "\r\n";
            guard->write(head + "\r\n");
            refill(guard);
        });
        QObject::connect(socket, &QTcpSocket::bytesWritten, this, [this, guard] {
            if (guard && m_started)
                refill(guard);
        });
    }

    // Keeps a few chunks waiting in the socket until the whole answer is out.
    void refill(QTcpSocket* socket)
    {
        static const QByteArray head = R"({"status":true,"message":"ok","data":[)";
        static const QByteArray record = R"({"id":"5f0c8a52-4f8e-4c5e-9d7a-2b1e0f3c4d5a","name":"Shree Traders","phone_no":"9876543210"},)";
        static const QByteArray tail = R"({"id":"last"}]})";
        while (socket->state() == QAbstractSocket::ConnectedState && socket->bytesToWrite() < 4 * kChunk && m_sent < m_total) {
            const qint64 remaining = m_total - m_sent;
            const bool last = remaining <= kChunk + tail.size();
            const qint64 room = last ? remaining - tail.size() : kChunk;
            QByteArray chunk = m_sent == 0 ? head : QByteArray();
            while (chunk.size() + record.size() <= room)
                chunk += record;
            if (last) {
                // White space between two values pads the answer to its exact length.
                chunk += QByteArray(room - chunk.size(), ' ');
                chunk += tail;
            }
            socket->write(chunk);
            m_sent += chunk.size();
        }
        if (m_sent >= m_total && socket->bytesToWrite() == 0)
            socket->disconnectFromHost();
    }

    QTcpServer m_server;
    qint64 m_total;
    bool m_announce;
    QByteArray m_request;
    bool m_started = false;
    qint64 m_sent = 0;
};

qint64 statusKilobytes(const char* field)
{
    std::ifstream status("/proc/self/status");
    std::string line;
    const std::string key = std::string(field) + ":";
    while (std::getline(status, line))
        if (line.rfind(key, 0) == 0)
            return std::stoll(line.substr(key.size()));
    return -1;
}

// The rise of the process's peak memory over what it holds now while `work` runs.
template <typename F>
qint64 peakRiseMegabytes(F&& work)
{
    {
        // Resets the peak (VmHWM) to the current use.
        std::ofstream clear("/proc/self/clear_refs");
        clear << "5";
    }
    const qint64 before = statusKilobytes("VmRSS");
    work();
    return (statusKilobytes("VmHWM") - before) / 1024;
}

constexpr qint64 kMegabyte = 1024 * 1024;

} // namespace

// An answer above its route's limit is cut off while it streams in, or as soon as its announced
// length is known: the memory it costs stays near the limit, however large the answer.
TEST_F(ApiTest, AnAnswerAboveItsRoutesLimitIsRefusedWhileItStreamsIn)
{
    struct Case {
        const char* name;
        const char* route;
        qint64 total;
        bool announce;
        bool refused;
        qint64 limit;
    };
    const Case cases[] = {
        {"200 MB to a record route, length unknown", "/parties/sync", 200 * kMegabyte, false, true, ApiClient::kRecordAnswerBytes},
        {"200 MB to a record route, length announced", "/parties/sync", 200 * kMegabyte, true, true, ApiClient::kRecordAnswerBytes},
        {"a record route's limit exactly", "/parties/sync", ApiClient::kRecordAnswerBytes, false, false, ApiClient::kRecordAnswerBytes},
        {"40 MB to the company pull", "/sync", 40 * kMegabyte, true, false, ApiClient::kListAnswerBytes},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        HugeAnswerServer huge(c.total, c.announce);
        ApiClient client(huge.baseUrl());
        client.setTimeout(std::chrono::milliseconds(20000));
        client.setDeadline(std::chrono::milliseconds(110000));
        HttpResponse response;
        const qint64 rise = peakRiseMegabytes([&] {
            response = wait(client.post(QString::fromLatin1(c.route), nlohmann::ordered_json{{"party", {{"id", "p1"}}}}));
        });
        std::cout << "[ answer ] " << c.name << ": peak memory rise " << rise << " MB, server sent "
                  << huge.bodyBytesSent() / kMegabyte << " MB" << std::endl;
        if (c.refused) {
            EXPECT_EQ(response.statusCode, 0);
            EXPECT_FALSE(ApiResponse::fromBody(response.body).status);
            EXPECT_TRUE(response.transportError.contains(QStringLiteral("larger than"))) << response.transportError.toStdString();
            // Refused while it streamed: little more than the limit went out, nothing when announced.
            EXPECT_LT(huge.bodyBytesSent(), c.limit + 24 * kMegabyte);
            if (c.announce)
                EXPECT_LT(huge.bodyBytesSent(), 16 * kMegabyte);
            // Read whole, the first answer costs about 500 MB in this build before it is even
            // decoded. (The sanitizer keeps freed buffers resident for a while, so the bound is
            // loose, and the first case runs first.)
            if (c.limit == ApiClient::kRecordAnswerBytes)
                EXPECT_LT(rise, 320);
        } else {
            EXPECT_EQ(response.statusCode, 200) << response.transportError.toStdString();
            EXPECT_EQ(response.body.size(), c.total);
            EXPECT_TRUE(response.body.startsWith(R"({"status":true,)"));
            EXPECT_TRUE(response.body.endsWith(R"({"id":"last"}]})"));
        }
    }
}

TEST(AnswerLimitsTest, ListRoutesTakeMoreThanRecordRoutes)
{
    for (const char* route : {"/sync", "/sync/", "/sync/master-data", "/activity-logs", "/conflicts"})
        EXPECT_EQ(ApiClient::answerLimitFor(QString::fromLatin1(route)), ApiClient::kListAnswerBytes) << route;
    for (const char* route : {"/parties/sync", "/sales/sync", "/app-versions/check-updates", "/auth/login", "/conflicts/c1/resolve", "/syncx"})
        EXPECT_EQ(ApiClient::answerLimitFor(QString::fromLatin1(route)), ApiClient::kRecordAnswerBytes) << route;
}
