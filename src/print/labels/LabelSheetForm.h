#pragma once

#include "gridform/ControlIds.h"
#include "gridform/FieldRegistry.h"
#include "gridform/GridButton.h"
#include "gridform/GridMetrics.h"
#include "print/render/LabelSheet.h"

#include <QRect>

#include <array>
#include <vector>

namespace kardeno {

// "Aufkleberdruck" on the character grid of the fixed-pitch font: 72 columns by 27 lines.

namespace LabelSheetControl {
constexpr int Help = ControlId::Help;         // "?"
constexpr int Accept = ControlId::MainAction; // "Aus&wahl"
constexpr int Cancel = ControlId::Cancel;     // "&Abbruch"
constexpr int Setup = 109;                    // "&Einrichtung"
constexpr int Load = 150;                     // "Aufklebertype &laden"
constexpr int Save = 151;                     // "Aufklebertype &speichern"
constexpr int Preview = 152;                  // "&Vorschau"
// Controls with these ids only move on to the next field.
constexpr int FirstFieldLoopId = 110;
constexpr int LastFieldLoopId = 149;
} // namespace LabelSheetControl

constexpr int LabelSheetColumns = 72;
constexpr int LabelSheetLines = 27;

// One of the eleven fields, in input order (the order of LabelLayout::Setting).
struct LabelSheetField {
    const char* label; // UTF-8
    int line;
    int width; // characters taken and shown
};
const std::array<LabelSheetField, LabelLayout::Count>& labelSheetFields();
constexpr double LabelColumn = 30;
constexpr double ValueColumn = 55;
constexpr double PageSizeLine = 0;

// The sunken frames around groups of fields: first field and number of fields.
struct LabelSheetGroup {
    int firstField;
    int fields;
};
const std::vector<LabelSheetGroup>& labelSheetGroups();

const std::vector<GridButton>& labelSheetButtons();

// The input fields a click is matched against: one per field, numbered as the fields.
FieldRegistry labelSheetRegistry(const GridMetrics& grid);
// The sunken frames, one round each group of fields.
std::vector<QRect> labelSheetFrames(const GridMetrics& grid);

// "Druckermaße x=210mm  y=297mm"
QString pageSizeLine(PageSize page);

// The preview: the page scaled into the frame at column 2, line 2, 21 columns wide and 15 lines high, one scale
// per axis; the area inside the margins and the cells of the label cell rule in pixels, those whose position is
// at most "erster Aufkleber:" crossed out. Without a page size, or with more labels than a sheet may have, it
// shows the frame only.
struct LabelPreview {
    QRect frame;
    bool drawn = false;
    SheetRect<double> area;
    std::vector<LabelCellIn<double>> cells;
    std::vector<bool> crossed;
};
LabelPreview labelPreview(const LabelLayout& layout, PageSize page, const GridMetrics& grid);

} // namespace kardeno
