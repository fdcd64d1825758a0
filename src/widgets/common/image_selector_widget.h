#pragma once

#include <QWidget>

#include <QCoro/QCoroTask>

#include <functional>
#include <optional>

class QLabel;
class QStackedLayout;
class QToolButton;

// The form control that attaches one file (a logo or an expense bill): a titled box with a select
// button, or a preview of the chosen file (picture, PDF card, or a notice). A chosen file is
// copied into the images folder and the copy's path is reported. Pictures named by a record are
// shown only from the images folder or an https address fetched through the logo cache; any other
// address or path a record names is not opened.
class ImageSelectorWidget : public QWidget {
    Q_OBJECT
public:
    struct Options {
        std::optional<QString> initialPath;
        std::optional<QStringList> initialPaths;
        std::function<void(std::optional<QString>)> onChanged;
        QString title;
        int height = 140;
        qint64 maxFileSizeBytes = 2097152;
        QStringList allowedExtensions = {QStringLiteral("png"), QStringLiteral("jpg"), QStringLiteral("jpeg")};
        QString buttonText;
        bool showRemoveButton = false;
        bool showEditButton = true;
        bool isDocument = false;
        std::function<void(const QString&)> onPreviewTap;
    };
    enum class FileKind { pdf, picture, unsupported };

    explicit ImageSelectorWidget(Options options, QWidget* parent = nullptr);

    void setInitial(std::optional<QString> initialPath, std::optional<QStringList> initialPaths = std::nullopt);
    std::optional<QString> selectedPath() const { return m_selected; }
    // What the preview shows: "empty", "picture", "pdf", "unsupported" or "invalid".
    QString previewKind() const { return m_previewKind; }

    static FileKind kindOf(const QString& path);
    // The copy's name: base name, "_", epoch milliseconds, the extension as it was.
    static QString copyNameFor(const QString& chosenPath, qint64 epochMs);
    // Whether a local picture may be opened: it lies in the images folder or the user chose it here.
    bool mayOpenLocal(const QString& path) const;

    QCoro::Task<void> selectImage();
    void removeImage();

protected:
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    void render();
    void showPicture(const QString& localPath);
    QCoro::Task<void> loadRemote(QString url);

    Options m_o;
    std::optional<QString> m_selected;
    QStringList m_chosenHere;
    QString m_previewKind;
    QLabel* m_title;
    QWidget* m_box;
    QWidget* m_empty;
    QLabel* m_preview;
    QToolButton* m_remove;
    QToolButton* m_edit;
    int m_loadGeneration = 0;
};
