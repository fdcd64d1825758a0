#include "screens/pos_terminal/create_terminal_dialog.h"

#include "cubit/pos_terminal/pos_terminal_cubit.h"
#include "generated/app_localizations.h"
#include "platform/connectivity.h"
#include "screens/items/items_support.h"
#include "screens/pos/desktop/widgets/pos_ui.h"
#include "composition/service_locator.h"
#include "session/session_manager.h"
#include "utils/app_colors.h"
#include "widgets/common/common_snackbar.h"
#include "widgets/common/common_text_field.h"
#include "widgets/common/required_field.h"
#include "widgets/common/right_side_modal.h"
#include "widgets/layouts/desktop/internal_app_bar.h"

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QShortcut>
#include <QTimer>
#include <QVBoxLayout>

CreateTerminalDialog::CreateTerminalDialog(std::shared_ptr<PosTerminalCubit> cubit, std::optional<PosTerminalModel> terminal, QWidget* parent)
    : QWidget(parent)
    , m_cubit(std::move(cubit))
    , m_terminal(std::move(terminal))
{
    setObjectName(QStringLiteral("createTerminalDialog"));
    setAutoFillBackground(true);
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    auto* save = invFilledButton(loc("posUiSave"), nullptr, AppColors::primaryBlue.name(), 38);
    save->setObjectName(QStringLiteral("terminalSave"));
    save->setToolTip(pos_ui::withKey(loc("posUiSave"), QStringLiteral("Ctrl+S")));
    outer->addWidget(new InternalAppBar(QString(), {save}, true, this));
    auto* body = new QWidget(this);
    body->setMaximumWidth(640);
    auto* col = new QVBoxLayout(body);
    col->setContentsMargins(24, 16, 24, 16);
    col->setSpacing(12);
    const auto& t = m_terminal;
    CommonTextField::Options n;
    n.maxLines = 1;
    n.initialValue = t ? t->name : QString();
    n.validator = required_field::notEmpty([] { return loc("posUiEnterTerminalName"); });
    n.onFieldSubmitted = [this](const QString&) { handleSave(); };
    m_name = new CommonTextField(loc("posUiTerminalName"), n, body);
    m_name->setObjectName(QStringLiteral("terminalName"));
    col->addWidget(m_name);
    CommonTextField::Options l;
    l.maxLines = 1;
    l.initialValue = t ? t->location.value_or(QString()) : QString();
    l.onFieldSubmitted = [this](const QString&) { handleSave(); };
    m_location = new CommonTextField(loc("posUiLocationOptional"), l, body);
    m_location->setObjectName(QStringLiteral("terminalLocation"));
    col->addWidget(m_location);
    CommonTextField::Options d;
    d.keyboardType = CommonTextField::KeyboardType::multiline;
    d.maxLines = 2;
    d.initialValue = t ? t->description.value_or(QString()) : QString();
    m_description = new CommonTextField(loc("posUiDescriptionOptional"), d, body);
    m_description->setObjectName(QStringLiteral("terminalDescription"));
    col->addWidget(m_description);
    m_isDefault = t ? t->isDefault : false;
    m_isActive = t ? t->isActive : true;
    m_default = new QCheckBox(loc("posUiSetDefaultTerminal"), body);
    m_default->setObjectName(QStringLiteral("terminalDefault"));
    m_default->setChecked(m_isDefault);
    col->addWidget(m_default);
    m_defaultNote = pos_ui::label(loc("posUiCannotChangeDefault"), 9, AppColors::textGrey, false, body);
    m_defaultNote->setObjectName(QStringLiteral("terminalDefaultNote"));
    col->addWidget(m_defaultNote);
    const bool lockedDefault = t && t->isDefault;
    m_default->setEnabled(!lockedDefault);
    m_defaultNote->setVisible(lockedDefault);
    m_active = new QCheckBox(loc("posUiActive"), body);
    m_active->setObjectName(QStringLiteral("terminalActive"));
    col->addWidget(m_active);
    m_activeNote = pos_ui::label(QString(), 9, AppColors::textGrey, false, body);
    m_activeNote->setObjectName(QStringLiteral("terminalActiveNote"));
    col->addWidget(m_activeNote);
    col->addStretch(1);
    outer->addWidget(body, 1);
    connect(m_default, &QCheckBox::toggled, this, [this](bool on) {
        m_isDefault = on;
        refreshActive();
    });
    connect(m_active, &QCheckBox::toggled, this, [this](bool on) {
        if (!m_isDefault)
            m_isActive = on;
    });
    connect(save, &QPushButton::clicked, this, [this] { handleSave(); });
    auto* s = new QShortcut(QKeySequence(Qt::CTRL | Qt::Key_S), this);
    s->setContext(Qt::WidgetWithChildrenShortcut);
    connect(s, &QShortcut::activated, this, [this] { handleSave(); });
    connect(s, &QShortcut::activatedAmbiguously, this, [this] { handleSave(); });
    refreshActive();
    QTimer::singleShot(0, this, [self = QPointer<CreateTerminalDialog>(this)] {
        if (self)
            self->m_name->editor()->setFocus();
    });
}

void CreateTerminalDialog::refreshActive()
{
    const QSignalBlocker block(m_active);
    if (m_isDefault) {
        m_active->setChecked(true);
        m_active->setEnabled(false);
        m_activeNote->setText(loc("posUiDefaultMustBeActive"));
    } else {
        m_active->setChecked(m_isActive);
        m_active->setEnabled(true);
        m_activeNote->setText(loc("posUiInactiveCannotSelect"));
    }
}

QCoro::Task<void> CreateTerminalDialog::handleSave()
{
    if (m_saving || !m_name->validate())
        co_return;
    if (!NetworkHelper::isOnline()) {
        CommonSnackbar::showError(loc("posUiNoInternet"), true);
        co_return;
    }
    if (m_isDefault && !m_isActive) {
        CommonSnackbar::showError(loc("posUiDefaultMustBeActive"), true);
        co_return;
    }
    auto optionalText = [](const QString& text) -> std::optional<QString> {
        const QString t = text.trimmed();
        if (t.isEmpty())
            return std::nullopt;
        return t;
    };
    QPointer<CreateTerminalDialog> self(this);
    std::shared_ptr<PosTerminalCubit> cubit = m_cubit;
    m_saving = true;
    if (!m_terminal) {
        const auto company = SessionManager::getCompanyId();
        if (!company) {
            m_saving = false;
            CommonSnackbar::showError(loc("posNoCompanySession"), true);
            co_return;
        }
        std::optional<WarehouseModel> warehouse;
        try {
            warehouse = cubit->defaultWarehouse(*company);
        } catch (const std::exception&) {
            warehouse.reset();
        }
        if (!warehouse || warehouse->id.isEmpty()) {
            m_saving = false;
            CommonSnackbar::showError(loc("posNoWarehouses"), true);
            co_return;
        }
        QCoro::Task<void> creating = cubit->createTerminal(*company, m_name->text().trimmed(), warehouse->id, optionalText(m_location->text()),
                                                            optionalText(m_description->text()), m_isActive, m_isDefault);
        co_await std::move(creating);
    } else {
        // An emptied location or description clears the stored one.
        cubit->updateTerminal(*m_terminal->id, m_name->text().trimmed(), m_terminal->warehouseId, m_location->text().trimmed(),
                              m_description->text().trimmed(), m_isActive, m_isDefault);
    }
    if (self) {
        self->m_saving = false;
        closeRightSideModal(self);
    }
}

QCoro::Task<void> CreateTerminalDialog::show(QWidget* context, std::shared_ptr<PosTerminalCubit> cubit, std::optional<PosTerminalModel> terminal)
{
    auto builder = [cubit, terminal]() -> QWidget* { return new CreateTerminalDialog(cubit, terminal); };
    auto showing = showRightSideModal(builder, context, 0.82);
    co_await std::move(showing);
}
