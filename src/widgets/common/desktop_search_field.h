#pragma once

#include <QWidget>

#include <functional>

class QLineEdit;
class QPushButton;

// The search box above desktop lists: search icon, hint, and a clear button while it holds text
// (clear runs `onClear`, or empties the box and reports the empty text through `onChanged`).
class DesktopSearchField : public QWidget {
    Q_OBJECT
public:
    DesktopSearchField(const QString& hintText, std::function<void(const QString&)> onChanged,
                       std::function<void()> onClear = {}, QWidget* trailing = nullptr, int padding = 8,
                       QWidget* parent = nullptr);

    QLineEdit* lineEdit() const { return m_edit; }
    QPushButton* clearButton() const { return m_clear; }
    QString text() const;
    void setText(const QString& text);

private:
    void updateClear();

    QLineEdit* m_edit;
    QPushButton* m_clear;
    std::function<void(const QString&)> m_onChanged;
    std::function<void()> m_onClear;
};
