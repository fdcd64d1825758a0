#include "app/start_failure_box.h"

#include "generated/app_localizations.h"
#include "platform/build_flavour.h"
#include "utils/key_store_texts.h"

#include <QDialogButtonBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLocale>
#include <QPushButton>
#include <QScrollArea>
#include <QVBoxLayout>

#include <algorithm>

namespace {

// The languages in the order the language screen shows them, each named in its own script.
struct Language {
    const char* code;
    const char* name;
};
constexpr Language kLanguages[4] = {{"en", "English"}, {"gu", "ગુજરાતી"}, {"hi", "हिन्दी"}, {"mr", "मराठी"}};

constexpr int kTextWidth = 520;
constexpr int kMostTextHeight = 420;

} // namespace

StartFailureBox::StartFailureBox(const std::exception& e, QWidget* parent)
    : QDialog(parent)
{
    setObjectName(QStringLiteral("startFailureBox"));
    setWindowTitle(BuildFlavour::windowTitle());
    auto* col = new QVBoxLayout(this);
    auto* row = new QHBoxLayout;
    for (int i = 0; i < 4; ++i) {
        const StartFailureText text = startFailureText(e, QString::fromLatin1(kLanguages[i].code));
        m_titles[i] = text.title;
        m_messages[i] = text.message;
        m_languages[i] = new QPushButton(QString::fromUtf8(kLanguages[i].name), this);
        m_languages[i]->setObjectName(QStringLiteral("startFailureLanguage_") + QString::fromLatin1(kLanguages[i].code));
        m_languages[i]->setCheckable(true);
        m_languages[i]->setAutoDefault(false);
        const QString code = QString::fromLatin1(kLanguages[i].code);
        connect(m_languages[i], &QPushButton::clicked, this, [this, code] { showLanguage(code); });
        row->addWidget(m_languages[i]);
    }
    row->addStretch(1);
    col->addLayout(row);

    m_title = new QLabel(this);
    m_title->setObjectName(QStringLiteral("startFailureTitle"));
    QFont bold = m_title->font();
    bold.setBold(true);
    bold.setPointSizeF(bold.pointSizeF() * 1.2);
    m_title->setFont(bold);
    m_title->setWordWrap(true);
    col->addWidget(m_title);

    m_message = new QLabel(this);
    m_message->setObjectName(QStringLiteral("startFailureMessage"));
    m_message->setWordWrap(true);
    m_message->setTextInteractionFlags(Qt::TextSelectableByMouse);
    m_message->setFixedWidth(kTextWidth);
    m_scroll = new QScrollArea(this);
    m_scroll->setWidget(m_message);
    m_scroll->setFrameShape(QFrame::NoFrame);
    m_scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_scroll->setWidgetResizable(false);
    m_scroll->setMaximumHeight(kMostTextHeight);
    m_scroll->setMinimumWidth(kTextWidth + 20);
    col->addWidget(m_scroll, 1);

    auto* buttons = new QDialogButtonBox(this);
    m_close = buttons->addButton(QString(), QDialogButtonBox::RejectRole);
    m_close->setObjectName(QStringLiteral("startFailureClose"));
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    col->addWidget(buttons);

    const QString system = LocalizationX::resolveSystemLanguage(QLocale::system().uiLanguages());
    showLanguage(system);
}

void StartFailureBox::showLanguage(const QString& language)
{
    int chosen = 0;
    for (int i = 0; i < 4; ++i)
        if (language == QLatin1String(kLanguages[i].code))
            chosen = i;
    m_language = QString::fromLatin1(kLanguages[chosen].code);
    for (int i = 0; i < 4; ++i)
        m_languages[i]->setChecked(i == chosen);
    m_title->setText(m_titles[chosen]);
    m_close->setText(lookupAppLocalizations(m_language)->text("closeApp"));
    m_message->setText(m_messages[chosen]);
    m_message->adjustSize();
    m_scroll->setMinimumHeight(std::min(m_message->height(), kMostTextHeight));
    adjustSize();
}

QString StartFailureBox::titleText() const
{
    return m_title->text();
}

QString StartFailureBox::messageText() const
{
    return m_message->text();
}
