#include "widgets/document_editor/line_state_grid.h"

#include <iterator>

namespace line_rows {

QList<DocumentLine> toList(std::vector<DocumentLine> lines)
{
    return QList<DocumentLine>(std::make_move_iterator(lines.begin()), std::make_move_iterator(lines.end()));
}

std::vector<DocumentLine> toVector(const QList<DocumentLine>& lines)
{
    return std::vector<DocumentLine>(lines.begin(), lines.end());
}

} // namespace line_rows
