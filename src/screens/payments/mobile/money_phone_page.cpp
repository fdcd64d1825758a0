/*
 * Pushes phone pages over the caller's navigator, adds action buttons to their bars and closes
 * them with a value. pushPage() awaits the pushed page, and closePage() supplies the value that
 * ends that wait, either through a surrounding overlay or by popping the navigator. Content that
 * something else places on a page goes through adoptBar(), which waits for the first show inside a
 * MobilePage before it touches the bar.
 */
#include "screens/payments/mobile/money_phone_page.h"

#include "routes/navigator.h"
#include "widgets/common/common_text_field.h"
#include "widgets/common/date_fields.h"
#include "widgets/line_items/prefix_text_field.h"
#include "widgets/common/modal_overlay.h"
#include "widgets/layouts/mobile/internal_page_appbar.h"
#include "widgets/layouts/mobile/pushed_page.h"
#include "widgets/layouts/mobile/mobile_page.h"

#include <QAbstractButton>
#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QPointer>
#include <QVBoxLayout>

namespace money_phone {

namespace {

void appendActions(InternalPageAppBar* bar, const std::vector<QWidget*>& actions)
{
    if (!bar)
        return;
    auto* row = qobject_cast<QHBoxLayout*>(bar->layout());
    for (QWidget* a : actions) {
        // Reparenting a widget hides it in Qt, which is why show() follows once the action is in
        // the row.
        a->setParent(bar);
        // Buttons grow to a finger's size and keep any larger minimum: 30x60 becomes 48x60. Other
        // widgets keep their own size.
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
        // Held as QPointer because an action may be deleted before the content is first shown;
        // such entries read as null and are skipped later.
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
                    // Set only once a MobilePage is found among the parents, so a show outside
                    // such a page leaves the adopter waiting for the next one.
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
        // Nothing will take ownership on this path, so the actions and the content are deleted
        // here; callers must not use them afterwards.
        for (QWidget* a : actions)
            delete a;
        delete content;
        co_return QVariant();
    }
    MobilePage* page = MobilePage::innerPage(title, content);
    appendActions(page->innerBar(), actions);
    QCoro::Task<QVariant> popped = pushPageForResult(nav, page);
    const QVariant value = co_await popped;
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
    // Popping removes whatever page is on top, so the content must be that page or lie inside it.
    // Otherwise a late close from a covered page would pop its neighbour.
    QWidget* top = nav->currentPage();
    if (!top || !(top == content || top->isAncestorOf(content)))
        return false;
    return nav->pop(result);
}

void adoptBar(QWidget* content, const QString& title, std::vector<QWidget*> actions)
{
    // The content is the adopter's parent and deletes it, so no pointer is kept.
    new BarAdopter(content, title, std::move(actions));
}

QWidget* column(QWidget* parent, QVBoxLayout*& col)
{
    auto* w = new QWidget(parent);
    col = new QVBoxLayout(w);
    col->setContentsMargins(0, 0, 0, 0);
    col->setSpacing(10);
    return w;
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
    // The box's frame stands around the series choice and the number, each a finger's height.
    if (field)
        field->setBoxHeight(kFieldHeight + 2);
}

} // namespace money_phone
