#pragma once

#include <QColor>
#include <QLabel>

#include <optional>

// A live count pill ("3 pending"). Shows nothing while the count is below 1; connect the source's
// count signal to setCount.
class StreamCountBadge : public QLabel {
    Q_OBJECT
public:
    StreamCountBadge(const QString& suffix, const QColor& color, QWidget* parent = nullptr);

    // A missing count counts as 0.
    void setCount(std::optional<int> count);
    int count() const { return m_count; }

private:
    QString m_suffix;
    QColor m_color;
    int m_count = 0;
};
