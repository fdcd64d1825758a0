#pragma once

#include <QStringList>
#include <QWidget>

#include <vector>

class QLabel;
class QPushButton;
class BackButtonRow;
class CustomButton;

// One language tile: a round badge with the language's initials over its name.
class LanguageTile : public QWidget {
    Q_OBJECT
public:
    LanguageTile(const QString& code, const QString& initials, const QString& name, QWidget* parent = nullptr);
    QString code() const { return m_code; }
    bool isSelected() const { return m_selected; }
    void setSelected(bool selected);
    QSize sizeHint() const override;

signals:
    void tapped(const QString& code);

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    QString m_code;
    QString m_initials;
    QString m_name;
    bool m_selected = false;
};

// The first-start choice of the interface language. "Done" switches the interface to the chosen
// language, stores it, and goes on to sign-in (or back, when a user is signed in).
class LanguageSelectionScreen : public QWidget {
    Q_OBJECT
public:
    explicit LanguageSelectionScreen(const QStringList& languages, QWidget* parent = nullptr);

    QString selectedLanguage() const { return m_selected; }
    void selectLanguage(const QString& code);
    void done();

    static QString displayName(const QString& code);
    static QString initials(const QString& code);

private:
    void fechCurrentLocale();
    void retranslateUi();

    QStringList m_languages;
    QString m_selected = QStringLiteral("en");
    std::vector<LanguageTile*> m_tiles;
    QLabel* m_appBarTitle;
    QLabel* m_header;
    BackButtonRow* m_backRow;
    CustomButton* m_done;
};
