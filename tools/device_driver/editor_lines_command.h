#pragma once

#include "device_commands.h"

// `editor-lines <side> '<json>'`: lines keyed step by step through a document editor's state
// holder and its line state (the same the phone cards and the desktop grid drive), printing the
// row texts and the totals, and optionally saving. Each side (purchase; sale can join with an
// entry of its own in the side table) opens its editor holder and hands it the line state.
namespace editor_lines_command {

bool isCommand(const QString& name);
QCoro::Task<nlohmann::ordered_json> run(DeviceCommand command);
QString usage();

} // namespace editor_lines_command
