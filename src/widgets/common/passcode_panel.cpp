#include "widgets/common/passcode_panel.h"

#include "utils/app_colors.h"
#include "widgets/common/app_icons.h"
#include "widgets/common/dialog_card.h"
#include "widgets/common/modal_overlay.h"

#include <QPointer>
#include <QPushButton>
#include <QVBoxLayout>

PasscodePanel::PasscodePanel(const QString& objectName, const QMargins& margins, const QString& closeButtonName)
    : m_panel(new QWidget)
{
    m_panel->setObjectName(objectName);
    m_panel->setMaximumSize(600, 550);
    m_column = new QVBoxLayout(m_panel);
    m_column->setContentsMargins(margins);
    if (!closeButtonName.isEmpty()) {
        auto* close = new QPushButton(m_panel);
        close->setObjectName(closeButtonName);
        close->setProperty("variant", QStringLiteral("icon"));
        close->setIcon(AppIcons::icon(AppIcons::Icon::close, 22, AppColors::textDark));
        close->setFixedSize(36, 36);
        QWidget* panel = m_panel;
        QObject::connect(close, &QPushButton::clicked, panel, [panel] {
            if (ModalOverlay* o = ModalOverlay::of(panel))
                o->closeWith({});
        });
        m_column->addWidget(close, 0, Qt::AlignRight);
    }
}

void PasscodePanel::finish(QWidget* panel, bool passed)
{
    if (ModalOverlay* o = ModalOverlay::of(panel))
        o->closeWith(passed);
}

QCoro::Task<bool> PasscodePanel::show(QWidget* context, std::function<void()> opened)
{
    auto* card = new DialogCard(16);
    card->setBody(m_panel);
    ModalOverlay::Options o;
    o.barrierDismissible = false;
    o.maxWidth = 600;
    auto* overlay = new ModalOverlay(context, card, o);
    overlay->open();
    if (opened)
        opened();
    const QVariant result = co_await overlay->result();
    co_return result.typeId() == QMetaType::Bool && result.toBool();
}
