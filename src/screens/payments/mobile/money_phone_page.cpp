#include "screens/payments/mobile/money_phone_page.h"

#include "routes/navigator.h"
#include "widgets/common/common_text_field.h"
#include "widgets/common/date_fields.h"
#include "widgets/line_items/prefix_text_field.h"
#include "widgets/common/modal_overlay.h"
#include "widgets/layouts/mobile/internal_page_appbar.h"
#include "widgets/layouts/mobile/mobile_page.h"

#include <QAbstractButton>
#include <QCoro/QCoroSignal>
#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPainterPath>
#include <QPointer>

namespace money_phone {

namespace {

void appendActions(InternalPageAppBar* bar, const std::vector<QWidget*>& actions)
{
    if (!bar)
        return;
    auto* row = qobject_cast<QHBoxLayout*>(bar->layout());
    for (QWidget* a : actions) {
        a->setParent(bar);
        if (qobject_cast<QAbstractButton*>(a))
            a->setMinimumSize(a->minimumSize().expandedTo(QSize(48, 48)));
        if (row)
            row->addWidget(a);
        a->show();
    }
}

// Puts the title and actions on the page around the content the first time it is shown.
class BarAdopter : public QObject {
public:
    BarAdopter(QWidget* content, QString title, std::vector<QWidget*> actions)
        : QObject(content)
        , m_title(std::move(title))
    {
        for (QWidget* a : actions)
            m_actions.emplace_back(a);
        content->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::Show && !m_done) {
            auto* w = static_cast<QWidget*>(watched);
            for (QWidget* p = w->parentWidget(); p; p = p->parentWidget()) {
                if (auto* page = qobject_cast<MobilePage*>(p)) {
                    m_done = true;
                    InternalPageAppBar* bar = page->innerBar();
                    if (bar && !m_title.isEmpty())
                        bar->setTitle(m_title);
                    std::vector<QWidget*> actions;
                    for (const auto& a : m_actions) {
                        if (a)
                            actions.push_back(a);
                    }
                    appendActions(bar, actions);
                    break;
                }
            }
        }
        return QObject::eventFilter(watched, event);
    }

private:
    QString m_title;
    std::vector<QPointer<QWidget>> m_actions;
    bool m_done = false;
};

} // namespace

QCoro::Task<QVariant> pushPage(QWidget* context, QString title, QWidget* content, std::vector<QWidget*> actions)
{
    Navigator* nav = context ? Navigator::of(context) : nullptr;
    if (!nav) {
        for (QWidget* a : actions)
            delete a;
        delete content;
        co_return QVariant();
    }
    MobilePage* page = MobilePage::innerPage(title, content);
    appendActions(page->innerBar(), actions);
    auto* result = new PageResult;
    QPointer<PageResult> guard(result);
    QObject::connect(page, &QObject::destroyed, result, [result] { result->finish(QVariant()); });
    PageRoute route;
    route.page = page;
    route.onPopped = [guard](const QVariant& value) {
        if (guard)
            guard->finish(value);
    };
    nav->push(route);
    const QVariant value = co_await qCoro(result, &PageResult::finished);
    result->deleteLater();
    co_return value;
}

bool closePage(QWidget* content, const QVariant& result)
{
    if (!content)
        return false;
    if (ModalOverlay* overlay = ModalOverlay::of(content)) {
        overlay->closeWith(result);
        return true;
    }
    Navigator* nav = Navigator::of(content);
    if (!nav)
        return false;
    QWidget* top = nav->currentPage();
    if (!top || !(top == content || top->isAncestorOf(content)))
        return false;
    return nav->pop(result);
}

void adoptBar(QWidget* content, const QString& title, std::vector<QWidget*> actions)
{
    new BarAdopter(content, title, std::move(actions));
}

void touchHeight(CommonTextField* field)
{
    if (field && !field->isMultiLine())
        field->editor()->setFixedHeight(kFieldHeight);
}

void touchHeight(CommonDatePickerField* field)
{
    if (field)
        field->lineEdit()->setFixedHeight(kFieldHeight);
}

void touchHeight(PrefixTextField* field)
{
    if (!field)
        return;
    // The box's 1 px frame stands around the prefix pick and the number.
    const int inner = kFieldHeight - 2;
    if (auto* host = field->findChild<QWidget*>(QStringLiteral("prefixHost")))
        host->setFixedHeight(inner);
    for (auto* edit : field->findChildren<QLineEdit*>()) {
        if (edit->parentWidget() && edit->parentWidget()->objectName() == QLatin1String("prefixBox"))
            edit->setFixedHeight(inner);
    }
}

QIcon glyph(Glyph glyph, int size, const QColor& color)
{
    const qreal dpr = 2.0;
    QPixmap pm(int(size * dpr), int(size * dpr));
    pm.setDevicePixelRatio(dpr);
    pm.fill(Qt::transparent);
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    p.scale(size / 24.0, size / 24.0);
    p.setPen(QPen(color, 1.8, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    p.setBrush(Qt::NoBrush);
    switch (glyph) {
    case Glyph::link:
        // Two chain links on a slant.
        p.translate(12, 12);
        p.rotate(-45);
        p.drawRoundedRect(QRectF(-10, -3.5, 10, 7), 3.5, 3.5);
        p.drawRoundedRect(QRectF(0, -3.5, 10, 7), 3.5, 3.5);
        p.drawLine(QPointF(-3, 0), QPointF(3, 0));
        break;
    case Glyph::history: {
        // A clock face with an arrow running back round it.
        p.drawArc(QRectF(4, 4, 16, 16), 200 * 16, -300 * 16);
        QPainterPath head(QPointF(2.5, 9));
        head.lineTo(QPointF(4.6, 12.4));
        head.lineTo(QPointF(7.8, 10.2));
        p.drawPath(head);
        p.drawLine(QPointF(12, 8), QPointF(12, 12));
        p.drawLine(QPointF(12, 12), QPointF(15, 14));
        break;
    }
    case Glyph::autoLink:
        // A wand with sparks at its tip.
        p.drawLine(QPointF(4, 20), QPointF(15, 9));
        p.drawLine(QPointF(14, 6.5), QPointF(17.5, 10));
        for (auto [x, y] : {std::pair{19.0, 4.0}, std::pair{20.5, 12.0}, std::pair{12.0, 2.5}}) {
            p.drawLine(QPointF(x - 1.6, y), QPointF(x + 1.6, y));
            p.drawLine(QPointF(x, y - 1.6), QPointF(x, y + 1.6));
        }
        break;
    case Glyph::refresh: {
        // A circle nearly closed, its arrow head at the gap.
        p.drawArc(QRectF(4.5, 4.5, 15, 15), 60 * 16, 300 * 16);
        QPainterPath head(QPointF(14, 3.5));
        head.lineTo(QPointF(17.3, 5.6));
        head.lineTo(QPointF(15, 8.8));
        p.drawPath(head);
        break;
    }
    }
    p.end();
    return QIcon(pm);
}

} // namespace money_phone
