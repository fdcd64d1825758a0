#include "widgets/line_items/notes_section.h"

#include "widgets/line_items/collapsible_card.h"

#include <QFontMetrics>
#include <QFrame>
#include <QLabel>
#include <QPlainTextEdit>
#include <QTextDocument>
#include <QVBoxLayout>

NotesSection::NotesSection(const QString& title, const QString& subtitle, QTextDocument* document, QWidget* parent)
    : QWidget(parent)
    , m_card(new CollapsibleCard(false, this))
    , m_editor(new QPlainTextEdit)
{
    setObjectName(QStringLiteral("notesSection"));
    auto* v = new QVBoxLayout(this);
    v->setContentsMargins(0, 0, 0, 0);
    v->addWidget(m_card);
    m_card->setTitle(title);
    m_card->setSubtitle(subtitle, true);
    auto* line = new QFrame;
    line->setFrameShape(QFrame::HLine);
    line->setStyleSheet(QStringLiteral("color:#E3E8F0;"));
    m_card->body()->addWidget(line);
    m_label = new QLabel(title);
    m_label->setStyleSheet(QStringLiteral("color:#8F9BB3;font-size:12px;"));
    m_card->body()->addWidget(m_label);
    if (!qobject_cast<QPlainTextDocumentLayout*>(document->documentLayout()))
        document->setDocumentLayout(new QPlainTextDocumentLayout(document));
    m_editor->setDocument(document);
    m_editor->setObjectName(QStringLiteral("notesEditor"));
    m_editor->setTabChangesFocus(true);
    // Two visible lines; a longer note scrolls inside the field.
    const int lineHeight = QFontMetrics(m_editor->font()).lineSpacing();
    m_editor->setFixedHeight(lineHeight * 2 + 18);
    m_editor->setStyleSheet(QStringLiteral("QPlainTextEdit{border:1px solid #E3E8F0;border-radius:6px;padding:4px;background:white;}"));
    m_card->body()->addWidget(m_editor);
}

