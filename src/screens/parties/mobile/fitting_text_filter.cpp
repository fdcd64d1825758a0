#include "screens/parties/mobile/fitting_text_filter.h"

#include <QEvent>
#include <QPushButton>
#include <QResizeEvent>
#include <QStyle>
#include <QStyleOptionButton>

#include <algorithm>

FittingTextFilter::FittingTextFilter(QPushButton* button, QString text)
    : QObject(button)
    , m_button(button)
    , m_text(std::move(text))
{
    button->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Fixed);
    button->setMinimumWidth(0);
    button->setToolTip(m_text);
    // Fitted once it has a width of its own (a layout gives it one when it is shown), and
    // again when a style sheet changes its padding or font.
    button->installEventFilter(this);
}

bool FittingTextFilter::eventFilter(QObject*, QEvent* event)
{
    switch (event->type()) {
    case QEvent::Resize:
    case QEvent::FontChange:
    case QEvent::StyleChange:
    case QEvent::Polish:
        fit();
        break;
    default:
        break;
    }
    return false;
}

void FittingTextFilter::fit()
{
    // The room is what the style leaves inside the button's padding and frame, less the
    // icon and the gap the style draws after it.
    QStyleOptionButton option;
    option.initFrom(m_button);
    option.rect = m_button->rect();
    option.text = m_text;
    option.icon = m_button->icon();
    option.iconSize = m_button->iconSize();
    if (m_button->isFlat())
        option.features |= QStyleOptionButton::Flat;
    int room = m_button->style()->subElementRect(QStyle::SE_PushButtonContents, &option, m_button).width();
    if (!option.icon.isNull())
        room -= option.iconSize.width() + 4;
    const QString shown = room > 0 ? m_button->fontMetrics().elidedText(m_text, Qt::ElideRight, room) : m_text;
    if (shown != m_button->text())
        m_button->setText(shown);
}

ShrinkingLabel::ShrinkingLabel(QString text, QWidget* parent)
    : QLabel(text, parent)
    , m_text(std::move(text))
{
    setToolTip(m_text);
}

QSize ShrinkingLabel::sizeHint() const
{
    QSize hint = QLabel::sizeHint();
    hint.rwidth() += fontMetrics().horizontalAdvance(m_text) - fontMetrics().horizontalAdvance(text());
    return hint;
}

QSize ShrinkingLabel::minimumSizeHint() const
{
    return {0, QLabel::minimumSizeHint().height()};
}

void ShrinkingLabel::resizeEvent(QResizeEvent* event)
{
    QLabel::resizeEvent(event);
    const int room = std::max(0, width() - (QLabel::sizeHint().width() - fontMetrics().horizontalAdvance(text())));
    const QString shown = fontMetrics().horizontalAdvance(m_text) <= room ? m_text : fontMetrics().elidedText(m_text, Qt::ElideRight, room);
    if (shown != text())
        setText(shown);
}
