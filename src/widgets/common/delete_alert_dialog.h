#pragma once

#include <QColor>
#include <QString>
#include <QWidget>

#include <QCoro/QCoroTask>

#include <functional>
#include <optional>

class QLabel;
class CustomButton;
class SecondaryButton;

// The one confirmation dialog: title, message, optional extra fields, cancel and confirm buttons.
// Confirm closes it with true and then runs `onConfirm` (after validating `extraContent`'s fields
// when given); cancel closes it with false.
class DeleteAlertDialog : public QWidget {
    Q_OBJECT
public:
    struct Options {
        QString title;
        QString message;
        std::function<void()> onConfirm;
        std::optional<QString> confirmText; // the localised "Delete" when absent
        std::optional<QString> cancelText;  // the localised "Cancel" when absent
        bool hideCancel = false;
        std::optional<QColor> confirmColor; // red #D32F2F when absent
        QWidget* extraContent = nullptr;    // taken over
        // Whether a click outside (or Escape) closes it with no result.
        bool barrierDismissible = true;
    };

    explicit DeleteAlertDialog(Options options, QWidget* parent = nullptr);

    // Shows the dialog over the window of `context`; completes with true (confirm), false (cancel)
    // or none (closed from outside).
    static QCoro::Task<std::optional<bool>> show(QWidget* context, Options options);
    // Shows the dialog as show() does; true only when the user confirmed (a cancel, or closing it
    // from outside, is false).
    static QCoro::Task<bool> confirmed(QWidget* context, Options options);

    void confirm();
    void cancel();

private:
    Options m_o;
};
