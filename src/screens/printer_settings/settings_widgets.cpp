/*
 * Builds the widgets and small helpers that the printer settings tabs are put together from. Cards
 * and pick lists write session preferences as soon as the user picks something, turn exceptions
 * into snackbar messages and report back through callbacks. Template panels work the other way:
 * the helpers here only create their boxes, text fields, timers and save button, and loading or
 * saving the record is up to the caller. Most widgets are made without a parent, so the caller has
 * to place them in a layout, which then gives them their owner.
 */
#include "screens/printer_settings/settings_widgets.h"

#include "generated/app_localizations.h"
#include "session/session_manager.h"
#include "utils/app_colors.h"
#include "platform/logger/logger.h"
#include "widgets/common/app_icons.h"
#include "widgets/common/bare_layout.h"
#include "widgets/common/common_snackbar.h"
#include "widgets/common/common_text_field.h"
#include "widgets/common/plain_pick_lists.h"
#include "theme/app_theme.h"
#include "widgets/common/styled_frame.h"
#include "widgets/common/tap_frame.h"

#include <QCheckBox>
#include <QHBoxLayout>
#include <QPushButton>
#include <QTimer>
#include <QLabel>
#include <QMouseEvent>
#include <QVBoxLayout>

#include <exception>

SettingSection::SettingSection(const QString& icon, const QString& title, QWidget* parent)
    : QFrame(parent)
{
    auto* i = new QLabel(icon);
    // A section without an icon keeps a hidden label; Qt layouts give hidden widgets no room, so
    // the title starts at the left margin.
    i->setVisible(!icon.isEmpty());
    build(i, title);
}

SettingSection::SettingSection(const QPixmap& icon, const QString& title, QWidget* parent)
    : QFrame(parent)
{
    auto* i = new QLabel;
    i->setPixmap(icon);
    build(i, title);
}

// Both constructors end here. It creates m_rows, so rows() is null until this has run.
void SettingSection::build(QLabel* icon, const QString& title)
{
    setObjectName(QStringLiteral("settingSection"));
    // The id selector keeps the border on the section itself. A bare rule would also reach the
    // labels and the line inside, since QLabel is a QFrame too.
    setStyleSheet(QStringLiteral("#settingSection{border:1px solid #E3E8F0;border-radius:8px;background:white;}"));
    auto* col = new QVBoxLayout(this);
    col->setContentsMargins(14, 12, 14, 12);
    col->setSpacing(6);
    auto* head = new QHBoxLayout;
    auto* t = new QLabel(title);
    t->setFont(AppTheme::baseFont(15, QFont::DemiBold));
    head->addWidget(icon);
    head->addWidget(t, 1);
    col->addLayout(head);
    auto* rule = new QFrame;
    rule->setFrameShape(QFrame::HLine);
    rule->setStyleSheet(QStringLiteral("color:#E3E8F0;"));
    col->addWidget(rule);
    m_rows = new QVBoxLayout;
    m_rows->setSpacing(4);
    col->addLayout(m_rows);
}

PrinterChoiceCard::PrinterChoiceCard(const QString& label, QString value, std::function<void(const QString&)> onChosen,
                                     QWidget* parent)
    : QFrame(parent)
    , m_value(std::move(value))
    , m_onChosen(std::move(onChosen))
{
    // Reads m_value because `value` has already been moved from. The name must be set before
    // setChosenValue, which builds its style selector from it.
    setObjectName(QStringLiteral("printerChoice_") + m_value);
    setCursor(Qt::PointingHandCursor);
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(14, 10, 14, 10);
    m_mark = new QLabel;
    m_label = new QLabel(label);
    m_label->setFont(AppTheme::baseFont(14, QFont::Medium));
    row->addWidget(m_mark);
    row->addWidget(m_label, 1);
    // Gives the card its unchosen look at the start: an empty choice differs from any non-empty
    // card value.
    setChosenValue(QString());
}

// Compares the tab's current choice with this card's own value, so the same string can be passed
// to several cards and only the matching one is marked. It changes the look only and does not call
// m_onChosen.
void PrinterChoiceCard::setChosenValue(const QString& chosen)
{
    m_chosen = chosen == m_value;
    m_mark->setText(m_chosen ? QStringLiteral("\u25C9") : QStringLiteral("\u25CB"));
    const QString blue = AppColors::primaryBlue.name();
    setStyleSheet(m_chosen ? QStringLiteral("#%1{background:#EEF3FD;border:2px solid %2;border-radius:8px;} QLabel{color:%2;}")
                                 .arg(objectName(), blue)
                           : QStringLiteral("#%1{background:white;border:1px solid #E3E8F0;border-radius:8px;} QLabel{color:#222B45;}")
                                 .arg(objectName()));
}

void PrinterChoiceCard::mouseReleaseEvent(QMouseEvent* event)
{
    // A tap only reports the value. The mark stays as it was until the owner calls setChosenValue.
    if (isTapRelease(this, event) && m_onChosen)
        m_onChosen(m_value);
}

QFrame* tintedBox(const QString& objectName, const QString& background, const QString& border, QLayout* layout,
                  const QMargins& margins)
{
    auto* box = new QFrame;
    box->setObjectName(objectName);
    box->setStyleSheet(QStringLiteral("#%1{background:%2;border:1px solid %3;border-radius:8px;}").arg(objectName, background, border));
    box->setLayout(layout);
    // Set on the layout after the box has taken it over, replacing margins the layout had before.
    layout->setContentsMargins(margins);
    return box;
}

QFrame* settingsCard(QWidget* parent)
{
    auto* card = styledFrame(parent, QStringLiteral("settingsCard"), QStringLiteral("#settingsCard{background:white;border-radius:10px;}"));
    return card;
}

namespace printer_settings {

QLabel* titleLabel(const QString& text)
{
    auto* l = new QLabel(text);
    l->setFont(AppTheme::baseFont(14, QFont::DemiBold));
    return l;
}

// A missing preference and a failed read both give nullopt, so callers cannot tell them apart;
// only the failure leaves a log entry.
std::optional<QString> readPreference(std::optional<QString> (*getter)())
{
    try {
        return getter();
    } catch (const std::exception& e) {
        loggerDavuveZaz().error(QStringLiteral("[Settings] Preference cannot be read: ") + QString::fromUtf8(e.what()));
        return std::nullopt;
    }
}

void storePreference(void (*setter)(const QString&), const QString& value, const QString& successText)
{
    try {
        setter(value);
        // Reached only when the setter did not throw, so success is never shown for a value that
        // failed to store.
        CommonSnackbar::showSuccess(successText);
    } catch (const std::exception& e) {
        CommonSnackbar::showError(QString::fromUtf8(e.what()), true);
    }
}

PrinterChoiceCard* defaultPrinterCard(const QString& label, const QString& value, std::function<void(const QString&)> onChosen)
{
    return new PrinterChoiceCard(label, value, [onChosen = std::move(onChosen)](const QString& v) {
        try {
            SessionManager::setSetDefaultPrinter(v);
        } catch (const std::exception& e) {
            CommonSnackbar::showError(QString::fromUtf8(e.what()), true);
            // Leaves before onChosen, so the tab does not show a default printer that was not
            // stored.
            return;
        }
        if (onChosen)
            onChosen(v);
    });
}

AppDropdown* preferencePicker(const QString& objectName, const QString& label, std::optional<QString> (*getter)(),
                              void (*setter)(const QString&), const QString& fallback,
                              std::vector<std::pair<QString, QString>> options, const QString& successText)
{
    AppDropdown::Options o;
    o.label = label;
    // Read once, when the picker is built. The fallback replaces only a missing or unreadable
    // value; a stored empty string is kept as it is.
    o.value = readPreference(getter).value_or(fallback);
    for (const auto& [value, text] : options)
        o.items.push_back({value, text});
    o.onChanged = [setter, successText](const QVariant& v) {
        // An invalid variant means there is no value to store, so the preference stays untouched.
        if (v.isValid())
            storePreference(setter, v.toString(), successText);
    };
    auto* picker = new AppDropdown(o);
    picker->setObjectName(objectName);
    return picker;
}

QWidget* titledPicker(const QString& title, AppDropdown* picker, int width)
{
    auto* box = new QWidget;
    box->setFixedWidth(width);
    auto* col = new QVBoxLayout(box);
    col->setContentsMargins(0, 0, 0, 0);
    col->addWidget(titleLabel(title));
    col->addWidget(picker);
    return box;
}

QVBoxLayout* TemplateKindPanel::start(const QString& objectName)
{
    widget = new QWidget;
    widget->setObjectName(objectName);
    return bareLayout<QVBoxLayout>(widget, 12);
}

// Calls `box` at once, in display order, and does not keep it, so the adder may capture locals of
// the caller.
SettingSection* templateHeaderSection(const SettingBoxAdder& box)
{
    auto* header = new SettingSection(QString(), loc("printingHeaderSettings"));
    box(header->rows(), loc("printingShowCompanyLogo"), QStringLiteral("showCompanyLogo"));
    box(header->rows(), loc("printingShowCompanyAddress"), QStringLiteral("showCompanyAddress"));
    box(header->rows(), loc("printingShowContactInfo"), QStringLiteral("showContactInfo"));
    return header;
}

void addSaleBillBalanceBoxes(QVBoxLayout* rows, const SettingBoxAdder& box)
{
    box(rows, loc("printingShowBankQr"), QStringLiteral("showBankQRCode"));
    box(rows, loc("printingShowPreviousBalance"), QStringLiteral("showPreviousBalance"));
}

// The owner is both parent and connection context, so onFire cannot run after the owner is
// destroyed. The timer is returned stopped. Each start() begins the wait again: with starts at 0,
// 300 and 600 ms it fires once, at about 1100 ms.
QTimer* debounceTimer(QObject* owner, std::function<void()> onFire)
{
    auto* t = new QTimer(owner);
    t->setSingleShot(true);
    t->setInterval(500);
    QObject::connect(t, &QTimer::timeout, owner, std::move(onFire));
    return t;
}

QCheckBox* settingCheckBox(const QString& label, const QString& objectName)
{
    // Qt reads a single "&" in a check box label as a shortcut marker. Doubling it turns "A & B"
    // into "A && B", which is drawn as "A & B".
    auto* b = new QCheckBox(QString(label).replace(QLatin1Char('&'), QStringLiteral("&&")));
    b->setObjectName(objectName);
    return b;
}

CommonTextField* settingTextField(const QString& label, const QString& objectName, int lines, QTimer* debounce)
{
    CommonTextField::Options o;
    o.keyboardType = CommonTextField::KeyboardType::multiline;
    o.maxLines = lines;
    o.alignLabelWithHint = true;
    auto* f = new CommonTextField(label, o);
    f->setObjectName(objectName);
    // Picks the start() overload without arguments, which drops the signal's text and keeps the
    // timer's own interval. `debounce` must not be null, or the connection fails.
    QObject::connect(f, &CommonTextField::textChanged, debounce, qOverload<>(&QTimer::start));
    return f;
}

// The button comes back unconnected; the caller decides what a click saves and when it is
// disabled, which turns it grey.
QPushButton* saveSettingsButton(const QString& objectName, QVBoxLayout* into)
{
    auto* row = new QHBoxLayout;
    row->addStretch();
    auto* save = new QPushButton(loc("printingSaveSettings"));
    save->setObjectName(objectName);
    save->setFixedSize(150, 40);
    save->setStyleSheet(QStringLiteral("QPushButton{background:%1;color:white;border:none;border-radius:6px;font-weight:600;}"
                                       "QPushButton:disabled{background:#B0BEC5;}")
                            .arg(AppColors::primaryBlue.name()));
    row->addWidget(save);
    into->addLayout(row);
    return save;
}

// `pages` must be empty on entry: addWidget appends, and showTemplateState switches by fixed
// index. With one page already there, the error would land at 2 instead of 1. The error page is
// returned because its subtitle is filled in later.
EmptyStateMessage* addTemplateStatePages(QStackedWidget* pages, QWidget* loading, QWidget* content)
{
    auto* error = new EmptyStateMessage(AppIcons::pixmap(AppIcons::Icon::errorOutline, 48, AppColors::errorRed), loc("error"));
    auto* none = new EmptyStateMessage(AppIcons::pixmap(AppIcons::Icon::info, 48, AppColors::textGrey), loc("printingNoTemplates"),
                                       loc("printingNoTemplatesFound"));
    pages->addWidget(loading); // 0
    pages->addWidget(error);   // 1
    pages->addWidget(none);    // 2
    pages->addWidget(content); // 3
    return error;
}

} // namespace printer_settings
