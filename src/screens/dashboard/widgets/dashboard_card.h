#pragma once

#include "models/dashboard_models.h"
#include "widgets/common/frame_icons.h"

#include <QColor>
#include <QFrame>

class QLabel;
class QHBoxLayout;

// The white rounded card every dashboard block stands in.
class DashboardCard : public QFrame {
    Q_OBJECT
public:
    explicit DashboardCard(QWidget* parent = nullptr);
};

// A figure card: icon in a tinted square (with room at the right end of its row for a badge or a
// pick list), then the value in large bold figures, the label and a small grey caption.
class DashboardFigureCard : public DashboardCard {
    Q_OBJECT
public:
    DashboardFigureCard(FrameIcons::Icon icon, const QColor& accent, QWidget* parent = nullptr);

    void setValue(const QString& value);
    void setLabel(const QString& label);
    void setCaption(const QString& caption);
    // Puts `widget` at the right end of the icon row.
    void setCorner(QWidget* widget);

    QLabel* valueLabel() const { return m_value; }
    QLabel* textLabel() const { return m_label; }
    QLabel* captionLabel() const { return m_caption; }

private:
    QHBoxLayout* m_iconRow;
    QLabel* m_value;
    QLabel* m_label;
    QLabel* m_caption;
};

// A block heading ("Revenue & Sales Overview").
QLabel* dashboardHeading(QWidget* parent);
// A tinted square holding an icon.
QLabel* dashboardIconTile(FrameIcons::Icon icon, const QColor& accent, int size, QWidget* parent);

// The six revenue figure cards of either dashboard, in their order.
struct RevenueFigureCards {
    DashboardFigureCard *today = nullptr, *month = nullptr, *average = nullptr;
    DashboardFigureCard *invoices = nullptr, *receivable = nullptr, *payable = nullptr;

    // The six cards under `parent`, each with its icon, colour and object name; `averageName`
    // names the six-month average's card.
    static RevenueFigureCards make(QWidget* parent, const QString& averageName);
    // Writes the figures with their labels and captions; each face words today's and this
    // month's captions and the period its own way.
    void show(const RevenueAnalytics& analytics, const QString& todayCaption, const QString& monthCaption, const QString& periodWord) const;
};
