#include "widgets/common/plain_pick_lists.h"

#include "widgets/common/popup_placement.h"
#include "platform/layout_mode.h"
#include "generated/app_localizations.h"
#include "utils/app_colors.h"
#include "theme/app_theme.h"
#include "widgets/common/bare_layout.h"
#include "widgets/common/frame_icons.h"

#include <QAbstractItemView>
#include <QLabel>
#include <QMenu>
#include <QVBoxLayout>

AppDropdown::AppDropdown(Options options, QWidget* parent)
    : QWidget(parent)
    , m_o(std::move(options))
{
    setObjectName(QStringLiteral("appDropdown"));
    auto* col = bareLayout<QVBoxLayout>(this, 3);
    if (!m_o.label.isEmpty()) {
        auto* l = new QLabel(m_o.label, this);
        l->setFont(AppTheme::baseFont(12, QFont::Medium));
        l->setStyleSheet(QStringLiteral("color:%1;").arg(cssColor(AppColors::textGrey)));
        col->addWidget(l);
    }
    m_combo = new QComboBox(this);
    m_combo->setObjectName(QStringLiteral("appDropdownCombo"));
    m_combo->setMinimumHeight(36);
    m_combo->setPlaceholderText(m_o.hintText);
    m_combo->setStyleSheet(QStringLiteral("QComboBox{background:white;border:1px solid black;border-radius:4px;padding:0 8px;}"));
    for (const Entry& e : m_o.items)
        m_combo->addItem(e.text, e.value);
    m_combo->setMaxVisibleItems(std::max(1, m_o.menuMaxHeight / 30));
    setValue(m_o.value);
    connect(m_combo, &QComboBox::activated, this, [this](int index) {
        if (m_o.onChanged)
            m_o.onChanged(m_combo->itemData(index));
    });
    col->addWidget(m_combo);
    m_error = new QLabel(this);
    m_error->setStyleSheet(QStringLiteral("color:%1;").arg(cssColor(AppColors::errorRed)));
    m_error->hide();
    col->addWidget(m_error);
}

void AppDropdown::setValue(const QVariant& value)
{
    m_o.value = value;
    m_combo->setCurrentIndex(value.isValid() ? m_combo->findData(value) : -1);
}

bool AppDropdown::validate()
{
    std::optional<QString> error;
    if (m_o.validator)
        error = m_o.validator(m_combo->currentIndex() >= 0 ? m_combo->currentData() : QVariant());
    m_error->setText(error.value_or(QString()));
    m_error->setVisible(error.has_value());
    return !error;
}

PaymentModeDropdown::PaymentModeDropdown(std::optional<int> value, std::function<void(std::optional<int>)> onChanged, QString label,
                                         int height, bool compact, QWidget* parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("paymentModeDropdown"));
    auto* col = new QVBoxLayout(this);
    col->setContentsMargins(0, 0, 0, 0);
    col->setSpacing(compact ? 4 : 8);
    auto* l = new QLabel(label, this);
    l->setFont(AppTheme::baseFont(12));
    l->setStyleSheet(QStringLiteral("color:%1;").arg(cssColor(AppColors::textGrey)));
    col->addWidget(l);
    m_combo = new QComboBox(this);
    m_combo->setObjectName(QStringLiteral("paymentModeCombo"));
    m_combo->addItem(loc("msAll"), QVariant());
    m_combo->addItem(loc("msPayCash"), 1);
    m_combo->addItem(loc("msPayCheque"), 2);
    m_combo->addItem(loc("msPayBank"), 3);
    m_combo->addItem(loc("msPayInternal"), 4);
    m_combo->setFixedHeight(height);
    if (compact)
        m_combo->setFixedWidth(140);
    m_combo->setFont(AppTheme::baseFont(compact ? 12 : 14));
    m_combo->setStyleSheet(QStringLiteral("QComboBox{background:white;border:1px solid %1;border-radius:4px;padding:0 %2px;color:%3;}")
                               .arg(cssColor(AppColors::border))
                               .arg(compact ? 8 : 12)
                               .arg(cssColor(AppColors::textDark)));
    m_combo->setCurrentIndex(value ? std::max(0, m_combo->findData(*value)) : 0);
    connect(m_combo, &QComboBox::activated, this, [this, onChanged](int index) {
        const QVariant v = m_combo->itemData(index);
        if (onChanged)
            onChanged(v.isValid() ? std::optional<int>(v.toInt()) : std::nullopt);
    });
    col->addWidget(m_combo);
}

CommonDownloadMenu::CommonDownloadMenu(std::function<void(const QString&)> onSelected, int width, int height, QWidget* parent)
    : QToolButton(parent)
{
    setObjectName(QStringLiteral("commonDownloadMenu"));
    setFixedSize(width, height);
    setCursor(Qt::PointingHandCursor);
    setIcon(FrameIcons::icon(FrameIcons::Icon::download, 16, AppColors::successGreen));
    setIconSize(QSize(16, 16));
    setStyleSheet(QStringLiteral("QToolButton{background:rgba(67,160,71,26);border:none;border-radius:4px;}"
                                 "QToolButton::menu-indicator{image:none;}"));
    auto* menu = new QMenu(this);
    menu->setObjectName(QStringLiteral("commonDownloadMenuList"));
    const std::pair<const char*, const char*> entries[] = {{"framePdf", "pdf"}, {"frameExcel", "excel"}, {"frameCsv", "csv"}};
    for (const auto& [key, value] : entries) {
        QAction* a = menu->addAction(loc(key));
        a->setData(QString::fromLatin1(value));
        connect(a, &QAction::triggered, this, [onSelected, v = QString::fromLatin1(value)] {
            if (onSelected)
                onSelected(v);
        });
    }
    menu->setStyleSheet(QStringLiteral("QMenu::item{min-height:40px;padding:0 24px;}"));
    setToolTip(loc("docListDownload"));
    setAccessibleName(loc("docListDownload"));
    if (LayoutMode::instance().isPhone()) {
        // A phone window offers the three files in a sheet inside the window, where a finger and
        // the accessibility tree reach them.
        connect(this, &QToolButton::clicked, this, [this, menu] { popup_placement::execFrom(*menu, this); });
        return;
    }
    setMenu(menu);
    setPopupMode(QToolButton::InstantPopup);
}
