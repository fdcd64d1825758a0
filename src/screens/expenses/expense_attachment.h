#pragma once

#include <QCoro/QCoroTask>
#include <QDialog>
#include <QString>
#include <QStringList>
#include <QWidget>

#include <functional>
#include <optional>

class QLabel;
class QPushButton;
class QToolButton;

// The bill file of an expense. It only ever comes from a file the user picks in the open dialog:
// the file is copied into the program's attachment folder (private modes) and the expense keeps
// the copy's path, so a record can never make the program open or upload another file.
namespace expense_attachment {

inline const QStringList kExtensions{QStringLiteral("jpg"), QStringLiteral("jpeg"), QStringLiteral("png"), QStringLiteral("pdf")};
inline constexpr qint64 kMaxBytes = 5242880;

enum class Refusal { none, type, size, copy };
struct Adopted {
    std::optional<QString> path; // the copy inside the attachment folder
    Refusal refusal = Refusal::none;
};

// Copies `chosen` into the attachment folder as "<name>_<epochMs>.<ext>" (the name reduced to
// letters, digits, "-" and "_"), folder 0700 and file 0600. Refuses other types than JPG, JPEG,
// PNG and PDF, files over 5 MB, and anything that is not a readable regular file.
Adopted adoptChosenFile(const QString& chosen, qint64 epochMs);
// The open dialog, then adoptChosenFile; a refusal is shown as an error toast. None when the user
// cancelled or the file was refused.
QCoro::Task<std::optional<QString>> pickFile();
// True when `path` is an existing file inside the attachment folder.
bool isOwnFile(const QString& path);
// The text after the last "/".
QString fileName(const QString& path);

} // namespace expense_attachment

// The bill picker of the expense form: a titled box with the select button, or the picked file's
// name with a remove button (when allowed); a tap on the name opens the viewer.
class ExpenseAttachmentBox : public QWidget {
    Q_OBJECT
public:
    ExpenseAttachmentBox(std::optional<QString> initialPath, bool showRemoveButton, std::function<void(std::optional<QString>)> onChanged,
                         QWidget* parent = nullptr);

    std::optional<QString> path() const { return m_path; }
    void setPath(std::optional<QString> path);
    QCoro::Task<void> selectFile();
    void removeFile();
    QPushButton* selectButton() const { return m_select; }

private:
    void render();

    std::optional<QString> m_path;
    bool m_showRemove;
    std::function<void(std::optional<QString>)> m_onChanged;
    QWidget* m_empty;
    QWidget* m_chosen;
    QLabel* m_kind;
    QPushButton* m_name;
    QToolButton* m_remove;
    QPushButton* m_select;
};

// Shows an attached bill, 800 wide: its name, a download button and the file itself (a PDF in the
// viewer when its name contains "pdf", otherwise as a picture). Files outside the attachment
// folder are not opened.
class ExpenseAttachmentViewer : public QDialog {
    Q_OBJECT
public:
    explicit ExpenseAttachmentViewer(const QString& path, QWidget* parent = nullptr);
    static void open(const QString& path, QWidget* context);
    QString shownKind() const { return m_kind; }

private:
    QString m_kind; // "pdf", "picture" or "missing"
};
