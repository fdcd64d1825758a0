#pragma once

#include <QDialog>
#include <QString>

#include <exception>

class QLabel;
class QPushButton;
class QScrollArea;

// The box a start shows when it stops before the first screen: the cause and the next step
// (startFailureText). The settings that name the user's language may be what could not be
// opened, so it opens in the system's language and offers the four languages of the program
// above the text. It fits a 1366 x 768 screen; a long text scrolls.
class StartFailureBox : public QDialog {
    Q_OBJECT
public:
    explicit StartFailureBox(const std::exception& e, QWidget* parent = nullptr);

    // "en", "hi", "gu" or "mr".
    void showLanguage(const QString& language);
    QString language() const { return m_language; }
    QString titleText() const;
    QString messageText() const;

private:
    QString m_language;
    QString m_titles[4];
    QString m_messages[4];
    QLabel* m_title = nullptr;
    QLabel* m_message = nullptr;
    QScrollArea* m_scroll = nullptr;
    QPushButton* m_languages[4] = {};
    QPushButton* m_close = nullptr;
};
