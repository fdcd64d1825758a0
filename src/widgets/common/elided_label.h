#pragma once

#include <QWidget>

// A word-wrapped text of at most `maxLines` lines; the last line is cut with an ellipsis.
class ElidedLabel : public QWidget {
    Q_OBJECT
public:
    explicit ElidedLabel(const QString& text = {}, int maxLines = 4, QWidget* parent = nullptr);

    void setText(const QString& text);
    QString text() const { return m_text; }
    void setColor(const QColor& color);
    // The lines as drawn at the current width (the last one elided when the text is longer).
    QStringList displayedLines() const;
    int maxLines() const { return m_maxLines; }

    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override;
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QStringList layoutLines(int width) const;

    QString m_text;
    int m_maxLines;
    QColor m_color;
};
