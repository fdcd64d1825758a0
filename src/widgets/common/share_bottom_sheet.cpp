#include "widgets/common/share_bottom_sheet.h"

#include "generated/app_localizations.h"
#include "theme/app_colors.h"
#include "theme/app_theme.h"
#include "widgets/common/app_icons.h"
#include "widgets/common/modal_overlay.h"

#include <QDebug>
#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QPointer>
#include <QTimer>
#include <QApplication>
#include <QVBoxLayout>

namespace {

// One row of the sheet; reacts to a tap over its whole width.
class ShareItem : public QWidget {
public:
    ShareItem(const QString& label, const QPixmap& icon, const QColor& color, std::function<void()> onTap, QWidget* parent)
        : QWidget(parent)
        , m_onTap(std::move(onTap))
    {
        setObjectName(QStringLiteral("shareItem_") + label);
        setCursor(Qt::PointingHandCursor);
        auto* row = new QHBoxLayout(this);
        row->setContentsMargins(0, 12, 0, 12);
        row->setSpacing(6);
        auto* circle = new QLabel(this);
        circle->setFixedSize(52, 52);
        QColor fill = color;
        fill.setAlphaF(0.15);
        circle->setStyleSheet(QStringLiteral("background:%1;border-radius:26px;").arg(cssColor(fill)));
        circle->setPixmap(icon);
        circle->setAlignment(Qt::AlignCenter);
        row->addWidget(circle);
        auto* text = new QLabel(label, this);
        text->setFont(AppTheme::baseFont(15));
        row->addWidget(text, 1);
    }

protected:
    void mouseReleaseEvent(QMouseEvent*) override
    {
        if (m_onTap)
            m_onTap();
    }

private:
    std::function<void()> m_onTap;
};

} // namespace

bool ShareBottomSheet::platformHasWhatsAppChannel()
{
    return false;
}

bool ShareBottomSheet::platformHasShareSheet()
{
    return false;
}

ShareBottomSheet::ShareBottomSheet(const QString& message, const QString& file, bool skipSms, Actions actions, QWidget* parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("shareBottomSheet"));
    qDebug().noquote() << "ShareBottomSheet.build called - file: " + file + ", skipSms: " + (skipSms ? "true" : "false");
    auto* col = new QVBoxLayout(this);
    col->setContentsMargins(0, 16, 0, 32);
    col->setSpacing(0);
    auto* handle = new QFrame(this);
    handle->setFixedSize(60, 4);
    handle->setStyleSheet(QStringLiteral("background:#8F9BB3;border-radius:2px;"));
    col->addWidget(handle, 0, Qt::AlignHCenter);
    col->addSpacing(16);
    m_list = new QVBoxLayout;
    m_list->setContentsMargins(24, 0, 24, 0);
    col->addLayout(m_list);
    col->addSpacing(12);

    const auto wa = actions.shareToWhatsApp;
    if (platformHasWhatsAppChannel() && wa) {
        addEntry(loc("shareWhatsApp"), AppIcons::pixmap(AppIcons::Icon::sms, 28, QColor::fromRgba(0xFF25D366)),
                 QColor::fromRgba(0xFF25D366), [wa, file, message] { wa(file, message, false); });
        addEntry(loc("shareWhatsAppBusiness"), AppIcons::pixmap(AppIcons::Icon::sms, 28, QColor::fromRgba(0xFF128C7E)),
                 QColor::fromRgba(0xFF128C7E), [wa, file, message] { wa(file, message, true); });
    }
    if (!skipSms && actions.shareViaSms) {
        auto sms = actions.shareViaSms;
        addEntry(loc("shareSms"), AppIcons::pixmap(AppIcons::Icon::sms, 28, AppColors::primaryBlue), AppColors::primaryBlue,
                 [sms, message] { sms(message); });
    }
    if (platformHasShareSheet() && actions.shareFile) {
        auto share = actions.shareFile;
        addEntry(loc("shareMore"), AppIcons::pixmap(AppIcons::Icon::moreHoriz, 28, AppColors::textDark), AppColors::textDark,
                 [share, file, message] { share(file, message); });
    }
    qDebug().noquote() << QStringLiteral("ShareBottomSheet: %1 items created").arg(m_labels.size());
}

void ShareBottomSheet::addEntry(const QString& label, const QPixmap& icon, const QColor& color, std::function<void()> action)
{
    m_labels << label;
    auto* item = new ShareItem(label, icon, color, [this, action] {
        if (ModalOverlay* o = ModalOverlay::of(this))
            o->closeWith({});
        // The action starts after the sheet is gone; the sheet does not wait for it.
        QTimer::singleShot(0, qApp, action);
    }, this);
    m_list->addWidget(item);
}

AppModalBottomSheet::AppModalBottomSheet(QWidget* child, const QString& title, int padding, QWidget* parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("appModalBottomSheet"));
    auto* col = new QVBoxLayout(this);
    col->setContentsMargins(0, 0, 0, 0);
    col->setSpacing(0);
    if (!title.isEmpty()) {
        col->addSpacing(20);
        auto* t = new QLabel(title, this);
        t->setObjectName(QStringLiteral("bottomSheetTitle"));
        t->setFont(AppTheme::baseFont(22, QFont::Bold));
        t->setContentsMargins(16, 0, 16, 12);
        col->addWidget(t);
    }
    auto* body = new QVBoxLayout;
    body->setContentsMargins(padding, padding, padding, padding);
    child->setParent(this);
    body->addWidget(child);
    col->addLayout(body);
}

ModalOverlay* AppModalBottomSheet::open(QWidget* context, AppModalBottomSheet* sheet)
{
    ModalOverlay::Options o;
    o.placement = ModalOverlay::Placement::bottom;
    o.barrierDismissible = true;
    o.accessibleName = QStringLiteral("BottomSheet");
    auto* overlay = new ModalOverlay(context, sheet, o);
    overlay->open();
    return overlay;
}

void AppModalBottomSheet::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    QPainterPath path;
    const QRectF r(rect());
    path.addRoundedRect(r.adjusted(0, 0, 0, 16), 16, 16); // square bottom corners: the rounding falls below
    p.setClipRect(rect());
    p.fillPath(path, Qt::white);
}
