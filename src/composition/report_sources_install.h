#pragma once

// Installs what the report writers read beside their rows (state names, the session's company,
// the file saver, the file writer), each asked of the registry when a report is written. Every
// registration of reports and of the PDF services calls it; a repeated call installs the same.
void installReportSources();
