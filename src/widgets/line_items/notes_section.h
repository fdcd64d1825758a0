#pragma once

#include <QWidget>

class CollapsibleCard;
class QLabel;
class QPlainTextEdit;
class QTextDocument;

// A collapsible card holding one free-text note of a document (terms, reference notes, ...) in a
// text field the owner keeps; starts collapsed, a tap on its head opens or closes it.
class NotesSection : public QWidget {
    Q_OBJECT
public:
    // `document` holds the note and stays the owner's; the card's field edits it.
    NotesSection(const QString& title, const QString& subtitle, QTextDocument* document, QWidget* parent = nullptr);

    CollapsibleCard* card() const { return m_card; }
    QPlainTextEdit* editor() const { return m_editor; }

private:
    CollapsibleCard* m_card;
    QLabel* m_label;
    QPlainTextEdit* m_editor;
};
