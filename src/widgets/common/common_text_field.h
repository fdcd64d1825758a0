#pragma once

#include <QIcon>
#include <QLineEdit>
#include <QPointer>
#include <QWidget>

#include <functional>
#include <optional>
#include <vector>

class QLabel;
class QPlainTextEdit;

// The labelled text input of the forms: a floating label above an outlined box, an optional
// helper text below (at most 2 lines) and the validator's error text in red. Without `maxLines`
// the box grows with its text; with `maxLines` 1 it is a single line that scrolls sideways.
class CommonTextField : public QWidget {
    Q_OBJECT
public:
    enum class KeyboardType { text, number, decimal, phone, email, multiline };
    // Accepts or refuses a proposed new text (digit filters, length limits, ...).
    using InputFormatter = std::function<bool(const QString& proposed)>;

    struct Options {
        QString initialValue;
        std::function<void(const QString&)> onChanged;
        std::function<std::optional<QString>(const QString&)> validator;
        std::optional<QIcon> prefixIcon;
        QWidget* suffixIcon = nullptr;         // taken over by the field
        KeyboardType keyboardType = KeyboardType::text;
        bool enabled = true;
        bool readOnly = false;
        std::function<void(const QString&)> onFieldSubmitted;
        std::optional<int> maxLines;
        std::vector<InputFormatter> inputFormatters;
        bool alignLabelWithHint = false;
        std::optional<int> maxLength;
        bool autofocus = false;
        QString helperText;
        QString hintText;
        std::optional<int> minLines; // a multi-line box is never lower than this
    };

    CommonTextField(const QString& label, Options options, QWidget* parent = nullptr);
    explicit CommonTextField(const QString& label, QWidget* parent = nullptr);

    QString text() const;
    void setText(const QString& text);
    void setLabel(const QString& label);
    void setHelperText(const QString& text);
    // Runs the validator and shows its error under the box. True when valid.
    bool validate();
    QString errorText() const;
    bool isMultiLine() const { return m_multi != nullptr; }
    // How far below the field's top its box starts (under the label): a control set beside the
    // field at this offset stands level with the box.
    int boxTop() const;
    // The editing control (QLineEdit or QPlainTextEdit), for focus handling and tests.
    QWidget* editor() const;

    // Validates every CommonTextField under `root`; true when all are valid.
    static bool validateAll(QWidget* root);
    // Input filters in common use.
    static InputFormatter digitsOnly();
    static InputFormatter decimal(int maxDecimals = 2);

signals:
    void textChanged(const QString& text);
    void submitted(const QString& text);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void build(const QString& label);
    bool acceptProposed(const QString& proposed) const;
    void onEdited(const QString& text);
    void adjustMultiLineHeight();
    void setErrorState(const std::optional<QString>& error);

    Options m_o;
    QLabel* m_label = nullptr;
    QLabel* m_helper = nullptr;
    QLabel* m_error = nullptr;
    QLineEdit* m_line = nullptr;
    QPlainTextEdit* m_multi = nullptr;
    QString m_lastAccepted;
    bool m_reverting = false;
};
