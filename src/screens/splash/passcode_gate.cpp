#include "screens/splash/passcode_gate.h"

#include "app/start_hooks.h"
#include "db/repositories/settings_repository.h"
#include "service_locator.h"
#include "theme/app_colors.h"
#include "utils/logger/logger.h"
#include "widgets/common/app_icons.h"
#include "widgets/common/dialog_card.h"
#include "widgets/common/modal_overlay.h"

#include <QPointer>
#include <QPushButton>
#include <QVBoxLayout>

#include <exception>

namespace {

bool passcodeSettingOn()
{
    try {
        std::shared_ptr<SettingsRepository> repo = getIt().isRegistered<SettingsRepository>()
            ? getIt().get<SettingsRepository>()
            : std::make_shared<SettingsRepository>();
        return repo->getSettings().isPasscodeEnabled;
    } catch (const std::exception& e) {
        // An unreadable setting keeps the gate closed rather than open.
        loggerDavuveZaz().error(QStringLiteral("[Passcode] Failed to read the passcode setting"), QString::fromUtf8(e.what()));
        return true;
    }
}

} // namespace

QCoro::Task<bool> PasscodeGate::isPasscodeEnabled(QWidget* context, bool isSplash)
{
    QPointer<QWidget> ctx(context);
    if (!passcodeSettingOn() || !ctx)
        co_return true;
    const auto& makeEntry = StartHooks::instance().createPinEntry;
    if (!makeEntry) {
        loggerDavuveZaz().error(QStringLiteral("[Passcode] The passcode is on but this build has no passcode entry"));
        co_return false;
    }
    auto* panel = new QWidget;
    panel->setObjectName(QStringLiteral("passcodePanel"));
    panel->setMaximumSize(600, 550);
    auto* col = new QVBoxLayout(panel);
    col->setContentsMargins(16, 12, 16, 16);
    if (!isSplash) {
        auto* close = new QPushButton(panel);
        close->setObjectName(QStringLiteral("passcodeCloseButton"));
        close->setProperty("variant", QStringLiteral("icon"));
        close->setIcon(AppIcons::icon(AppIcons::Icon::close, 22, AppColors::textDark));
        close->setFixedSize(36, 36);
        QObject::connect(close, &QPushButton::clicked, panel, [panel] {
            if (ModalOverlay* o = ModalOverlay::of(panel))
                o->closeWith({});
        });
        col->addWidget(close, 0, Qt::AlignRight);
    }
    QWidget* entry = makeEntry([panel](bool passed) {
        if (ModalOverlay* o = ModalOverlay::of(panel))
            o->closeWith(passed);
    });
    col->addWidget(entry, 1);
    auto* card = new DialogCard(16);
    card->setBody(panel);
    ModalOverlay::Options o;
    o.barrierDismissible = false;
    o.maxWidth = 600;
    auto* overlay = new ModalOverlay(ctx, card, o);
    overlay->open();
    const QVariant result = co_await overlay->result();
    co_return result.typeId() == QMetaType::Bool && result.toBool();
}
