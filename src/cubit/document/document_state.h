#pragma once

#include "models/document_kind.h"
#include "models/stored_codes.h"

#include <QString>

#include <optional>
#include <variant>
#include <vector>

// The states of a document holder, one set a side, told apart by the side's list row. They carry
// no equality: every publication reaches the listeners (states compare by identity).
template <typename Row>
struct DocumentStates {
    struct Initial {
        bool operator==(const Initial&) const { return false; }
    };
    struct Loading {
        bool operator==(const Loading&) const { return false; }
    };
    struct Success {
        bool operator==(const Success&) const { return false; }
    };
    struct Failure {
        QString error;
        bool operator==(const Failure&) const { return false; }
    };
    struct ListLoading {
        bool operator==(const ListLoading&) const { return false; }
    };
    struct ListLoaded {
        std::vector<Row> rows;
        qint64 totalCount = 0;
        int currentPage = 0;
        int pageSize = 15;
        std::optional<QString> searchText;
        std::optional<qint64> status;
        DocumentType type = DocumentType::bill;
        bool operator==(const ListLoaded&) const { return false; }
    };
    using State = std::variant<Initial, Loading, Success, Failure, ListLoading, ListLoaded>;
};
