#pragma once

#include <QString>

#include <vector>

// The seven document kinds of the template pickers, in their fixed order, with their labels.
struct TemplateKindOption {
    QString id;
    QString label;
};
std::vector<TemplateKindOption> templateKindOptions();
