#pragma once

#include <QString>

// Paths of the server API, relative to the API root (which ends in "/api").
namespace ApiEndpoints {

inline const QString login = QStringLiteral("/auth/login");
inline const QString resendOtp = QStringLiteral("/auth/resend-otp");
inline const QString validateOtp = QStringLiteral("/auth/validate-otp");
inline const QString registration = QStringLiteral("/auth/register");
inline const QString deleteUser = QStringLiteral("/user/delete");

inline const QString masterDataSync = QStringLiteral("/sync/master-data");
inline const QString companyDataSync = QStringLiteral("/sync");
inline const QString activityLogsSync = QStringLiteral("/activity-logs/sync");
inline const QString activityLogs = QStringLiteral("/activity-logs");
inline const QString conflicts = QStringLiteral("/conflicts");
inline const QString productsBulkSync = QStringLiteral("/products/bulk-sync");
inline const QString posTerminals = QStringLiteral("/pos-terminals");
inline const QString posTerminalSessionsSync = QStringLiteral("/pos-terminal-sessions/sync");
inline const QString appVersionsCheckUpdates = QStringLiteral("/app-versions/check-updates");

inline QString getStaffDevices(const QString& staffId)
{
    return QStringLiteral("/staffs/") + staffId + QStringLiteral("/devices");
}

inline QString removeStaffDevice(const QString& staffId, const QString& deviceId)
{
    return QStringLiteral("/staffs/") + staffId + QStringLiteral("/devices/") + deviceId;
}

inline QString appUpdateDownload(const QString& versionId)
{
    return QStringLiteral("/app-versions/") + versionId + QStringLiteral("/download");
}

inline QString resolveConflict(const QString& conflictId)
{
    return QStringLiteral("/conflicts/") + conflictId + QStringLiteral("/resolve");
}

inline QString posTerminal(const QString& terminalId)
{
    return posTerminals + QLatin1Char('/') + terminalId;
}

} // namespace ApiEndpoints
