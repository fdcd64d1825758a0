#pragma once

#include <QColor>
#include <QIcon>
#include <QWidget>

#include <optional>

class QLabel;

// The centred icon, title and optional subtitle shown by an empty list, table or report.
class EmptyStateMessage : public QWidget {
    Q_OBJECT
public:
    EmptyStateMessage(const QPixmap& icon, const QString& title, const QString& subtitle = {},
                      QWidget* parent = nullptr);

    void setIcon(const QPixmap& icon);
    void setTitle(const QString& title);
    void setSubtitle(const QString& subtitle);

private:
    QLabel* m_icon;
    QLabel* m_title;
    QLabel* m_subtitle;
};
