#pragma once

#include <QCoro/QCoroTask>
#include <QMargins>
#include <QString>

#include <functional>

class QVBoxLayout;
class QWidget;

// The panel the passcode entry and the passcode setup stand on: at most 600 by 550, on a card over
// the window, which a click outside does not close. Its close button, when it has one, closes it
// with no answer; what it holds closes it with its answer through finish().
class PasscodePanel {
public:
    // A new panel named `objectName` with `margins` around its column; `closeButtonName` names
    // the close button at the top right, none when empty.
    PasscodePanel(const QString& objectName, const QMargins& margins, const QString& closeButtonName);

    QWidget* widget() const { return m_panel; }
    // The column under the close button, for what the panel holds.
    QVBoxLayout* column() const { return m_column; }

    // Closes the card `panel` stands on with `passed`.
    static void finish(QWidget* panel, bool passed);
    // Opens the panel on its card over the window of `context` (the panel then belongs to the
    // card), runs `opened` once it shows, and completes with true when it closed with a pass.
    QCoro::Task<bool> show(QWidget* context, std::function<void()> opened = {});

private:
    QWidget* m_panel;
    QVBoxLayout* m_column;
};
