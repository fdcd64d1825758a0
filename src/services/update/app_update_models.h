#pragma once

#include "models/json_rules.h"

#include <QDateTime>
#include <QString>

#include <optional>

// One released version of the program, as the update check names it.
struct LatestVersion {
    QString id;
    QString platform;
    QString versionName;
    qint64 versionCode = 0;
    QString releaseNotes;
    QString downloadUrl;
    QString filePath;
    QString fileName;
    qint64 fileSize = 0;
    QString checksum;
    bool isMandatory = false;
    bool isActive = false;
    QDateTime releasedAt;
    QDateTime createdAt;
    QDateTime updatedAt;
    std::optional<QDateTime> deletedAt;

    // Strict about types: a present value of another JSON type throws JsonReadError.
    static LatestVersion fromJson(const OrderedJson& json);
    OrderedJson toJson() const;
    bool operator==(const LatestVersion& o) const;
};

struct AppUpdateData {
    bool updateAvailable = false;
    qint64 currentVersionCode = 0;
    std::optional<LatestVersion> latestVersion;
    bool isMandatory = false;
    QString minimumAppVersion;

    static AppUpdateData fromJson(const OrderedJson& json);
    OrderedJson toJson() const;
    bool operator==(const AppUpdateData&) const = default;
};

struct AppUpdateResponse {
    bool status = false;
    QString message;
    AppUpdateData data;

    static AppUpdateResponse fromJson(const OrderedJson& json);
    OrderedJson toJson() const;
    bool operator==(const AppUpdateResponse&) const = default;
};

// One report of the installer download.
struct DownloadProgress {
    qint64 downloadedBytes = 0;
    qint64 totalBytes = 0;
    double percentage = 0;
    QString status; // "downloading", "completed" or "error"
    std::optional<QString> error;
    bool operator==(const DownloadProgress&) const = default;
};

// One report of the installation step.
struct InstallationProgress {
    QString status; // "preparing", "installing", "completed" or "error"
    double progress = 0;
    std::optional<QString> message;
    std::optional<QString> error;
    bool operator==(const InstallationProgress&) const = default;
};

// "1.50 KB", "500 B", "1.00 MB", "1.00 GB".
QString formatUpdateFileSize(qint64 bytes);
// True when `running` is older than `minimum` (build suffixes after "+" ignored; missing or
// non-numeric parts count as 0). Never throws.
bool isVersionOlder(const QString& running, const QString& minimum);
