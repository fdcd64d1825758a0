#pragma once

#include <QEvent>
#include <QFrame>
#include <QScrollArea>
#include <QScrollBar>

#include <algorithm>

// A row of controls that fills the width it is given and, when that is less than the row needs
// (a desktop screen in a phone-wide window), scrolls sideways instead of widening the screen past
// its window. As tall as the row (and its scroll bar while one shows); no frame, no background of
// its own, so a row that fits looks as it does without the strip.
class HorizontalStrip : public QScrollArea {
public:
    explicit HorizontalStrip(QWidget* row, QWidget* parent = nullptr)
        : QScrollArea(parent)
    {
        setFrameShape(QFrame::NoFrame);
        setWidgetResizable(true);
        setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
        setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
        setBackgroundRole(QPalette::NoRole);
        setStyleSheet(QStringLiteral("QScrollArea { background: transparent; }"));
        viewport()->setAutoFillBackground(false);
        setWidget(row);
        row->installEventFilter(this);
        connect(horizontalScrollBar(), &QScrollBar::rangeChanged, this, [this] { updateGeometry(); });
    }

    QSize sizeHint() const override
    {
        const QWidget* row = widget();
        const QSize wanted = row ? row->sizeHint() : QSize();
        return {wanted.width(), rowHeight()};
    }
    QSize minimumSizeHint() const override { return {0, rowHeight()}; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (watched == widget() && event->type() == QEvent::LayoutRequest)
            updateGeometry();
        return QScrollArea::eventFilter(watched, event);
    }

private:
    int rowHeight() const
    {
        const QWidget* row = widget();
        int h = row ? std::max(row->sizeHint().height(), row->minimumSizeHint().height()) : 0;
        if (horizontalScrollBar()->maximum() > 0)
            h += horizontalScrollBar()->sizeHint().height();
        return h;
    }
};
