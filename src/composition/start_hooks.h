#pragma once

#include <QObject>
#include <QString>

#include <QCoro/QCoroTask>

#include <functional>
#include <memory>
#include <optional>

class QWidget;

// The pull of reference data and company data as the splash screen drives it: it starts either
// pull and hears progress and the end of each.
class MasterDataPull : public QObject {
    Q_OBJECT
public:
    using QObject::QObject;
    // The reference-data pull; reports through the signals, never throws.
    virtual void syncMasterDataForSyncQueue() = 0;
    // The company-data pull of the current company; reports through the signals, never throws.
    virtual void syncMasterData() = 0;

signals:
    void loading(const QString& progressText);
    void succeeded();
    void failed(const QString& errorText);
};

// What the start screens need of the session, the network and the pulls. The defaults read the
// session's keys of the encrypted preference store ("session_token", "user_id", "locale_language")
// and report no pull and no passcode entry; the session, sync and sign-in features install theirs.
struct StartHooks {
    std::function<QCoro::Task<bool>()> isOnline;
    std::function<bool()> isLogin;
    std::function<std::optional<QString>()> getToken;
    std::function<std::optional<QString>()> getUserId;
    std::function<std::optional<QString>()> getLocale;
    std::function<void(const QString&)> saveLocale;
    // Starts the reads the dashboard opens with on a thread that has the open database on loan
    // (their pages into the connection's cache, the results dropped), for the session's company;
    // nothing when there is none or the database cannot be lent. `databaseHandedOver` completes
    // once that thread has handed the database back (at once when none runs). The defaults lend
    // the registry's database object.
    std::function<void()> warmUpDatabase;
    std::function<QCoro::Task<void>()> databaseHandedOver;
    // Told once, on the event loop's turn after the splash screen's first frame has been drawn and
    // put on the screen (at its showing when the window starts minimised, which draws nothing
    // until it is restored; a second after its showing when no frame has come by then).
    // `startUpFinished` completes once the start-up's steps that follow that frame have ended; the
    // splash reads and decides nothing before. The defaults: nothing to tell, and nothing to wait
    // for (the whole start-up ran before the first screen).
    std::function<void()> splashPainted;
    std::function<QCoro::Task<void>()> startUpFinished;
    // A new pull holder for one splash screen; empty when no pull exists in this build.
    std::function<std::unique_ptr<MasterDataPull>()> createMasterDataPull;
    // Builds the passcode entry shown in the passcode dialog; it calls `done(true)` once the user
    // has passed. Empty when this build has no passcode entry.
    std::function<QWidget*(std::function<void(bool)> done)> createPinEntry;

    static StartHooks& instance();
    // Restores the defaults (tests).
    static void reset();
};
