#pragma once

#include <QColor>
#include <QWidget>

#include <functional>
#include <optional>

class QPushButton;

// A back arrow with a content block (usually a title column) beside it. Without `onBack` the arrow
// closes the current page of the window's navigator.
class BackButtonRow : public QWidget {
    Q_OBJECT
public:
    BackButtonRow(std::function<void()> onBack = {}, QWidget* content = nullptr,
                  std::optional<QColor> color = std::nullopt, QWidget* parent = nullptr);

    QPushButton* backButton() const { return m_back; }

private:
    QPushButton* m_back;
};
