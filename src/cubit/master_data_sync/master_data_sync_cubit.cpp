#include "cubit/master_data_sync/master_data_sync_cubit.h"

#include "cubit/master_data_sync/pulled_record_rules.h"

#include "api/api_client.h"
#include "api/api_response.h"
#include "models/json_rules.h"
#include "platform/encrypted_preferences.h"
#include "session/session_manager.h"
#include "sync/sync_helper.h"
#include "platform/file_writing.h"
#include "platform/logger/logger.h"
#include "utils/utills.h"

#include <QCoro/QCoroNetworkReply>
#include <QCoro/QCoroTimer>
#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QRegularExpression>
#include <QTimer>
#include <QUrl>

#include <exception>
#include <stdexcept>

namespace {

constexpr int kImageTimeoutMs = 20000;
constexpr qint64 kMaxImageBytes = 10 * 1024 * 1024;

// One pull of each kind at a time, process-wide (each lookup of the cubit is a new instance).
bool g_referenceRunning = false;
bool g_companyRunning = false;

QCoro::Task<void> waitWhile(const bool& flag)
{
    while (flag) {
        QTimer tick;
        tick.setSingleShot(true);
        tick.start(20);
        co_await tick;
    }
}

struct FlagScope {
    bool& flag;
    explicit FlagScope(bool& f)
        : flag(f)
    {
        flag = true;
    }
    ~FlagScope() { flag = false; }
};

QString failureText(const std::exception& e)
{
    return QString::fromUtf8(e.what());
}

class SyncRefused : public std::runtime_error {
public:
    SyncRefused()
        : std::runtime_error("Exception: Sync failed")
    {
    }
};

QString defaultImageMember(const QString& key)
{
    if (key == QLatin1String("companies"))
        return QStringLiteral("logo_path");
    if (key == QLatin1String("expenseUpdated"))
        return QStringLiteral("attachment_path");
    return {};
}

// `api` outlives the pull: the holder that posts it keeps it.
QCoro::Task<SyncJson> postPull(std::shared_ptr<ApiClient> api, QString path, SyncJson body)
{
    const HttpResponse response = co_await api->post(path, body);
    // No answer at all is not the server's refusal: the connection is the cause.
    if (!response.hasAnswer()) {
        loggerDavuveZaz().error(QStringLiteral("[MasterDataSync] No answer to ") + path + QStringLiteral(": ") + response.transportError);
        const QString language = SessionManager::shownLanguage();
        throw std::runtime_error((response.tooLarge ? pulled_records::answerTooLargeText(language, ApiClient::answerLimitFor(path))
                                                    : pulled_records::connectionLostText(language))
                                     .toStdString());
    }
    if (response.statusCode != 200)
        throw SyncRefused();
    const ApiResponse envelope = ApiResponse::fromBody(response.body);
    if (!envelope.status)
        throw SyncRefused();
    if (!envelope.data.is_object())
        throw std::runtime_error("The answer holds no data");
    co_return envelope.data;
}

// One received record: the unsent-changes check, the image cache, then the handler.
QCoro::Task<void> storeOne(const PullListHandler& handler, const QString& imageMember, SyncJson record)
{
    if (!record.is_object())
        throw std::runtime_error("A record of " + handler.key.toStdString() + " is not an object");
    // Every list alike: a record without a usable id would be stored as a record of its own
    // beside the real one; one with an oversized field holds nothing this program could keep.
    if (const auto refusal = pulled_records::refusalOf(record))
        throw pulled_records::RefusedRecord(handler.key, *refusal);
    if (!handler.queueTypes.isEmpty()) {
        const auto id = SyncHelper::pluckId(record, QStringLiteral("id"));
        if (id && SyncHelper::hasUnsentChanges(handler.queueTypes, *id)) {
            loggerDavuveZaz().info(QStringLiteral("[MasterDataSync] Kept the local copy with unsent changes: ")
                                   + handler.key + QStringLiteral(" ") + *id);
            co_return;
        }
    }
    if (!imageMember.isEmpty()) {
        auto image = record.find(imageMember.toStdString());
        if (image != record.end() && image->is_string()) {
            const QString address = QString::fromStdString(image->get<std::string>());
            if (address.startsWith(QLatin1String("https://")) || address.startsWith(QLatin1String("http://"))) {
                const std::optional<QString> url = address;
                if (const auto local = co_await MasterDataSyncCubit::downloadAndCacheCompanyLogo(url))
                    record[imageMember.toStdString()] = local->toStdString();
            }
        }
    }
    handler.store(record);
}

} // namespace

MasterDataSyncCubit::MasterDataSyncCubit(std::shared_ptr<ApiClient> api)
    : Cubit<MasterDataSyncState>(MasterDataSyncInitial{})
    , m_api(std::move(api))
{
}

QCoro::Task<void> MasterDataSyncCubit::storeList(PullListHandler handler, SyncJson data, PullSkips* skipped)
{
    const std::string key = handler.key.toStdString();
    auto it = data.find(key);
    if (it == data.end() || it->is_null()) {
        if (handler.required)
            throw std::runtime_error("Missing " + key);
        co_return;
    }
    const QString imageMember = handler.cacheImageMember.isEmpty() ? defaultImageMember(handler.key) : handler.cacheImageMember;


    if (handler.singleObject) {
        if (!it->is_object())
            throw std::runtime_error(key + " is not an object");
        const SyncJson record = *it;
        co_await storeOne(handler, imageMember, record);
    } else {
        if (!it->is_array())
            throw std::runtime_error(key + " is not a list");
        const SyncJson list = *it;
        if (handler.guarded)
            loggerDavuveZaz().info(QStringLiteral("Syncing %1 %2 records").arg(list.size()).arg(handler.key));
        for (const auto& element : list) {
            if (!handler.guarded && !skipped) {
                { SyncJson one = element; co_await storeOne(handler, imageMember, one); }
                continue;
            }
            try {
                { SyncJson one = element; co_await storeOne(handler, imageMember, one); }
            } catch (const std::exception& e) {
                // The record's id and the reason, never its content.
                const QString id = element.is_object() ? SyncHelper::pluckId(element, QStringLiteral("id")).value_or(QString()) : QString();
                loggerDavuveZaz().error(QStringLiteral("Error syncing ") + handler.key + QStringLiteral(" record ") + id.left(64)
                                        + QStringLiteral(": ") + failureText(e));
                if (skipped)
                    skipped->add(handler.key, e);
            }
        }
    }
    if (handler.afterList) {
        try {
            handler.afterList();
        } catch (const std::exception& e) {
            loggerDavuveZaz().error(QStringLiteral("Error after syncing ") + handler.key + QStringLiteral(": ") + failureText(e));
        }
    }
}

QCoro::Task<void> MasterDataSyncCubit::syncMasterDataForSyncQueue()
{
    auto keep = weak_from_this().lock();
    emitState(MasterDataSyncLoading{QStringLiteral("Initializing Master Data...")});
    try {
        co_await waitWhile(g_referenceRunning);
        FlagScope running(g_referenceRunning);
        SessionManager::initKey();
        const QString lastSync = EncryptedPreferences::init().getString(QStringLiteral("master_data_last_sync")).value_or(kEpoch);
        const SyncJson body = {{"last_sync", lastSync.toStdString()}, {"platform", "windows"}};
        const QString path = QStringLiteral("/sync/master-data");
        const SyncJson data = co_await postPull(m_api, path, body);
        for (const auto& handler : ReferencePullRegistry::instance().ordered())
            co_await storeList(handler, data);
        emitState(MasterDataSyncSuccess{});
    } catch (const std::exception& e) {
        loggerDavuveZaz().error(QStringLiteral("Error Master Sync:") + failureText(e));
        emitState(MasterDataSyncFailure{pulled_records::userText(e)});
    }
}

QCoro::Task<void> MasterDataSyncCubit::syncMasterData()
{
    auto keep = weak_from_this().lock();
    emitState(MasterDataSyncLoading{QStringLiteral("Syncing Master Data...")});
    try {
        co_await waitWhile(g_companyRunning);
        FlagScope running(g_companyRunning);
        const QString stamp = SessionManager::getMasterLastSync().value_or(kEpoch);
        const auto companyId = SessionManager::getCompanyId();
        if (!companyId || companyId->isEmpty()) {
            emitState(MasterDataSyncSuccess{});
            co_return;
        }
        const SyncJson body = {{"last_sync", stamp.toStdString()}, {"company_id", companyId->toStdString()}};
        const QString path = QStringLiteral("/sync");
        const SyncJson data = co_await postPull(m_api, path, body);
        // A record that cannot be stored must not hold back the others; the pull still counts as
        // failed and keeps its last-sync time, so the record comes again with the next pull.
        PullSkips skipped;
        for (const auto& handler : CompanyPullRegistry::instance().ordered())
            co_await storeList(handler, data, &skipped);
        if (skipped.count() > 0)
            throw std::runtime_error(pulled_records::failureText(skipped, SessionManager::shownLanguage()).toStdString());

        if (auto it = data.find("last_update"); it != data.end() && !it->is_null()) {
            if (!it->is_string())
                throw std::runtime_error("last_update is not a date-time text");
            // The server's own text is kept as it came (its microseconds included) and sent back
            // unchanged with the next pull, so no change made within that second is skipped.
            const QString next = QString::fromStdString(it->get<std::string>()).trimmed();
            if (!json_rules::parseIsoDateTime(next))
                throw std::runtime_error("last_update is not a date-time");
            SessionManager::setMasterLastSyncText(next);
        } else {
            SessionManager::setMasterLastSync(QDateTime::currentDateTimeUtc());
        }
        emitState(MasterDataSyncSuccess{});
    } catch (const std::exception& e) {
        loggerDavuveZaz().error(QStringLiteral("Error[MasterDataSyncFailure] Master Sync:") + failureText(e));
        emitState(MasterDataSyncFailure{pulled_records::userText(e)});
    }
}

QString MasterDataSyncCubit::cachePathFor(const QString& url)
{
    const QString segment = QUrl(url).path().section(QLatin1Char('/'), -1);
    QString suffix = QFileInfo(segment).suffix().toLower();
    static const QRegularExpression safe(QStringLiteral("^[a-z0-9]{1,5}$"));
    if (!safe.match(suffix).hasMatch())
        suffix = QStringLiteral("png");
    const QString name = QString::fromLatin1(QCryptographicHash::hash(url.toUtf8(), QCryptographicHash::Sha256).toHex());
    return Utils::appSupportPath() + QLatin1Char('/') + name + QLatin1Char('.') + suffix;
}

QCoro::Task<std::optional<QString>> MasterDataSyncCubit::downloadAndCacheCompanyLogo(std::optional<QString> url)
{
    if (!url || url->isEmpty())
        co_return std::nullopt;
    try {
        const QUrl parsed(*url);
        if (parsed.scheme() != QLatin1String("https") || parsed.host().isEmpty()) {
            loggerDavuveZaz().info(QStringLiteral("Not caching an image that is not served over https: ") + *url);
            co_return std::nullopt;
        }
        const QString path = cachePathFor(*url);
        QDir().mkpath(QFileInfo(path).absolutePath());
        if (QFileInfo::exists(path)) {
            loggerDavuveZaz().info(QStringLiteral("Company logo already cached: ") + path);
            co_return path;
        }
        loggerDavuveZaz().info(QStringLiteral("Downloading company logo from: ") + *url);
        QNetworkAccessManager network;
        QNetworkRequest request(parsed);
        request.setTransferTimeout(kImageTimeoutMs);
        std::unique_ptr<QNetworkReply> reply(network.get(request));
        const auto waitLimit = std::chrono::milliseconds(kImageTimeoutMs + 1000);
        auto replyWaits = qCoro(reply.get());
        auto finishing = replyWaits.waitForFinished(waitLimit);
        co_await std::move(finishing);
        const int status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
        if (!reply->isFinished() || status != 200) {
            loggerDavuveZaz().error(QStringLiteral("Failed to download company logo. Status: ") + QString::number(status));
            co_return std::nullopt;
        }
        const QByteArray bytes = reply->read(kMaxImageBytes + 1);
        if (bytes.size() > kMaxImageBytes) {
            loggerDavuveZaz().error(QStringLiteral("Error downloading company logo: the image is too large"));
            co_return std::nullopt;
        }
        // Whole or not at all: a logo cut short by a full disk would be taken for the cached one.
        try {
            file_writing::writeWhole(path, bytes);
        } catch (const file_writing::CannotWrite& e) {
            loggerDavuveZaz().error(QStringLiteral("Error downloading company logo: ") + QString::fromUtf8(e.what()));
            co_return std::nullopt;
        }
        loggerDavuveZaz().info(QStringLiteral("Company logo cached successfully: ") + path);
        co_return path;
    } catch (const std::exception& e) {
        loggerDavuveZaz().error(QStringLiteral("Error downloading company logo: ") + failureText(e));
        co_return std::nullopt;
    }
}
