/*
 * Takes a new four-digit passcode twice and stores its digest for the signed-in user. Each edit in
 * a CodeBoxesField is told through textChanged, at which the form checks both fields again and
 * shows or hides their messages. A full first field moves the keyboard to the second, and Enter
 * there or the button runs submit(), which checks once more, stores, and emits recorded() only on
 * success. PinSetupDialog::show() puts the form in a panel, turns recorded() into the answer true
 * and waits for it.
 */
#include "screens/settings/pin_setup_dialog.h"

#include "cubit/passcode/passcode_cubit.h"
#include "generated/app_localizations.h"
#include "composition/service_locator.h"
#include "session/session_manager.h"
#include "utils/app_colors.h"
#include "theme/app_theme.h"
#include "platform/logger/logger.h"
#include "widgets/common/app_icons.h"
#include "widgets/common/bare_layout.h"
#include "widgets/common/common_snackbar.h"
#include "widgets/common/custom_button.h"
#include "widgets/common/passcode_panel.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QScrollArea>
#include <QVBoxLayout>

#include <exception>

// The handler of a box keeps the index the box had when it was made, so the boxes must not change
// their order afterwards. `length` must be at least 1, because focusEntry() falls back on the last
// box without asking whether there is one.
CodeBoxesField::CodeBoxesField(int length, QWidget* parent)
    : QWidget(parent)
{
    auto* row = bareLayout<QHBoxLayout>(this, 12);
    row->addStretch(1);
    static const QRegularExpression digit(QStringLiteral("[0-9]"));
    for (int i = 0; i < length; ++i) {
        auto* box = new QLineEdit(this);
        box->setObjectName(QStringLiteral("codeBox%1").arg(i));
        box->setMaxLength(1);
        box->setValidator(new QRegularExpressionValidator(digit, box));
        box->setEchoMode(QLineEdit::Password);
        box->setAlignment(Qt::AlignCenter);
        box->setFixedSize(52, 52);
        box->setFont(AppTheme::baseFont(18, QFont::Bold));
        box->setInputMethodHints(Qt::ImhDigitsOnly);
        box->installEventFilter(this);
        // textEdited reports the user's edits but not setText() or clear(), so code that changes a
        // box has to restyle and signal by itself. Typing 1, 2, 3, 4 moves the focus from box 0 to
        // box 3 and sends textChanged four times; the fourth is followed by completed().
        connect(box, &QLineEdit::textEdited, this, [this, i](const QString& t) {
            if (!t.isEmpty() && i + 1 < int(m_boxes.size()))
                m_boxes[size_t(i + 1)]->setFocus(Qt::OtherFocusReason);
            restyle();
            const QString all = text();
            emit textChanged(all);
            // Counts digits rather than looking at the last box, so filling a gap completes the
            // field as well. It comes after textChanged, so listeners have already seen the full
            // text.
            if (all.size() == int(m_boxes.size()))
                emit completed();
        });
        m_boxes.push_back(box);
        row->addWidget(box);
    }
    row->addStretch(1);
    restyle();
}

QString CodeBoxesField::text() const
{
    // Empty boxes add nothing, so a gap closes up: boxes holding 1, nothing, 3, nothing read as
    // "13", which the form's checks treat as too short.
    QString t;
    for (QLineEdit* b : m_boxes)
        t += b->text();
    return t;
}

void CodeBoxesField::clear()
{
    for (QLineEdit* b : m_boxes)
        b->clear();
    restyle();
    emit textChanged(text());
}

void CodeBoxesField::removeLast()
{
    // Searches from the right for the last filled box, which need not be the last box. On an empty
    // field nothing is cleared, yet textChanged is still sent.
    for (int i = int(m_boxes.size()) - 1; i >= 0; --i) {
        if (!m_boxes[size_t(i)]->text().isEmpty()) {
            m_boxes[size_t(i)]->clear();
            m_boxes[size_t(i)]->setFocus(Qt::OtherFocusReason);
            break;
        }
    }
    restyle();
    emit textChanged(text());
}

void CodeBoxesField::focusEntry()
{
    for (QLineEdit* b : m_boxes) {
        if (b->text().isEmpty()) {
            b->setFocus(Qt::OtherFocusReason);
            return;
        }
    }
    m_boxes.back()->setFocus(Qt::OtherFocusReason);
}

bool CodeBoxesField::hasEntryFocus() const
{
    for (QLineEdit* b : m_boxes)
        if (b->hasFocus())
            return true;
    return false;
}

bool CodeBoxesField::eventFilter(QObject* watched, QEvent* event)
{
    auto* box = qobject_cast<QLineEdit*>(watched);
    if (!box)
        return QWidget::eventFilter(watched, event);
    const auto it = std::find(m_boxes.begin(), m_boxes.end(), box);
    const int i = int(it - m_boxes.begin());
    if (event->type() == QEvent::KeyPress) {
        auto* key = static_cast<QKeyEvent*>(event);
        if (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) {
            emit returnPressed();
            return true;
        }
        // An empty box has nothing of its own to delete, so the box before it is emptied instead:
        // one press does both the step back and the deletion. A filled box is left to QLineEdit.
        if (key->key() == Qt::Key_Backspace && box->text().isEmpty() && i > 0) {
            m_boxes[size_t(i - 1)]->clear();
            m_boxes[size_t(i - 1)]->setFocus(Qt::OtherFocusReason);
            restyle();
            emit textChanged(text());
            return true;
        }
        // A filled box passes a new digit on to the first empty box after it.
        if (!key->text().isEmpty() && key->text().at(0).isDigit() && !box->text().isEmpty()) {
            // Needed because a box that holds its one character would refuse a second. With 1 and
            // 2 entered and the focus on box 0, a typed 3 lands in box 2.
            for (int j = i + 1; j < int(m_boxes.size()); ++j) {
                QLineEdit* next = m_boxes[size_t(j)];
                if (!next->text().isEmpty())
                    continue;
                next->setFocus(Qt::OtherFocusReason);
                next->setText(key->text().left(1));
                // setText() sends no textEdited, so the signal is sent by hand; the handler from
                // the constructor then moves the focus on and reports the text as for a typed
                // digit.
                emit next->textEdited(next->text());
                return true;
            }
            // With no empty box to the right the digit is dropped, so typing does not overwrite a
            // full code.
            return true;
        }
    } else if (event->type() == QEvent::FocusIn || event->type() == QEvent::FocusOut) {
        restyle();
    } else if (event->type() == QEvent::MouseButtonPress) {
        emit clicked();
    }
    // Mouse and focus events are only watched; they go on to the box, which still has to place its
    // cursor.
    return QWidget::eventFilter(watched, event);
}

// Builds the style of each box from its focus and content. Focus decides first: a focused box has
// the 2px border whether filled or not, while the blue tint depends on the content alone. It must
// run after a change of either.
void CodeBoxesField::restyle()
{
    for (QLineEdit* b : m_boxes) {
        const bool focused = b->hasFocus();
        const bool filled = !b->text().isEmpty();
        const QString border = focused ? QStringLiteral("2px solid %1").arg(cssColor(AppColors::primaryBlue))
                               : filled ? QStringLiteral("1px solid %1").arg(cssColor(AppColors::primaryBlue))
                                        : QStringLiteral("1px solid %1").arg(cssColor(AppColors::border));
        b->setStyleSheet(QStringLiteral("QLineEdit{background:%1;border:%2;border-radius:8px;color:%3;lineedit-password-character:9679;}")
                             .arg(filled ? QStringLiteral("#E3F2FD") : QStringLiteral("white"), border, cssColor(AppColors::textDark)));
    }
}

// nullopt means that the text passes. The four here matches the number of boxes the form gives
// both fields; change them together.
std::optional<QString> PinSetupForm::checkPasscode(const QString& text)
{
    if (text.isEmpty())
        return loc("pinEnterPasscode");
    if (text.size() < 4)
        return loc("pinAtLeastFour");
    return std::nullopt;
}

// The first failing check gives the message: for the passcode 1234 an empty repetition is asked
// for, 12 is too short and 1243 does not match.
std::optional<QString> PinSetupForm::checkConfirmation(const QString& text, const QString& passcode)
{
    if (text.isEmpty())
        return loc("pinReenterPasscode");
    if (text.size() < 4)
        return loc("pinMustBeFour");
    if (text != passcode)
        return loc("pinDoNotMatch");
    return std::nullopt;
}

namespace {

QLabel* errorLabel(QWidget* parent, const QString& name)
{
    auto* l = new QLabel(parent);
    l->setObjectName(name);
    l->setAlignment(Qt::AlignCenter);
    l->setFont(AppTheme::baseFont(12));
    l->setStyleSheet(QStringLiteral("color:%1;").arg(cssColor(AppColors::errorRed)));
    l->hide();
    return l;
}

void showError(QLabel* label, const std::optional<QString>& error)
{
    label->setText(error.value_or(QString()));
    label->setVisible(error.has_value());
}

QLabel* fieldLabel(const QString& text, QWidget* parent)
{
    auto* l = new QLabel(text, parent);
    l->setAlignment(Qt::AlignCenter);
    l->setFont(AppTheme::baseFont(14, QFont::DemiBold));
    l->setStyleSheet(QStringLiteral("color:%1;").arg(cssColor(AppColors::textDark)));
    return l;
}

} // namespace

PinSetupForm::PinSetupForm(QWidget* parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("pinSetupForm"));
    setAttribute(Qt::WA_StyledBackground);
    setStyleSheet(QStringLiteral("#pinSetupForm{background:white;}"));
    auto* col = new QVBoxLayout(this);
    col->setContentsMargins(24, 8, 24, 16);
    col->setSpacing(8);
    auto* title = new QLabel(loc("pinSetPasscode"), this);
    title->setFont(AppTheme::baseFont(22, QFont::Bold));
    title->setAlignment(Qt::AlignCenter);
    col->addWidget(title);
    auto* sub = new QLabel(loc("pinSetupSubtitle"), this);
    sub->setAlignment(Qt::AlignCenter);
    sub->setWordWrap(true);
    sub->setStyleSheet(QStringLiteral("color:%1;").arg(cssColor(AppColors::textGrey)));
    col->addWidget(sub);
    col->addSpacing(12);
    col->addWidget(fieldLabel(loc("pinEnterPasscodeLabel"), this));
    m_pin = new CodeBoxesField(4, this);
    m_pin->setObjectName(QStringLiteral("pinPasscodeField"));
    col->addWidget(m_pin);
    m_pinError = errorLabel(this, QStringLiteral("pinPasscodeError"));
    col->addWidget(m_pinError);
    col->addSpacing(8);
    col->addWidget(fieldLabel(loc("pinReenterPasscodeLabel"), this));
    m_confirm = new CodeBoxesField(4, this);
    m_confirm->setObjectName(QStringLiteral("pinConfirmField"));
    col->addWidget(m_confirm);
    m_confirmError = errorLabel(this, QStringLiteral("pinConfirmError"));
    col->addWidget(m_confirmError);
    col->addSpacing(12);
    m_button = new CustomButton(loc("pinSetPasscode"), [this] { submit(); }, this);
    m_button->setObjectName(QStringLiteral("pinSetButton"));
    // With the focus on it, Enter sets the passcode too.
    m_button->setAutoDefault(true);
    col->addWidget(m_button);
    col->addSpacing(8);

    auto* tips = new QFrame(this);
    tips->setObjectName(QStringLiteral("pinTips"));
    tips->setStyleSheet(QStringLiteral("#pinTips{background:%1;border:1px solid %2;border-radius:8px;}")
                            .arg(cssColor(AppColors::lightBlue), cssColor(AppColors::border)));
    auto* tcol = new QVBoxLayout(tips);
    tcol->setContentsMargins(12, 10, 12, 10);
    auto* head = new QHBoxLayout;
    auto* icon = new QLabel(tips);
    icon->setPixmap(AppIcons::pixmap(AppIcons::Icon::info, 18, AppColors::primaryBlue));
    head->addWidget(icon);
    auto* headText = new QLabel(loc("pinSecurityTips"), tips);
    headText->setFont(AppTheme::baseFont(14, QFont::DemiBold));
    headText->setStyleSheet(QStringLiteral("color:%1;").arg(cssColor(AppColors::primaryBlue)));
    head->addWidget(headText, 1);
    tcol->addLayout(head);
    for (const char* key : {"pinTipRemember", "pinTipPatterns", "pinTipEachOpen", "pinTipDelete"}) {
        auto* l = new QLabel(loc(key), tips);
        l->setWordWrap(true);
        l->setFont(AppTheme::baseFont(12));
        l->setStyleSheet(QStringLiteral("color:%1;").arg(cssColor(AppColors::textDark)));
        tcol->addWidget(l);
    }
    col->addWidget(tips);
    col->addStretch(1);

    // textChanged has already run validate() by now, so an empty repetition shows its message
    // while the keyboard moves there.
    connect(m_pin, &CodeBoxesField::completed, this, [this] {
        m_confirm->focusEntry();
        showError(m_pinError, checkPasscode(m_pin->text()));
    });
    // Both fields are checked at an edit of the passcode, because it can also break or mend the
    // match with the repetition.
    connect(m_pin, &CodeBoxesField::textChanged, this, [this] {
        m_autoValidate = true;
        validate();
    });
    connect(m_confirm, &CodeBoxesField::textChanged, this, [this] {
        m_autoValidate = true;
        validate();
    });
    // A complete repetition keeps the keyboard in its last box: Enter there sets the passcode.
    connect(m_pin, &CodeBoxesField::returnPressed, this, [this] { m_confirm->focusEntry(); });
    connect(m_confirm, &CodeBoxesField::returnPressed, this, [this] { submit(); });
    // A click on the full repetition takes back its last digit.
    connect(m_confirm, &CodeBoxesField::clicked, this, [this] {
        if (m_confirm->text().size() == m_confirm->length())
            m_confirm->removeLast();
    });
}

QString PinSetupForm::passcodeError() const { return m_pinError->isVisible() || !m_pinError->isHidden() ? m_pinError->text() : QString(); }
// isHidden() tells whether the label itself was hidden, so the message can be read before the form
// is on screen, when isVisible() would still be false.
QString PinSetupForm::confirmError() const { return !m_confirmError->isHidden() ? m_confirmError->text() : QString(); }

// Both checks run before either result is used, so a failure in the first field does not keep the
// message of the second from showing.
bool PinSetupForm::validate()
{
    const auto a = checkPasscode(m_pin->text());
    const auto b = checkConfirmation(m_confirm->text(), m_pin->text());
    showError(m_pinError, a);
    showError(m_confirmError, b);
    return !a && !b;
}

// There is no co_await inside, so the body runs to its end before the call returns. m_saving turns
// away a second call made while the store is at work.
QCoro::Task<void> PinSetupForm::submit()
{
    if (m_saving)
        co_return;
    if (!validate()) {
        // The keyboard goes back to the first field whose check failed.
        if (checkPasscode(m_pin->text()))
            m_pin->focusEntry();
        else
            m_confirm->focusEntry();
        co_return;
    }
    const QString userId = SessionManager::getUserId().value_or(QString());
    if (userId.isEmpty())
        co_return;
    m_saving = true;
    bool stored = false;
    try {
        // Only the salted digest is kept; the passcode itself never leaves the two fields.
        const QString digest = PasscodeHash::hash(m_pin->text());
        stored = getIt().create<PasscodeCubit>()->storeUserPin(userId, digest);
    } catch (const std::exception& e) {
        // A throw counts as a failed store: `stored` stays false, the log gets the reason and the
        // user the general message below.
        loggerDavuveZaz().error(QStringLiteral("Insert Pin:->") + QString::fromUtf8(e.what()));
    }
    m_saving = false;
    if (!stored) {
        CommonSnackbar::showError(QStringLiteral("Failed to set pin"));
        co_return;
    }
    emit recorded();
}

QCoro::Task<bool> PinSetupDialog::show(QWidget* context, bool showCloseButton)
{
    QPointer<QWidget> ctx(context);
    if (!ctx)
        co_return false;
    // The panel lives in the coroutine's frame and so stays alive until the answer arrives;
    // returning the task without awaiting it here would destroy the panel first.
    PasscodePanel panel(QStringLiteral("pinSetupPanel"), QMargins(8, 8, 8, 8),
                        showCloseButton ? QStringLiteral("pinSetupCloseButton") : QString());
    QWidget* shown = panel.widget();
    auto* scroll = new QScrollArea(shown);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setWidgetResizable(true);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    auto* form = new PinSetupForm;
    scroll->setWidget(form);
    scroll->setMinimumSize(520, 470);
    panel.column()->addWidget(scroll, 1);
    QObject::connect(form, &PinSetupForm::recorded, shown, [shown] { PasscodePanel::finish(shown, true); });
    QCoro::Task<bool> answered = panel.show(ctx, [form] { form->passcodeField()->focusEntry(); });
    co_return co_await std::move(answered);
}
