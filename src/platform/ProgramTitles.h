#pragma once

namespace kardeno {

// The titles of the program and of its form editor, as windows and messages show them (UTF-8).
constexpr const char* ProgramTitle = "ZEK - Kardeno V1.05 für Windows";
constexpr const char* FormEditorTitle = "ZEK - Formular Editor V1.00";

} // namespace kardeno
