#pragma once

#include <QCoro/QCoroTask>
#include <QString>
#include <QStringList>

#include <deque>
#include <optional>
#include <vector>

// One file-type group of a file dialog: its label and extensions without dots (none: all files).
struct FileTypeGroup {
    QString label;
    QStringList extensions;
};

// The system save, open and folder dialogs, as core code sees them. The user-interface layer
// installs the real dialogs; until then every dialog answers as if the user cancelled.
class FileDialogs {
public:
    virtual ~FileDialogs() = default;
    // The chosen path, or none when the user cancelled.
    virtual QCoro::Task<std::optional<QString>> saveFile(QString suggestedName, FileTypeGroup group, QString initialFolder);
    virtual QCoro::Task<std::optional<QString>> openFile(FileTypeGroup group, QString initialFolder);
    virtual QCoro::Task<std::optional<QString>> pickFolder(QString initialFolder);

    static FileDialogs& instance();
    // Installs `dialogs` as the process-wide dialogs (not owned); nullptr restores the default.
    static void install(FileDialogs* dialogs);
};

// Dialogs that give pre-set answers in order and record what they were asked (tests, scripted runs).
// With no answer left they answer as cancelled.
class ScriptedFileDialogs : public FileDialogs {
public:
    enum class Kind { Save, Open, Folder };
    struct Request {
        Kind kind;
        QString suggestedName;
        FileTypeGroup group;
        QString initialFolder;
    };

    void enqueue(std::optional<QString> answer) { m_answers.push_back(std::move(answer)); }
    const std::vector<Request>& requests() const { return m_requests; }

    QCoro::Task<std::optional<QString>> saveFile(QString suggestedName, FileTypeGroup group, QString initialFolder) override;
    QCoro::Task<std::optional<QString>> openFile(FileTypeGroup group, QString initialFolder) override;
    QCoro::Task<std::optional<QString>> pickFolder(QString initialFolder) override;

private:
    std::optional<QString> next();

    std::deque<std::optional<QString>> m_answers;
    std::vector<Request> m_requests;
};
