#pragma once

#include "shell/COrvelixApp.h"

#include <array>
#include <functional>
#include <memory>

// The document templates of Ovelt in creation order. A row's template is built once its
// view exists (see TemplateTable.cpp); rows without a view register nothing.
struct TemplateRow
{
    int number;
    unsigned resource;
    const char* document;
    const char* frame;
    const char* view;
    platform::CMultiDocTemplate* COrvelixApp::*member;
};

class TemplateTable
{
public:
    static constexpr int RowCount = 23;
    static const std::array<TemplateRow, RowCount>& rows();
    // The template of a row, or null while the row's view does not exist.
    static std::unique_ptr<platform::CMultiDocTemplate> make(const TemplateRow& row);
};
