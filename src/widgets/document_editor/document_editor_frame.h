#pragma once

#include <QWidget>

class QHBoxLayout;
class QLabel;
class QPushButton;
class QScrollArea;
class QVBoxLayout;

// The page of a desktop document editor (sale or purchase): a header with the back arrow, the
// title, the number under it and room for pickers at the right; a scrolling body; a fixed bottom
// bar with the kind's left buttons, the shortcut note, "Save & New" and "Save"; and the keyboard
// shortcuts Ctrl+S, Ctrl+Shift+S, Ctrl+P and Ctrl+W anywhere inside the page.
class DocumentEditorFrame : public QWidget {
    Q_OBJECT
public:
    enum class LeftButtons { print, returnLinks, uploadAndPrint };

    explicit DocumentEditorFrame(LeftButtons left, QWidget* parent = nullptr);

    void setTitle(const QString& title);
    void setNumberDisplay(const QString& text);
    // The row at the right of the header where the editor puts its pickers.
    QHBoxLayout* headerPickers() const { return m_pickers; }
    // The scrolling column of cards.
    QVBoxLayout* body() const { return m_body; }
    QScrollArea* scrollArea() const { return m_scroll; }
    void scrollToTop();
    // The header row (back arrow, titles, pickers) and the bottom bar, for the page's tab order.
    QWidget* header() const { return m_header; }
    QWidget* bottomBar() const { return m_bar; }
    QPushButton* saveButton() const { return m_save; }
    QPushButton* saveAndNewButton() const { return m_saveNew; }
    // Buttons are disabled while a save runs.
    void setBusy(bool busy);
    void retranslateUi();

signals:
    void saveRequested(bool newAfter);
    void printRequested();
    void exitRequested();
    void linkPaymentRequested();
    void paymentHistoryRequested();
    void uploadBillRequested();

private:
    QPushButton* button(const QString& objectName, bool primary);

    LeftButtons m_left;
    QWidget* m_header;
    QWidget* m_bar;
    QLabel* m_title;
    QLabel* m_number;
    QHBoxLayout* m_pickers;
    QScrollArea* m_scroll;
    QVBoxLayout* m_body;
    QLabel* m_shortcutsLabel;
    QLabel* m_shortcutsText;
    QPushButton* m_print = nullptr;
    QPushButton* m_link = nullptr;
    QPushButton* m_history = nullptr;
    QPushButton* m_upload = nullptr;
    QPushButton* m_saveNew;
    QPushButton* m_save;
};
