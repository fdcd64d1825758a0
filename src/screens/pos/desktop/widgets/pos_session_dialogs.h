#pragma once

#include "models/pos/pos_terminal_session_model.h"

#include <QCoro/QCoroTask>
#include <QWidget>

#include <optional>

class CommonTextField;
class QFrame;
class QLabel;

// Asks for the cash in the register when a session starts. Stores nothing: it completes with the
// amount, or none when cancelled (Cancel or Esc; a click beside it does not close it). Offline, a
// negative or an unreadable amount is refused with a toast and the dialog stays open.
class PosSessionOpenDialog : public QWidget {
    Q_OBJECT
public:
    explicit PosSessionOpenDialog(const QString& terminalName, QWidget* parent = nullptr);
    static QCoro::Task<std::optional<double>> show(QWidget* context, const QString& terminalName);

    // The confirm step of "Open Session" and Enter in the field.
    void handleOpenSession();

protected:
    void keyPressEvent(QKeyEvent* event) override;

private:
    CommonTextField* m_cash;
};

// The result of the closing panel.
struct PosSessionClosing {
    double closingCash = 0.0;
    std::optional<QString> notes;
};

// The closing of a session: its figures, the counted cash and a note, with the surplus or
// shortage against the expected cash (opening cash + cash sales). Stores nothing; completes with
// the closing, or none when closed by the back arrow, Esc or a click beside it.
class PosSessionCloseDialog : public QWidget {
    Q_OBJECT
public:
    PosSessionCloseDialog(PosTerminalSessionModel session, const QString& terminalName, QWidget* parent = nullptr);
    static QCoro::Task<std::optional<PosSessionClosing>> show(QWidget* context, PosTerminalSessionModel session,
                                                             const QString& terminalName);

    void handleCloseSession();
    double expectedCash() const;
    // The counted cash as typed; none when unreadable.
    std::optional<double> closingCash() const;
    // Counted minus expected (unreadable counts as 0).
    double discrepancy() const;
    // "2h 5m".
    static QString formatDuration(qint64 seconds);

private:
    void refreshDiscrepancy();

    PosTerminalSessionModel m_session;
    CommonTextField* m_cash;
    CommonTextField* m_notes;
    QFrame* m_box;
    QLabel* m_boxTitle;
    QLabel* m_boxAmount;
};
