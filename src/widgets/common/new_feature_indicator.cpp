#include "widgets/common/new_feature_indicator.h"

#include "generated/app_localizations.h"

#include "session/session_manager.h"
#include "platform/encrypted_preferences.h"
#include "theme/app_theme.h"
#include "platform/logger/logger.h"

#include <QApplication>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QVariantAnimation>

#include <exception>

bool NewFeatureHelper::isVisited(const QString& key)
{
    try {
        SessionManager::initKey();
        return EncryptedPreferences::instance().getBool(key).value_or(false);
    } catch (const std::exception& e) {
        loggerDavuveZaz().error(QStringLiteral("[NewFeature] Reading ") + key + QStringLiteral(" failed: ") + QString::fromUtf8(e.what()));
        return false;
    }
}

void NewFeatureHelper::markVisited(const QString& key)
{
    try {
        SessionManager::initKey();
        EncryptedPreferences::instance().setBool(key, true);
    } catch (const std::exception& e) {
        loggerDavuveZaz().error(QStringLiteral("[NewFeature] Storing ") + key + QStringLiteral(" failed: ") + QString::fromUtf8(e.what()));
    }
}

NewFeatureTag::NewFeatureTag(const QString& newFeatureKey, QColor textColor, qreal fontSize, QWidget* parent)
    : QWidget(parent)
    , m_key(newFeatureKey)
    , m_textColor(textColor)
    , m_fontSize(fontSize)
    , m_pulse(new QVariantAnimation(this))
{
    setObjectName(QStringLiteral("newFeatureTag"));
    setAttribute(Qt::WA_TransparentForMouseEvents);
    m_pulse->setDuration(800);
    m_pulse->setStartValue(0.9);
    m_pulse->setEndValue(1.1);
    m_pulse->setEasingCurve(QEasingCurve::InOutQuad);
    m_pulse->setLoopCount(1);
    connect(m_pulse, &QVariantAnimation::valueChanged, this, [this](const QVariant& v) {
        m_scale = v.toReal();
        update();
    });
    // Forward then backward, without end.
    connect(m_pulse, &QVariantAnimation::finished, this, [this] {
        m_pulse->setDirection(m_pulse->direction() == QAbstractAnimation::Forward ? QAbstractAnimation::Backward
                                                                                  : QAbstractAnimation::Forward);
        if (!m_visited && isVisible() && QApplication::applicationState() == Qt::ApplicationActive)
            m_pulse->start();
    });
    m_visited = NewFeatureHelper::isVisited(m_key);
    setVisible(!m_visited);
    connect(qApp, &QGuiApplication::applicationStateChanged, this, [this] { updatePulse(); });
}

QString NewFeatureTag::text() const
{
    return loc("newFeatureTag");
}

bool NewFeatureTag::isPulsing() const
{
    return m_pulse->state() == QAbstractAnimation::Running;
}

QSize NewFeatureTag::sizeHint() const
{
    if (m_visited)
        return {0, 0};
    QFont f = AppTheme::baseFont(int(m_fontSize * 1.34), QFont::Bold);
    const int w = QFontMetrics(f).horizontalAdvance(text()) + 20 + 4;
    return {w, QFontMetrics(f).height() + 8};
}

void NewFeatureTag::updatePulse()
{
    const bool run = !m_visited && isVisible() && QApplication::applicationState() == Qt::ApplicationActive;
    if (run && !isPulsing())
        m_pulse->start();
    else if (!run && isPulsing())
        m_pulse->stop();
}

void NewFeatureTag::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    updatePulse();
}

void NewFeatureTag::hideEvent(QHideEvent* event)
{
    QWidget::hideEvent(event);
    updatePulse();
}

void NewFeatureTag::paintEvent(QPaintEvent*)
{
    if (m_visited)
        return;
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.translate(width() / 2.0, height() / 2.0);
    p.scale(m_scale, m_scale);
    const QRectF pill(-width() / 2.0 + 2, -height() / 2.0 + 1, width() - 4, height() - 2);
    QLinearGradient g(pill.topLeft(), pill.bottomRight());
    g.setColorAt(0, QColor::fromRgba(0xFFFFE082));
    g.setColorAt(1, QColor::fromRgba(0xFFFFCA28));
    p.setPen(Qt::NoPen);
    p.setBrush(g);
    p.drawRoundedRect(pill, 12, 12);
    QFont f = AppTheme::baseFont(int(m_fontSize * 1.34), QFont::Bold);
    // Spaced capitals in English; spacing would break the joined letters of the Indian scripts.
    if (LocalizationX::instance().languageCode() == QLatin1String("en"))
        f.setLetterSpacing(QFont::AbsoluteSpacing, 0.5);
    p.setFont(f);
    p.setPen(m_textColor);
    p.drawText(pill, Qt::AlignCenter, text());
}
