#include "widgets/common/common_text_field.h"

#include "platform/layout_mode.h"
#include "utils/app_colors.h"
#include "theme/app_theme.h"
#include "widgets/common/bare_layout.h"

#include <QAbstractTextDocumentLayout>
#include <QEvent>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPlainTextEdit>
#include <QRegularExpression>
#include <QStyle>
#include <QTextBlock>
#include <QTimer>
#include <QVBoxLayout>

CommonTextField::CommonTextField(const QString& label, QWidget* parent)
    : CommonTextField(label, Options{}, parent)
{
}

CommonTextField::CommonTextField(const QString& label, Options options, QWidget* parent)
    : QWidget(parent)
    , m_o(std::move(options))
{
    build(label);
}

void CommonTextField::build(const QString& label)
{
    auto* col = bareLayout<QVBoxLayout>(this, 4);
    m_label = new QLabel(label, this);
    m_label->setObjectName(QStringLiteral("fieldLabel"));
    m_label->setFont(AppTheme::baseFont(12, QFont::DemiBold));
    m_label->setStyleSheet(QStringLiteral("color:%1;").arg(cssColor(AppColors::textGrey)));
    col->addWidget(m_label);

    auto* row = new QHBoxLayout;
    row->setSpacing(6);
    col->addLayout(row);
    const bool single = m_o.maxLines && *m_o.maxLines == 1 && m_o.keyboardType != KeyboardType::multiline;
    if (single) {
        m_line = new QLineEdit(this);
        m_line->setObjectName(QStringLiteral("fieldEditor"));
        m_line->setText(m_o.initialValue);
        m_line->setPlaceholderText(m_o.hintText);
        m_line->setReadOnly(m_o.readOnly);
        m_line->setEnabled(m_o.enabled);
        // A finger's target on a phone, a mouse's on the desktop.
        m_line->setMinimumHeight(LayoutMode::instance().isPhone() ? 48 : 40);
        if (m_o.maxLength)
            m_line->setMaxLength(*m_o.maxLength);
        if (m_o.prefixIcon)
            m_line->addAction(*m_o.prefixIcon, QLineEdit::LeadingPosition);
        if (m_o.keyboardType == KeyboardType::email)
            m_line->setInputMethodHints(Qt::ImhEmailCharactersOnly);
        connect(m_line, &QLineEdit::textEdited, this, &CommonTextField::onEdited);
        connect(m_line, &QLineEdit::returnPressed, this, [this] {
            if (m_o.onFieldSubmitted)
                m_o.onFieldSubmitted(text());
            emit submitted(text());
        });
        row->addWidget(m_line, 1);
    } else {
        if (m_o.prefixIcon) {
            auto* icon = new QLabel(this);
            icon->setPixmap(m_o.prefixIcon->pixmap(20, 20));
            row->addWidget(icon, 0, Qt::AlignTop);
        }
        m_multi = new QPlainTextEdit(this);
        m_multi->setObjectName(QStringLiteral("fieldEditor"));
        m_multi->setPlainText(m_o.initialValue);
        m_multi->setPlaceholderText(m_o.hintText);
        m_multi->setReadOnly(m_o.readOnly);
        m_multi->setEnabled(m_o.enabled);
        m_multi->setLineWrapMode(QPlainTextEdit::WidgetWidth);
        m_multi->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
        m_multi->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        m_multi->installEventFilter(this);
        connect(m_multi, &QPlainTextEdit::textChanged, this, [this] {
            if (m_reverting)
                return;
            onEdited(m_multi->toPlainText());
            adjustMultiLineHeight();
        });
        row->addWidget(m_multi, 1);
        QTimer::singleShot(0, this, &CommonTextField::adjustMultiLineHeight);
    }
    if (m_o.suffixIcon) {
        m_o.suffixIcon->setParent(this);
        row->addWidget(m_o.suffixIcon, 0, Qt::AlignTop);
    }
    m_lastAccepted = m_o.initialValue;

    m_helper = new QLabel(m_o.helperText, this);
    m_helper->setObjectName(QStringLiteral("fieldHelper"));
    m_helper->setWordWrap(true);
    m_helper->setFont(AppTheme::baseFont(12));
    m_helper->setStyleSheet(QStringLiteral("color:%1;").arg(cssColor(AppColors::textGrey)));
    m_helper->setMaximumHeight(2 * m_helper->fontMetrics().lineSpacing() + 2);
    m_helper->setVisible(!m_o.helperText.isEmpty());
    col->addWidget(m_helper);

    m_error = new QLabel(this);
    m_error->setObjectName(QStringLiteral("fieldError"));
    m_error->setWordWrap(true);
    m_error->setFont(AppTheme::baseFont(12));
    m_error->setStyleSheet(QStringLiteral("color:%1;").arg(cssColor(AppColors::errorRed)));
    m_error->hide();
    col->addWidget(m_error);

    if (m_o.autofocus)
        QTimer::singleShot(0, editor(), qOverload<>(&QWidget::setFocus));
}

QWidget* CommonTextField::editor() const
{
    return m_line ? static_cast<QWidget*>(m_line) : static_cast<QWidget*>(m_multi);
}

int CommonTextField::boxTop() const
{
    return m_label->sizeHint().height() + layout()->spacing();
}

QString CommonTextField::text() const
{
    return m_line ? m_line->text() : m_multi->toPlainText();
}

void CommonTextField::setText(const QString& text)
{
    m_lastAccepted = text;
    if (m_line) {
        m_line->setText(text);
    } else {
        m_reverting = true;
        m_multi->setPlainText(text);
        m_reverting = false;
        adjustMultiLineHeight();
    }
}

void CommonTextField::setLabel(const QString& label)
{
    m_label->setText(label);
}

void CommonTextField::setHelperText(const QString& text)
{
    m_helper->setText(text);
    m_helper->setVisible(!text.isEmpty());
}

bool CommonTextField::acceptProposed(const QString& proposed) const
{
    if (m_o.maxLength && proposed.size() > *m_o.maxLength)
        return false;
    for (const auto& f : m_o.inputFormatters) {
        if (!f(proposed))
            return false;
    }
    return true;
}

void CommonTextField::onEdited(const QString& text)
{
    if (!acceptProposed(text)) {
        m_reverting = true;
        if (m_line) {
            const int pos = std::max(0, int(m_line->cursorPosition() - (text.size() - m_lastAccepted.size())));
            m_line->setText(m_lastAccepted);
            m_line->setCursorPosition(std::min(pos, int(m_lastAccepted.size())));
        } else {
            m_multi->setPlainText(m_lastAccepted);
            m_multi->moveCursor(QTextCursor::End);
        }
        m_reverting = false;
        return;
    }
    m_lastAccepted = text;
    if (!m_error->isHidden())
        validate();
    if (m_o.onChanged)
        m_o.onChanged(text);
    emit textChanged(text);
}

bool CommonTextField::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == m_multi && event->type() == QEvent::KeyPress && m_o.keyboardType != KeyboardType::multiline) {
        auto* key = static_cast<QKeyEvent*>(event);
        if ((key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) && !(key->modifiers() & Qt::ShiftModifier)) {
            if (m_o.onFieldSubmitted)
                m_o.onFieldSubmitted(text());
            emit submitted(text());
            return true;
        }
    }
    return QWidget::eventFilter(watched, event);
}

void CommonTextField::adjustMultiLineHeight()
{
    if (!m_multi)
        return;
    const QFontMetrics fm(m_multi->font());
    int lines = 0;
    for (QTextBlock b = m_multi->document()->begin(); b.isValid(); b = b.next())
        lines += std::max(1, b.layout() ? b.layout()->lineCount() : 1);
    lines = std::max(1, lines);
    if (m_o.maxLines)
        lines = std::min(lines, *m_o.maxLines);
    if (m_o.minLines)
        lines = std::max(lines, *m_o.minLines);
    const int h = lines * fm.lineSpacing() + 2 * int(m_multi->document()->documentMargin()) + 14;
    m_multi->setFixedHeight(std::max(LayoutMode::instance().isPhone() ? 48 : 40, h));
}

void CommonTextField::setErrorState(const std::optional<QString>& error)
{
    m_error->setText(error.value_or(QString()));
    m_error->setVisible(error.has_value());
    QWidget* e = editor();
    e->setProperty("error", error.has_value());
    e->style()->unpolish(e);
    e->style()->polish(e);
}

bool CommonTextField::validate()
{
    std::optional<QString> error;
    if (m_o.validator)
        error = m_o.validator(text());
    setErrorState(error);
    return !error.has_value();
}

QString CommonTextField::errorText() const
{
    return m_error->isHidden() ? QString() : m_error->text();
}

bool CommonTextField::validateAll(QWidget* root)
{
    bool ok = true;
    if (auto* self = qobject_cast<CommonTextField*>(root))
        ok = self->validate();
    for (CommonTextField* f : root->findChildren<CommonTextField*>())
        ok = f->validate() && ok;
    return ok;
}

CommonTextField::InputFormatter CommonTextField::digitsOnly()
{
    return [](const QString& s) {
        static const QRegularExpression re(QStringLiteral("^[0-9]*$"));
        return re.match(s).hasMatch();
    };
}

CommonTextField::InputFormatter CommonTextField::decimal(int maxDecimals)
{
    return [maxDecimals](const QString& s) {
        const QRegularExpression re(QStringLiteral("^[0-9]*(\\.[0-9]{0,%1})?$").arg(maxDecimals));
        return re.match(s).hasMatch();
    };
}
