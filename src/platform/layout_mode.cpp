#include "platform/layout_mode.h"

#include "platform/encrypted_preferences.h"
#include "platform/logger/logger.h"

#include <exception>

namespace {

std::optional<AppLayout> forcedBy(const QString& word)
{
    const QString w = word.trimmed().toLower();
    if (w == QLatin1String("phone"))
        return AppLayout::phone;
    if (w == QLatin1String("desktop"))
        return AppLayout::desktop;
    return std::nullopt;
}

QString storedSetting()
{
    try {
        if (EncryptedPreferences::isInitialised())
            return EncryptedPreferences::instance().getString(LayoutMode::kSettingKey).value_or(QString());
    } catch (const std::exception& e) {
        loggerDavuveZaz().error(QStringLiteral("[Layout] Reading the layout choice failed"), QString::fromUtf8(e.what()));
    }
    return {};
}

} // namespace

AppLayout LayoutMode::choose(const Inputs& inputs)
{
    if (inputs.phoneBuild)
        return AppLayout::phone;
    if (auto forced = forcedBy(inputs.variable))
        return *forced;
    if (auto chosen = forcedBy(inputs.setting))
        return *chosen;
    if (inputs.windowWidth >= 0 && inputs.windowWidth < kPhoneBelow)
        return AppLayout::phone;
    return AppLayout::desktop;
}

bool LayoutMode::isPhoneBuild()
{
#if defined(Q_OS_ANDROID) || defined(Q_OS_IOS)
    return true;
#else
    return false;
#endif
}

LayoutMode& LayoutMode::instance()
{
    static LayoutMode* mode = new LayoutMode; // lives as long as the process, like the window
    return *mode;
}

LayoutMode::LayoutMode()
{
    m_inputs.phoneBuild = isPhoneBuild();
    reload();
}

bool LayoutMode::followsWidth() const
{
    return !m_inputs.phoneBuild && !forcedBy(m_inputs.variable) && !forcedBy(m_inputs.setting);
}

void LayoutMode::setWindowWidth(int logicalWidth)
{
    m_inputs.windowWidth = logicalWidth;
    update();
}

void LayoutMode::setSetting(const QString& value)
{
    const QString word = forcedBy(value) ? value.trimmed().toLower() : QString();
    m_inputs.setting = word;
    try {
        if (EncryptedPreferences::isInitialised())
            EncryptedPreferences::instance().setString(kSettingKey, word);
    } catch (const std::exception& e) {
        loggerDavuveZaz().error(QStringLiteral("[Layout] Storing the layout choice failed"), QString::fromUtf8(e.what()));
    }
    update();
}

void LayoutMode::reload()
{
    m_inputs.variable = qEnvironmentVariable("ORVANE_LAYOUT");
    m_inputs.setting = storedSetting();
    update();
}

void LayoutMode::setPhoneBuildForTesting(std::optional<bool> phoneBuild)
{
    m_inputs.phoneBuild = phoneBuild.value_or(isPhoneBuild());
    update();
}

void LayoutMode::update()
{
    const AppLayout next = choose(m_inputs);
    if (next == m_layout)
        return;
    m_layout = next;
    emit layoutChanged(next);
}
