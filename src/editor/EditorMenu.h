#pragma once

namespace kardeno {

// The command identifiers of the editor's menu: the index of each entry in editorMenu() (app/MenuTables.cpp).
namespace EditorMenuIndex {
constexpr int New = 1;
constexpr int Load = 3;
constexpr int Save = 4;
constexpr int SaveAs = 5;
constexpr int Print = 7;
constexpr int End = 9;
constexpr int Undo = 12;
constexpr int Cut = 14;
constexpr int Copy = 15;
constexpr int Paste = 16;
constexpr int Delete = 17;
constexpr int Find = 20;
constexpr int Replace = 21;
constexpr int HelpFormLanguage = 24;
constexpr int HelpOperation = 25;
constexpr int HelpOnHelp = 26;
constexpr int About = 28;
} // namespace EditorMenuIndex

} // namespace kardeno
