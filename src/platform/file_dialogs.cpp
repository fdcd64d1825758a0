#include "platform/file_dialogs.h"

namespace {

FileDialogs*& installed()
{
    static FileDialogs* dialogs = nullptr;
    return dialogs;
}

} // namespace

QCoro::Task<std::optional<QString>> FileDialogs::saveFile(QString, FileTypeGroup, QString)
{
    co_return std::nullopt;
}

QCoro::Task<std::optional<QString>> FileDialogs::openFile(FileTypeGroup, QString)
{
    co_return std::nullopt;
}

QCoro::Task<std::optional<QString>> FileDialogs::pickFolder(QString)
{
    co_return std::nullopt;
}

FileDialogs& FileDialogs::instance()
{
    static FileDialogs fallback;
    return installed() ? *installed() : fallback;
}

void FileDialogs::install(FileDialogs* dialogs)
{
    installed() = dialogs;
}

std::optional<QString> ScriptedFileDialogs::next()
{
    if (m_answers.empty())
        return std::nullopt;
    auto answer = m_answers.front();
    m_answers.pop_front();
    return answer;
}

QCoro::Task<std::optional<QString>> ScriptedFileDialogs::saveFile(QString suggestedName, FileTypeGroup group, QString initialFolder)
{
    m_requests.push_back({Kind::Save, suggestedName, group, initialFolder});
    co_return next();
}

QCoro::Task<std::optional<QString>> ScriptedFileDialogs::openFile(FileTypeGroup group, QString initialFolder)
{
    m_requests.push_back({Kind::Open, QString(), group, initialFolder});
    co_return next();
}

QCoro::Task<std::optional<QString>> ScriptedFileDialogs::pickFolder(QString initialFolder)
{
    m_requests.push_back({Kind::Folder, QString(), FileTypeGroup{}, initialFolder});
    co_return next();
}
