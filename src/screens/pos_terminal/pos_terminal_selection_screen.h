#pragma once

#include "models/pos/pos_terminal_model.h"

#include <QCoro/QCoroTask>
#include <QWidget>

#include <memory>

class PosTerminalCubit;
class QScrollArea;
class QStackedWidget;
class QToolButton;
class QVBoxLayout;
struct PosTerminalLoaded;

// The way into the point of sale ("/pos_terminal_selection"): the company's terminals with the
// one this device holds, "Start Session" on a free terminal (opening cash, then the POS tab once
// the server accepted the session), and the terminal panel for users with the rights. A session
// the server has not accepted yet shows "Waiting for the server" with Retry and Discard, never
// "Open POS".
class PosTerminalSelectionScreen : public QWidget {
    Q_OBJECT
public:
    explicit PosTerminalSelectionScreen(QWidget* parent = nullptr);
    ~PosTerminalSelectionScreen() override;
    std::shared_ptr<PosTerminalCubit> cubit() const { return m_cubit; }

    QCoro::Task<void> startSession(PosTerminalModel terminal);
    QCoro::Task<void> deleteTerminal(PosTerminalModel terminal);
    QCoro::Task<void> retrySession(QString sessionId, QString terminalId);
    QCoro::Task<void> discardSession(QString sessionId);
    void openPos(const QString& terminalId);

private:
    void onState();
    void renderList(const PosTerminalLoaded& loaded);
    QWidget* buildCurrentTerminalBanner(const PosTerminalLoaded& loaded, QWidget* parent);
    QWidget* buildTerminalCard(const PosTerminalModel& t, const PosTerminalLoaded& loaded, const std::optional<QString>& currentId,
                               bool deviceHoldsSession, QWidget* parent);
    void onCardTapped(const PosTerminalModel& t, bool occupied);

    std::shared_ptr<PosTerminalCubit> m_cubit;
    QStackedWidget* m_body;
    QScrollArea* m_scroll;
    bool m_mayAdd = false;
    bool m_mayEdit = false;
    bool m_mayDelete = false;
    bool m_starting = false;
    std::shared_ptr<bool> m_alive = std::make_shared<bool>(true);
};
