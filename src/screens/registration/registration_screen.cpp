#include "screens/registration/registration_screen.h"

#include "generated/app_localizations.h"
#include "widgets/common/bare_layout.h"
#include "widgets/common/touch_check_box.h"
#include "platform/env_file.h"
#include "platform/layout_mode.h"
#include "routes/navigator.h"
#include "screens/auth/auth_screen_support.h"
#include "screens/auth/left_bar.h"
#include "screens/auth/mobile/phone_auth_parts.h"
#include "composition/service_locator.h"
#include "utils/app_colors.h"
#include "platform/logger/logger.h"
#include "utils/utills.h"
#include "widgets/common/back_button_row.h"
#include "widgets/common/common_snackbar.h"
#include "widgets/common/common_text_field.h"
#include "widgets/common/custom_button.h"
#include "widgets/common/widget_app_logo.h"

#include <algorithm>

#include <QCheckBox>
#include <QComboBox>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QRegularExpression>
#include <QScrollArea>
#include <QVBoxLayout>
#include <QVariantMap>

#include <exception>

namespace {

QPushButton* linkButton(QWidget* parent, const char* objectName)
{
    auto* b = new QPushButton(parent);
    b->setObjectName(QString::fromLatin1(objectName));
    b->setFlat(true);
    b->setCursor(Qt::PointingHandCursor);
    b->setStyleSheet(QStringLiteral("QPushButton{border:none; color:%1; text-decoration:underline; font-weight:600; padding:0;}")
                         .arg(AppColors::primaryBlue.name()));
    return b;
}

CommonTextField* field(QWidget* parent, const char* objectName, CommonTextField::KeyboardType keyboard,
                       std::function<std::optional<QString>(const QString&)> validator)
{
    CommonTextField::Options o;
    o.keyboardType = keyboard;
    o.maxLines = 1;
    o.validator = std::move(validator);
    auto* f = new CommonTextField(QString(), o, parent);
    f->setObjectName(QString::fromLatin1(objectName));
    return f;
}

} // namespace

RegistrationScreen::RegistrationScreen(QWidget* parent)
    : QWidget(parent)
    , m_cubit(getIt().create<RegistrationCubit>().release())
    , m_authCubit(AuthScreens::createAuthCubit(this))
{
    setObjectName(QStringLiteral("registrationScreen"));
    AuthCubit* auth = m_authCubit.get();
    m_cubit->setCheckUserExists([auth](QString mobile) { return auth->checkUserExists(std::move(mobile)); });

    const bool phone = LayoutMode::instance().isPhone();
    // The form: on the desktop a scrolling column beside the left panel, on a phone a white card
    // over the phone sign-in backdrop with one field per line.
    auto* body = new QWidget;
    auto* col = new QVBoxLayout(body);
    col->setContentsMargins(phone ? 16 : 32, 8, phone ? 16 : 32, 24);
    col->setSpacing(12);
    if (phone) {
        auto* backRow = new BackButtonRow({}, nullptr, std::nullopt, body);
        backRow->backButton()->setMinimumSize(48, 48);
        col->addWidget(backRow, 0, Qt::AlignLeft);
        col->addWidget(new WidgetAppLogo(body), 0, Qt::AlignHCenter);
        col->addWidget(phone_auth::accentBar(body), 0, Qt::AlignHCenter);
        m_title = phone_auth::heading(QStringLiteral("registrationTitle"), body);
    } else {
        m_title = new QLabel(body);
        m_title->setObjectName(QStringLiteral("registrationTitle"));
        m_title->setStyleSheet(QStringLiteral("font-size:26px; font-weight:700;"));
    }
    col->addWidget(m_title);
    auto* loginRow = new QHBoxLayout;
    loginRow->setSpacing(0);
    if (phone)
        loginRow->addStretch(1);
    m_haveAccount = new QLabel(body);
    loginRow->addWidget(m_haveAccount);
    m_loginLink = phone ? phone_auth::linkButton("loginLink", body) : linkButton(body, "loginLink");
    loginRow->addWidget(m_loginLink);
    loginRow->addStretch(1);
    col->addLayout(loginRow);

    // The fields, on a phone inside the white card.
    QWidget* formHost = body;
    QVBoxLayout* formCol = col;
    if (phone) {
        QFrame* card = phone_auth::formCard(QStringLiteral("registrationCard"), body, &formCol);
        formHost = card;
        col->addWidget(card);
    }

    static const QRegularExpression tenDigits(QStringLiteral("^[0-9]{10}$"));
    static const QRegularExpression gstPattern(QStringLiteral("^[0-9]{2}[A-Z]{5}[0-9]{4}[A-Z]{1}[1-9A-Z]{1}Z[0-9A-Z]{1}$"));
    using K = CommonTextField::KeyboardType;
    m_name = field(formHost, "nameField", K::text, [](const QString& t) -> std::optional<QString> {
        if (t.isEmpty()) return loc("authEnterYourName");
        return std::nullopt;
    });
    m_phone = field(formHost, "phoneField", K::phone, [](const QString& t) -> std::optional<QString> {
        if (t.isEmpty()) return loc("authEnterYourPhone");
        if (!tenDigits.match(t).hasMatch()) return loc("authInvalidMobile");
        return std::nullopt;
    });
    m_email = field(formHost, "emailField", K::email, [](const QString& t) -> std::optional<QString> {
        if (t.isEmpty()) return std::nullopt;
        return Utils::validateEmail(t.trimmed());
    });
    m_companyName = field(formHost, "companyNameField", K::text, [](const QString& t) -> std::optional<QString> {
        if (t.isEmpty()) return loc("authEnterCompanyName");
        return std::nullopt;
    });
    m_gst = field(formHost, "gstField", K::text, [](const QString& t) -> std::optional<QString> {
        if (t.isEmpty() || gstPattern.match(t).hasMatch()) return std::nullopt;
        return loc("authInvalidGst");
    });
    m_address = field(formHost, "addressField", K::text, {});
    auto* industryBox = new QWidget(formHost);
    auto* industryCol = new QVBoxLayout(industryBox);
    industryCol->setContentsMargins(0, 0, 0, 0);
    m_industryLabel = new QLabel(industryBox);
    industryCol->addWidget(m_industryLabel);
    m_industry = new QComboBox(industryBox);
    m_industry->setObjectName(QStringLiteral("industryType"));
    m_industry->setMinimumHeight(phone ? 48 : 40);
    industryCol->addWidget(m_industry);
    m_industryError = new QLabel(industryBox);
    m_industryError->setObjectName(QStringLiteral("industryError"));
    m_industryError->setStyleSheet(QStringLiteral("color:#D32F2F; font-size:12px;"));
    m_industryError->setWordWrap(true);
    m_industryError->hide();
    industryCol->addWidget(m_industryError);
    // Two fields a line on the desktop, one on a phone.
    auto* grid = new QGridLayout;
    grid->setHorizontalSpacing(16);
    grid->setVerticalSpacing(12);
    QWidget* const order[] = {m_name, m_phone, m_email, m_companyName, m_gst, m_address, industryBox};
    const int columns = phone ? 1 : 2;
    for (int i = 0; i < 7; ++i)
        grid->addWidget(order[i], i / columns, i % columns);
    formCol->addLayout(grid);

    auto* termsRow = new QHBoxLayout;
    termsRow->setSpacing(0);
    m_terms = phone ? new TouchCheckBox(formHost) : new QCheckBox(formHost);
    m_terms->setObjectName(QStringLiteral("termsCheck"));
    termsRow->addWidget(m_terms);
    m_agree = new QLabel(formHost);
    // On a phone the words before the link go onto two lines when the row is short of room.
    m_agree->setWordWrap(phone);
    termsRow->addWidget(m_agree);
    m_termsLink = phone ? phone_auth::linkButton("termsLink", formHost) : linkButton(formHost, "termsLink");
    termsRow->addWidget(m_termsLink);
    termsRow->addStretch(1);
    formCol->addLayout(termsRow);
    m_register = new CustomButton(QString(), [this] { onSubmit(); }, formHost, 50);
    m_register->setObjectName(QStringLiteral("registerButton"));
    formCol->addWidget(m_register);
    col->addStretch(1);

    auto* root = bareLayout<QHBoxLayout>(this, 0);
    if (phone) {
        root->addWidget(new PhoneAuthBackdrop(body, this));
    } else {
        root->addWidget(new LeftBar(this), 1);
        auto* right = new QWidget(this);
        auto* rightCol = new QVBoxLayout(right);
        rightCol->addWidget(new BackButtonRow({}, nullptr, std::nullopt, right), 0, Qt::AlignLeft);
        auto* scroll = new QScrollArea(right);
        scroll->setWidgetResizable(true);
        scroll->setFrameShape(QFrame::NoFrame);
        scroll->setWidget(body);
        rightCol->addWidget(scroll, 1);
        root->addWidget(right, 1);
    }

    auto back = [this] {
        if (Navigator* nav = Navigator::of(this))
            nav->pop();
    };
    connect(m_loginLink, &QPushButton::clicked, this, back);
    connect(m_termsLink, &QPushButton::clicked, this, [] {
        const auto url = EnvFile::value(QStringLiteral("TERMS_AND_CONDITIONS_URL"));
        if (!url || url->isEmpty()) {
            loggerDavuveZaz().warning(QStringLiteral("[Registration] No terms-of-service address is configured"));
            return;
        }
        Utils::openLink(*url);
    });
    connect(m_industry, &QComboBox::currentIndexChanged, this, [this] {
        if (m_industryError->isVisible() && m_industry->currentIndex() >= 0)
            m_industryError->hide();
    });
    connect(m_cubit.get(), &CubitBase::changed, this, &RegistrationScreen::render);
    connect(&LocalizationX::instance(), &LocalizationX::languageChanged, this, &RegistrationScreen::retranslateUi);
    retranslateUi();
    loadCategories();
    // A new install pulls the categories while its first screens are shown: the list follows.
    try {
        m_categoriesWatch = m_cubit->watchBusinessCategories([this] { loadCategories(); });
    } catch (const std::exception& e) {
        loggerDavuveZaz().error(QStringLiteral("[Registration] Business categories not watched: ") + QString::fromUtf8(e.what()));
    }
    Utils::logAnalyticsEvent(QStringLiteral("signup_screen_view"));
}

void RegistrationScreen::retranslateUi()
{
    m_title->setText(loc("authWelcomeTitle"));
    m_haveAccount->setText(loc("authAlreadyHaveAccount"));
    m_loginLink->setText(loc("authLoginLink"));
    m_name->setLabel(loc("authName"));
    m_phone->setLabel(loc("authPhone"));
    m_email->setLabel(loc("authEmail"));
    m_companyName->setLabel(loc("authCompanyName"));
    m_gst->setLabel(loc("authGstNumber"));
    m_address->setLabel(loc("authCompanyAddress"));
    m_industryLabel->setText(loc("authIndustryType"));
    m_industryError->setText(loc("authSelectIndustryType"));
    m_agree->setText(loc("authIAgreeTo"));
    m_termsLink->setText(loc("authTermsAndConditions"));
    // The link keeps its words whole; the words before it give way.
    m_termsLink->setMinimumWidth(std::max(48, m_termsLink->sizeHint().width()));
    m_register->setText(loc("authRegister"));
}

void RegistrationScreen::loadCategories()
{
    const QVariant chosen = m_industry->currentData();
    try {
        m_categories = m_cubit->businessCategories();
    } catch (const std::exception& e) {
        loggerDavuveZaz().error(QStringLiteral("[Registration] Error loading business categories: ") + QString::fromUtf8(e.what()));
        m_categories.clear();
    }
    m_industry->clear();
    for (const auto& c : m_categories)
        m_industry->addItem(c.name, c.id);
    // The industry chosen stays chosen when the list is read again.
    m_industry->setCurrentIndex(chosen.isValid() ? m_industry->findData(chosen) : -1);
}

bool RegistrationScreen::validateForm()
{
    bool ok = CommonTextField::validateAll(this);
    const bool hasCategory = m_industry->currentIndex() >= 0;
    m_industryError->setVisible(!hasCategory);
    return ok && hasCategory;
}

void RegistrationScreen::onSubmit()
{
    loggerDavuveZaz().info(QStringLiteral("[Auth] RegistrationScreen _onSubmit"));
    Utils::logAnalyticsEvent(QStringLiteral("signup_button_click"));
    // The message of an earlier refused attempt closes at the next submit, also one that the
    // form's own checks stop (it would stay over the form, or over the code screen).
    CommonSnackbar::closeAll();
    if (!validateForm())
        return;
    if (!m_terms->isChecked()) {
        CommonSnackbar::showError(loc("authAcceptTerms"));
        return;
    }
    std::optional<QString> categoryId;
    if (m_industry->currentIndex() >= 0)
        categoryId = m_industry->currentData().toString();
    m_submittedMobile = m_phone->text().trimmed();
    m_cubit->register_(categoryId, m_name->text().trimmed(), m_email->text().trimmed(), m_submittedMobile,
                       m_companyName->text().trimmed(), m_gst->text().trimmed(), m_address->text().trimmed());
}

void RegistrationScreen::render()
{
    const RegistrationState& s = m_cubit->state();
    const bool loading = std::holds_alternative<RegistrationLoading>(s);
    m_register->setOnPressed(loading ? std::function<void()>() : std::function<void()>([this] { onSubmit(); }));
    if (const auto* failure = std::get_if<RegistrationFailure>(&s)) {
        CommonSnackbar::showError(failure->message);
    } else if (const auto* sent = std::get_if<RegistrationSentOTP>(&s)) {
        if (Navigator* nav = Navigator::of(this))
            nav->pushNamed(QStringLiteral("/otp_verify"),
                           QVariantMap{{QStringLiteral("mobile"), sent->mobile}, {QStringLiteral("isSignup"), true}});
    }
}
