#pragma once

#include <QPointer>
#include <QWidget>

#include <QCoro/QCoroTask>

#include <memory>

class QLabel;
class MasterDataPull;

// The first page of every start: logo and progress, the stored database error (the start ends
// there), the data pulls, and after 2 seconds the way on: passcode gate and "/dashboard" when a
// session is stored, else the language selection on a first start or "/login".
class SplashScreen : public QWidget {
    Q_OBJECT
public:
    explicit SplashScreen(QWidget* parent = nullptr);
    ~SplashScreen() override;

    // The wait before the start decision (2 seconds; tests shorten it).
    static void setDecisionDelayForTests(int milliseconds);
    QString statusText() const;

protected:
    void showEvent(QShowEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    void retranslateUi();
    // Tells the start hooks once that the first frame is on the screen (on the loop's next turn).
    void tellFirstFrame();
    QCoro::Task<void> startUp();
    QCoro::Task<void> checkCodePatch();
    QCoro::Task<void> handlePostSyncNavigation();
    // Completes once the dashboard's reads started at the splash have handed the database back
    // (at once when none run).
    QCoro::Task<void> waitForDatabase();
    void onPullEnded(const QString* failure);
    bool isCurrent() const;

    QLabel* m_title;
    QLabel* m_subtitle;
    QLabel* m_status;
    std::unique_ptr<MasterDataPull> m_pull;
    bool m_started = false;
    bool m_painted = false;
    bool m_navigated = false;
};
