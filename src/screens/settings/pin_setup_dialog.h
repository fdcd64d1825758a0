#pragma once

#include <QCoro/QCoroTask>

#include <QLineEdit>
#include <QWidget>

#include <vector>

class QLabel;
class CustomButton;

// A row of single-character boxes for a short numeric code: each box takes one digit only and
// shows "●"; a typed digit moves on to the next box, Backspace in an empty box goes back.
class CodeBoxesField : public QWidget {
    Q_OBJECT
public:
    explicit CodeBoxesField(int length = 4, QWidget* parent = nullptr);

    QString text() const;
    void clear();
    // Removes the last character and puts the focus in its box.
    void removeLast();
    int length() const { return int(m_boxes.size()); }
    QLineEdit* box(int i) const { return m_boxes[size_t(i)]; }
    // Focuses the first empty box (the last one when all are filled).
    void focusEntry();
    bool hasEntryFocus() const;

signals:
    void textChanged(const QString& text);
    // The last box was filled.
    void completed();
    // The field was clicked.
    void clicked();
    // Enter or Return was pressed in one of the boxes.
    void returnPressed();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void restyle();

    std::vector<QLineEdit*> m_boxes;
};

// The dialog that records a new passcode for the signed-in user: two code fields (passcode and
// its repetition), their messages, the "Set Passcode" button and the security tips. The passcode
// is kept only as its salted digest.
class PinSetupForm : public QWidget {
    Q_OBJECT
public:
    explicit PinSetupForm(QWidget* parent = nullptr);

    CodeBoxesField* passcodeField() const { return m_pin; }
    CodeBoxesField* confirmField() const { return m_confirm; }
    QString passcodeError() const;
    QString confirmError() const;
    // Checks both fields and shows their messages; true when both pass.
    bool validate();
    // "Set Passcode": check, then record the passcode.
    QCoro::Task<void> submit();

    static std::optional<QString> checkPasscode(const QString& text);
    static std::optional<QString> checkConfirmation(const QString& text, const QString& passcode);

signals:
    // The passcode was recorded.
    void recorded();

private:
    CodeBoxesField* m_pin;
    CodeBoxesField* m_confirm;
    QLabel* m_pinError;
    QLabel* m_confirmError;
    CustomButton* m_button;
    bool m_autoValidate = false;
    bool m_saving = false;
};

class PinSetupDialog {
public:
    // Opens the dialog over the window of `context` (a click outside does not close it). True
    // when a passcode was recorded; false when the close button closed it.
    static QCoro::Task<bool> show(QWidget* context, bool showCloseButton = true);
};
