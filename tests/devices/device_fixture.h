#pragma once

#include "support/driver_run.h"
#include "support/stand_in_session.h"
#include "support/temp_app_folders.h"
#include "test_server/server_store.h"
#include "test_server/test_server.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFileInfo>
#include <QProcess>
#include <QTimer>

#include <initializer_list>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <memory>

// Two program instances, each the built orvane-device-driver with its own folder, signed in to the
// same company of the in-process stand-in. The stand-in answers on this thread, so a driver run
// waits in an event loop, never in a blocking wait.
class DevicesTest : public ::testing::Test {
protected:
    using Json = nlohmann::ordered_json;

    static inline const QString kCompanyId = QStringLiteral("company-1");
    static inline const QString kUserId = QStringLiteral("user-1");

    struct Device {
        QString folder;
        QString token;
    };

    struct Run {
        int exitCode = -1;
        Json result;         // the JSON object printed on standard output (null when none)
        QString errorOutput; // standard error, for the failure messages
        qint64 elapsedMs = 0;
    };

    void SetUp() override
    {
        server = std::make_unique<testserver::TestServer>(folders.root() + QStringLiteral("/server"));
        ASSERT_NE(server->listen(), 0);
        driver = QCoreApplication::applicationDirPath() + QStringLiteral("/orvane-device-driver");
        ASSERT_TRUE(QFileInfo(driver).isExecutable()) << driver.toStdString();
        a = Device{folders.root() + QStringLiteral("/device-a"),
                   server->issueToken(testserver::AuthContext{kUserId, kCompanyId, QStringLiteral("DEVICE-A")})};
        b = Device{folders.root() + QStringLiteral("/device-b"),
                   server->issueToken(testserver::AuthContext{kUserId, kCompanyId, QStringLiteral("DEVICE-B")})};
    }

    void TearDown() override { server.reset(); }

    struct TransactionTypeSeed {
        const char* id;
        int module;
        int type;
    };
    // Transaction types on the server, which the devices pull with the reference data.
    void putTransactionTypes(std::initializer_list<TransactionTypeSeed> types)
    {
        for (const TransactionTypeSeed& t : types) {
            testserver::ServerStore::Record r;
            r.type = QStringLiteral("transaction_type");
            r.id = QString::fromLatin1(t.id);
            r.data = Json{{"id", t.id}, {"name", t.id}, {"type", t.type}, {"module_type", t.module},
                          {"created_at", "2026-04-01T00:00:00.000Z"}, {"updated_at", "2026-04-01T00:00:00.000Z"}, {"deleted_at", nullptr}};
            server->store().putRecord(r);
        }
    }
    // The sale order, sale bill and sale return types.
    void putSaleTransactionTypes() { putTransactionTypes({{"tt-so", 4, 1}, {"tt-sb", 5, 1}, {"tt-sr", 6, 2}}); }
    // Every document's and payment's type: purchase order, bill and return, sale order, bill and
    // return, payment in and out.
    void putDocumentTransactionTypes()
    {
        putTransactionTypes({{"tt-po", 1, 2}, {"tt-pb", 2, 2}, {"tt-pr", 3, 1}, {"tt-so", 4, 1}, {"tt-sb", 5, 1}, {"tt-sr", 6, 2},
                             {"tt-pin", 9, 1}, {"tt-pout", 10, 2}});
    }

    // A cash account "acc-cash" of the company, which the devices pull.
    void putCashAccount()
    {
        testserver::ServerStore::Record r;
        r.type = QStringLiteral("account");
        r.id = QStringLiteral("acc-cash");
        r.companyId = kCompanyId;
        r.data = Json{{"id", "acc-cash"}, {"company_id", kCompanyId.toStdString()}, {"type", 2}, {"name", "Cash"},
                      {"opening_balance", 0}, {"initial_balance_date", "2026-04-01T00:00:00.000Z"}, {"current_balance", 0},
                      {"details", nullptr}, {"is_default", 1}, {"version", 1}, {"created_at", "2026-04-01T00:00:00.000Z"},
                      {"updated_at", "2026-04-01T00:00:00.000Z"}, {"deleted_at", nullptr}};
        server->store().putRecord(r);
    }

    // Another device of the same user, with a folder and a token of its own.
    Device deviceNamed(const QString& name)
    {
        return Device{folders.root() + QStringLiteral("/device-") + name,
                      server->issueToken(testserver::AuthContext{kUserId, kCompanyId, QStringLiteral("DEVICE-") + name})};
    }

    // Runs the driver of `device` with its session and the given network state.
    Run runRaw(const QStringList& arguments, const QProcessEnvironment& extraEnv = {})
    {
        QProcessEnvironment extra;
        extra.insert(QStringLiteral("ORVANE_API_BASE_URL"), server->baseUrl());
        extra.insert(extraEnv);
        const test_support::EndedProcess ended = test_support::runToEnd(
            driver, arguments,
            test_support::driverEnvironment({"ORVANE_APP_SUPPORT_DIR", "ORVANE_TEMP_DIR", "ORVANE_DOWNLOADS_DIR", "ORVANE_DOCUMENTS_DIR",
                                             "ORVANE_DEVICE_NETWORK", "ORVANE_DEVICE_TOKEN"},
                                            extra));
        Run run;
        run.elapsedMs = ended.elapsedMs;
        if (!ended.finished) {
            ADD_FAILURE() << "the driver did not finish: " << arguments.join(QLatin1Char(' ')).toStdString();
            return run;
        }
        run.exitCode = ended.exitCode;
        run.errorOutput = ended.errors;
        EXPECT_EQ(ended.status, QProcess::NormalExit) << "the driver crashed: " << arguments.join(QLatin1Char(' ')).toStdString()
                                                      << "\n" << run.errorOutput.right(3000).toStdString();
        // The driver's own parser is set up once per option name.
        EXPECT_FALSE(run.errorOutput.contains(QStringLiteral("QCommandLineParser:"))) << run.errorOutput.left(2000).toStdString();
        run.result = Json::parse(ended.output.trimmed().toStdString(), nullptr, false);
        if (run.result.is_discarded())
            run.result = Json();
        return run;
    }

    Run run(const Device& device, const QStringList& command, bool online = true)
    {
        QStringList arguments{QStringLiteral("--folder"), device.folder, QStringLiteral("--token"), device.token,
                              QStringLiteral("--company"), kCompanyId, QStringLiteral("--user"), kUserId,
                              online ? QStringLiteral("--online") : QStringLiteral("--offline")};
        arguments += command;
        return runRaw(arguments);
    }

    // Runs a command that must succeed and gives its result.
    Json ok(const Device& device, const QStringList& command, bool online = true)
    {
        const Run r = run(device, command, online);
        EXPECT_EQ(r.exitCode, 0) << command.join(QLatin1Char(' ')).toStdString() << "\n"
                                 << r.result.dump() << "\n"
                                 << r.errorOutput.right(3000).toStdString();
        EXPECT_TRUE(r.result.is_object() && r.result.value("ok", false)) << r.result.dump();
        return r.result;
    }

    Json partiesOf(const Device& device) { return ok(device, {QStringLiteral("list-parties")})["parties"]; }
    Json itemsOf(const Device& device) { return ok(device, {QStringLiteral("list-items")})["items"]; }

    int requestsTo(const QString& path) const { return test_support::requestsTo(*server, path); }

    // Every synced record of the device against the server's copy, and every live record the
    // server holds of those types against the device's: one version, one deletion, the sync mark
    // set, nothing queued and no conflict left. The device versions no document's ledger row, no
    // payment line, account entry or stock row (a payment's own ledger row it does): the server
    // holds them at the version the device gives them.
    Json expectAgreesWithServer(const Device& device, const char* name)
    {
        SCOPED_TRACE(name);
        const Json marks = ok(device, {QStringLiteral("sync-marks")});
        EXPECT_TRUE(marks["records"].is_object());
        for (const auto& [type, rows] : marks["records"].items()) {
            const QString serverType = QString::fromStdString(type);
            for (const auto& [id, mark] : rows.items()) {
                const auto held = server->store().record(serverType, QString::fromStdString(id));
                const std::string what = type + " " + id + " " + mark.dump();
                if (!held) {
                    // A row removed here before the server ever held it has nothing to agree on.
                    EXPECT_EQ(mark["deleted"], true) << what << " is not on the server";
                    continue;
                }
                EXPECT_EQ(mark["version"], held->version) << what << " against the server's v" << held->version;
                EXPECT_EQ(mark["deleted"], held->deletedAt.has_value()) << what;
                // A pulled stock movement or stock row is stored not synced, whatever the copy says:
                // their sync marks tell nothing after a pull.
                if (!mark["is_synced"].is_null() && type != "stock_transaction" && type != "warehouses_item")
                    EXPECT_EQ(mark["is_synced"], true) << what << " is not marked synced";
            }
            for (const auto& held : server->store().records(serverType, kCompanyId)) {
                if (held.deletedAt || held.data.contains("unseen_tombstone"))
                    continue;
                EXPECT_TRUE(rows.contains(held.id.toStdString()))
                    << type << " " << held.id.toStdString() << " v" << held.version << " is on the server only";
            }
        }
        EXPECT_TRUE(marks["queued"].empty()) << marks["queued"].dump();
        EXPECT_EQ(marks["pending_conflicts"], 0);
        return marks["records"];
    }

    static QString idOf(const Json& record) { return QString::fromStdString(record.at("id").get<std::string>()); }

    TempAppFolders folders;
    std::unique_ptr<testserver::TestServer> server;
    QString driver;
    Device a;
    Device b;
};
