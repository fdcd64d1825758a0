#pragma once

#include <QLineEdit>
#include <QWidget>

#include <functional>
#include <optional>

class QLabel;
class QToolButton;

// The compact single-line input of the line grid: a dense field with an underline, an optional
// small control at its end and an optional one-line caption under it. It has no input filter:
// the line arithmetic reads text that is no number as 0.
class ItemTableInputField : public QWidget {
    Q_OBJECT
public:
    explicit ItemTableInputField(QWidget* parent = nullptr);

    QLineEdit* edit() const { return m_edit; }
    QString text() const { return m_edit->text(); }
    // Replaces the text unless it is the same (keeps the cursor while the user types).
    void setTextIfDifferent(const QString& text);
    void setFieldEnabled(bool enabled);
    void setMaxLength(int n) { m_edit->setMaxLength(n); }
    // The control at the end of the field (made on first use).
    QToolButton* suffix();
    bool hasSuffix() const { return m_suffix != nullptr; }
    void setCaption(const QString& text, const QString& tooltip);
    // The style of the fields and pick cells, set once on the grid.
    static QString styleSheetFor();

signals:
    // The user changed the text (not a computation).
    void edited(const QString& text);
    void submitted();
    void focusChanged(bool focused);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:

    QLineEdit* m_edit;
    QToolButton* m_suffix = nullptr;
    QLabel* m_caption = nullptr;
};
