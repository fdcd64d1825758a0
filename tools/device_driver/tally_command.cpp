#include "tally_command.h"

#include "cubit/export/export_cubit.h"
#include "platform/file_dialogs.h"
#include "composition/service_locator.h"

#include <QDir>
#include <QFileInfo>

namespace tally_command {

bool isCommand(const QString& name)
{
    return name == QLatin1String("tally-export");
}

QString usage()
{
    return QStringLiteral("  tally-export <xml|json|excel> <folder>   export the books to Tally into the folder\n");
}

QCoro::Task<Output> run(QStringList arguments)
{
    Output out;
    if (arguments.size() != 2 || !QStringList{QStringLiteral("xml"), QStringLiteral("json"), QStringLiteral("excel")}.contains(arguments[0])) {
        out.json = {{"ok", false}, {"error", "usage: tally-export <xml|json|excel> <folder>"}};
        co_return out;
    }
    const QString format = arguments[0];
    const QString folder = QDir(arguments[1]).absolutePath();
    ScriptedFileDialogs dialogs;
    dialogs.enqueue(folder);
    FileDialogs::install(&dialogs);
    try {
        auto cubit = getIt().create<ExportCubit>();
        auto task = cubit->exportAllBills(format);
        co_await task;
        FileDialogs::install(nullptr);
        const ExportState& state = cubit->state();
        if (const auto* done = std::get_if<ExportSuccess>(&state)) {
            const QString ext = format == QLatin1String("excel") ? QStringLiteral("xlsx") : format;
            nlohmann::ordered_json files = nlohmann::ordered_json::object();
            for (const QString& name : {QStringLiteral("master.") + ext, QStringLiteral("voucher.") + ext})
                files[name.toStdString()] = QFileInfo(QDir(done->path).filePath(name)).size();
            out.json = {{"ok", true}, {"state", "ExportSuccess"}, {"folder", done->path.toStdString()}, {"files", files}};
            out.exitCode = 0;
        } else if (const auto* error = std::get_if<ExportError>(&state)) {
            out.json = {{"ok", false}, {"state", "ExportError"}, {"folder", folder.toStdString()}, {"error", error->message.toStdString()}};
            out.exitCode = 1;
        } else {
            out.json = {{"ok", false}, {"state", "ExportInitial"}, {"folder", folder.toStdString()}};
            out.exitCode = 1;
        }
    } catch (const std::exception& e) {
        FileDialogs::install(nullptr);
        out.json = {{"ok", false}, {"error", e.what()}};
        out.exitCode = 1;
    }
    co_return out;
}

} // namespace tally_command
