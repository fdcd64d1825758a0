/*
 * Wraps one QLineEdit in a widget with room for a small button at its end and a caption below.
 * Typing, Return and focus changes leave as signals, while text set by code goes in through
 * setTextIfDifferent() and raises no edited signal. The button and the caption label are made on
 * first need, so a plain cell costs only the line edit and two layouts.
 */
#include "widgets/line_items/item_table_input_field.h"

#include "utils/app_colors.h"
#include "widgets/common/bare_layout.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QToolButton>
#include <QVBoxLayout>

ItemTableInputField::ItemTableInputField(QWidget* parent)
    : QWidget(parent)
    , m_edit(new QLineEdit(this))
{
    auto* column = bareLayout<QVBoxLayout>(this, 0);
    auto* line = bareLayout<QHBoxLayout>(nullptr, 2);
    line->addWidget(m_edit, 1);
    column->addLayout(line);
    m_edit->setFrame(false);
    m_edit->setMinimumHeight(26);
    m_edit->installEventFilter(this);
    // Focusing the wrapper puts the cursor into the line edit.
    setFocusProxy(m_edit);
    // textEdited fires for typing but not for setText(), so a computed figure written into the
    // field does not come back as an edit.
    connect(m_edit, &QLineEdit::textEdited, this, &ItemTableInputField::edited);
    connect(m_edit, &QLineEdit::returnPressed, this, &ItemTableInputField::submitted);
}

QString ItemTableInputField::styleSheetFor()
{
    // One sheet for the whole grid: a sheet per field would make hundreds of rows slow to build.
    const QString blue = AppColors::primaryBlue.name();
    return QStringLiteral("ItemTableInputField QLineEdit, QLineEdit#gridPickEdit{border:none;border-bottom:1px solid %1;background:transparent;"
                          "padding:2px;color:#222B45;font-size:13px;}"
                          "ItemTableInputField QLineEdit:disabled{border-bottom:1px solid #E3E8F0;color:#8F9BB3;}"
                          "ItemTableInputField QLineEdit:focus, QLineEdit#gridPickEdit:focus{border-bottom:2px solid %1;}")
        .arg(blue);
}

void ItemTableInputField::setTextIfDifferent(const QString& text)
{
    if (m_edit->text() != text)
        m_edit->setText(text);
}

void ItemTableInputField::setFieldEnabled(bool enabled)
{
    if (m_edit->isEnabled() == enabled)
        return;
    m_edit->setEnabled(enabled);
}

QToolButton* ItemTableInputField::suffix()
{
    if (!m_suffix) {
        m_suffix = new QToolButton(this);
        m_suffix->setAutoRaise(true);
        m_suffix->setFocusPolicy(Qt::NoFocus);
        m_suffix->setFixedSize(20, 20);
        // Item 0 of the column is the horizontal line built in the constructor; anything placed
        // before it there would make these casts wrong.
        static_cast<QHBoxLayout*>(static_cast<QVBoxLayout*>(layout())->itemAt(0)->layout())->addWidget(m_suffix);
    }
    return m_suffix;
}

void ItemTableInputField::setCaption(const QString& text, const QString& tooltip)
{
    // An empty caption on a field that never had one makes no label; later an empty text only
    // hides the existing label.
    if (!m_caption) {
        if (text.isEmpty())
            return;
        m_caption = new QLabel(this);
        m_caption->setStyleSheet(QStringLiteral("color:%1;font-size:10px;").arg(AppColors::primaryBlue.name()));
        layout()->addWidget(m_caption);
    }
    m_caption->setText(text);
    m_caption->setToolTip(tooltip);
    m_caption->setVisible(!text.isEmpty());
}

bool ItemTableInputField::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == m_edit && (event->type() == QEvent::FocusIn || event->type() == QEvent::FocusOut))
        emit focusChanged(event->type() == QEvent::FocusIn);
    return QWidget::eventFilter(watched, event);
}
