#pragma once

#include "composition/service_locator.h"
#include "widgets/common/tap_frame.h"

#include <QFrame>
#include <QMouseEvent>
#include <QString>

#include <functional>
#include <memory>

class QLabel;
class QLayout;
class QWidget;

// Pieces the staff and role screens share.
namespace staff_role_parts {

// Whether the signed-in user may use the module named `key`.
bool mayUse(const char* key);

template <typename T>
std::shared_ptr<T> fromRegistry()
{
    return std::shared_ptr<T>(getIt().create<T>().release());
}

// The first letter of `name` in capitals, or `fallback` for a blank name.
QString initialOf(const QString& name, QChar fallback);
// A round letter badge, blue while active and grey otherwise.
QLabel* avatar(const QString& letter, bool active, int size, QWidget* parent);
QFrame* card(QWidget* parent);
QLabel* bold(const QString& text, int size, QWidget* parent);
// Hides and deletes every widget of `layout` and of the layouts inside it.
void clearLayout(QLayout* layout);
// A plain top bar with the back arrow that closes the side panel with no result.
QWidget* panelBar(QWidget* owner);

// A framed row that runs `onTap` on a left click released inside it.
class ClickRow : public QFrame {
public:
    ClickRow(std::function<void()> onTap, QWidget* parent)
        : QFrame(parent)
        , m_onTap(std::move(onTap))
    {
        setCursor(Qt::PointingHandCursor);
    }

protected:
    void mouseReleaseEvent(QMouseEvent* e) override
    {
        QFrame::mouseReleaseEvent(e);
        if (isTapRelease(this, e) && m_onTap)
            m_onTap();
    }

private:
    std::function<void()> m_onTap;
};

} // namespace staff_role_parts
