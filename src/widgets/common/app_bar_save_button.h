#pragma once

#include <QPushButton>

#include <functional>

// The save button of the phone forms' app bar: white label in a white outline.
class AppBarSaveButton : public QPushButton {
    Q_OBJECT
public:
    // `label` empty means the localised "Save".
    explicit AppBarSaveButton(std::function<void()> onPressed, const QString& label = {}, QWidget* parent = nullptr);
};

// The add button pinned at the bottom centre of a list (200 x 48, corner radius 8).
class StickyBottomButton : public QWidget {
    Q_OBJECT
public:
    StickyBottomButton(const QString& label, std::function<void()> onPressed, const QColor& color,
                       int bottomPadding = 16, QWidget* parent = nullptr);
    QPushButton* button() const { return m_button; }

private:
    QPushButton* m_button;
};
