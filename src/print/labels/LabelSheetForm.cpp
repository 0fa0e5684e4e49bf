/*
 * Describes the label dialog on the character grid and works out the scaled picture of the sheet.
 * The index of a field ties the tables together: fields are registered in table order, and the
 * groups name their fields by that index to get their frames. The picture is calculated apart from
 * this, from a layout and a page size alone.
 */
#include "print/labels/LabelSheetForm.h"

#include <cmath>

namespace kardeno {

const std::array<LabelSheetField, LabelLayout::Count>& labelSheetFields()
{
    static const std::array<LabelSheetField, LabelLayout::Count> fields{{
        {"Anzahl in x-Richtung:", 2, 5},
        {"Anzahl in y-Richtung:", 3, 5},
        {"Rand oben in mm:", 5, 5},
        {"Rand unten in mm:", 6, 5},
        {"Rand rechts in mm:", 7, 5},
        {"Rand links in mm:", 8, 5},
        {"Zwischenraum in x in mm:", 10, 5},
        {"Zwischenraum in y in mm:", 11, 5},
        {"auch vom Rand:", 13, 1},
        {"erster Aufkleber:", 15, 5},
        {"nur erstes Blatt:", 17, 1},
    }};
    return fields;
}

const std::vector<LabelSheetGroup>& labelSheetGroups()
{
    // {2, 4} covers fields 2 to 5, the margins. Together the groups take in each of the fields 0
    // to 10 once, so a new field needs its place here too.
    static const std::vector<LabelSheetGroup> groups{{0, 2}, {2, 4}, {6, 2}, {8, 1}, {9, 1}, {10, 1}};
    return groups;
}

const std::vector<GridButton>& labelSheetButtons()
{
    static const std::vector<GridButton> buttons{
        {LabelSheetControl::Save, "Aufklebertype &speichern", {12}, {19}, {28}, {1.3}},
        {LabelSheetControl::Load, "Aufklebertype &laden", {40}, {19}, {28}, {1.3}},
        {LabelSheetControl::Setup, "&Einrichtung", {4}, {23}, {14}, {1.8}},
        {LabelSheetControl::Accept, "Aus&wahl", {20}, {23}, {14}, {1.8}},
        {LabelSheetControl::Cancel, "&Abbruch", {36}, {23}, {14}, {1.8}},
        {LabelSheetControl::Help, "?", {52}, {23}, {14}, {1.8}},
        // Under the picture of the sheet, in the row of the layout file buttons.
        {LabelSheetControl::Preview, "&Vorschau", {2}, {19}, {9}, {1.3}},
    };
    return buttons;
}

FieldRegistry labelSheetRegistry(const GridMetrics& grid)
{
    FieldRegistry registry;
    for (const LabelSheetField& field : labelSheetFields())
        registry.add(ValueColumn, field.line, field.width, 1, grid);
    return registry;
}

std::vector<QRect> labelSheetFrames(const GridMetrics& grid)
{
    const FieldRegistry registry = labelSheetRegistry(grid);
    std::vector<QRect> frames;
    // The frame joins the rectangles of the group's first and last field; for {2, 4} the last is 2
    // + 4 - 1 = 5.
    for (const LabelSheetGroup& group : labelSheetGroups())
        frames.push_back(registry.rect(group.firstField).united(registry.rect(group.firstField + group.fields - 1)));
    return frames;
}

QString pageSizeLine(PageSize page)
{
    return QStringLiteral("Druckermaße x=%1mm  y=%2mm")
        .arg(static_cast<long long>(page.width.value()))
        .arg(static_cast<long long>(page.height.value()));
}

LabelPreview labelPreview(const LabelLayout& layout, PageSize page, const GridMetrics& grid)
{
    LabelPreview preview;
    preview.frame = QRect(QPoint(grid.x(2), grid.y(2)), QPoint(grid.x(23), grid.y(17)));
    const double width = page.width.value();
    const double height = page.height.value();
    // This has to come before the divisions below. drawn is still false here, so the caller gets
    // the frame only.
    if (width <= 0 || height <= 0 || layout.labelsPerSheet() > MaxLabelsPerSheet)
        return preview;
    // Pixels per millimetre, one scale per axis: with cells 10 pixels wide and a page of 210 mm,
    // sx is 21 * 10 / 210 = 1.
    const double sx = 21.0 * grid.cw / width;
    const double sy = 15.0 * grid.lh / height;
    preview.drawn = true;
    // With that scale a left margin of 8 mm puts the left edge at 20 + 8 - 1 = 27.
    preview.area = {2.0 * grid.cw + std::trunc(layout.marginLeft.value() * sx) - 1,
                    2.0 * grid.lh + std::trunc(layout.marginTop.value() * sy) - 1,
                    23.0 * grid.cw - std::trunc(layout.marginRight.value() * sx),
                    17.0 * grid.lh - std::trunc(layout.marginBottom.value() * sy)};
    // Half of each gap is passed, scaled by its own axis: a gap of 4 mm at scale 1 gives 2 pixels.
    preview.cells = labelCells(layout, preview.area, layout.gapX.value() / 2 * sx, layout.gapY.value() / 2 * sy);
    for (const LabelCellIn<double>& cell : preview.cells)
        preview.crossed.push_back(cell.position <= layout.usedLabels);
    return preview;
}

} // namespace kardeno
