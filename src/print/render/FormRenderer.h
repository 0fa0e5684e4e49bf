#pragma once

#include "print/form/FormFont.h"
#include "print/form/PrintJobState.h"
#include "print/render/Millimetres.h"
#include "print/render/PrintDevice.h"

#include <QByteArray>
#include <QImage>
#include <QString>

#include <functional>
#include <memory>
#include <vector>

namespace kardeno {

class AlertPresenter;

// The area a form is drawn into, in device units: the clip rectangle and the offset of every position.
// All zeros for ordinary printing; one label of a sheet for label printing.
struct PrintCell {
    double left = 0;
    double top = 0;
    double right = 0;
    double bottom = 0;
    double offsetX = 0;
    double offsetY = 0;
};

struct RenderOptions {
    int topMarginLines = 0;   // SettingFlags 5
    int leftMarginChars = 0;  // SettingFlags 6
    PrintCell cell;
    bool clipping = false;    // label printing: clip to the cell, no page escapes
    QByteArray picturePath;   // the address's multimedia picture, for {BILD:...}
    QString baseDir;          // where relative {GRAFIK:...} paths are looked up first
};

struct RenderServices {
    AlertPresenter* alerts = nullptr;
    PrintMonitor* monitor = nullptr;
    std::function<void()> beep;
    // Told the path of a picture that could not be drawn (empty: the address names none), after the beep.
    std::function<void(const QString& path)> pictureMissing;
};

// The remark on a picture that a printout goes on without.
QString missingPictureText(const QString& path);

// Draws one expanded form text: the pictures, then the text line by line with its page commands, starting a
// new page whenever the text runs past the bottom.
class FormRenderer {
public:
    static constexpr int MaxPictures = 11;

    FormRenderer(PrintDevice& device, PrintJobState& job, const RenderServices& services);

    // Returns the abort flag: true when the user pressed "&Abbruch" during rendering.
    bool renderFormPage(const QByteArray& text, const RenderOptions& options);

    // Millimetres to device units: positions add the cell offset, sizes do not; both truncated toward zero.
    int positionX(Millimetres mm) const;
    int positionY(Millimetres mm) const;
    int sizeX(Millimetres mm) const;
    int sizeY(Millimetres mm) const;

    // Metrics of the device's default font, measured by the last call.
    int defaultLineHeight() const { return m_h0; }
    int defaultCharWidth() const { return m_w0; }

private:
    struct Failure {
        int number;
    };

    QByteArray picturePass(const QByteArray& text);
    void drawPicture(const QByteArray& command, bool ownPicture);
    void setUpText();
    void renderPages(const QByteArray& text);
    void renderLine(QByteArray line);
    void executeCommand(const QByteArray& command);
    void fontCommand(const QByteArray& command);
    void shapeCommand(const QByteArray& command, int kind);
    void printPiece(const QByteArray& piece, double x);
    void drawGlyphs(const QByteArray& piece, const TextFont& font, const QPointF& topLeft);
    void createFont(bool variablePitch);
    const TextFont& defaultFont();
    const TextFont& font(const FontRequest& request);
    void selectCurrent();
    bool pollAbort();
    void reportFailure(int number);
    void cleanUp();

    PrintDevice& m_device;
    PrintJobState& m_job;
    RenderServices m_services;
    RenderOptions m_options;
    QPainter* m_painter = nullptr;

    int m_stage = 0;
    bool m_failed = false;
    bool m_abort = false;
    int m_picturesLoaded = 0;

    // Rendering state, carried over page breaks within one call.
    int m_h0 = 0;
    int m_w0 = 0;
    int m_h = 0;
    int m_w = 0;
    QString m_face;
    int m_angle = 0;
    long m_colorValue = 0;
    double m_factor = 1;
    FontRequest m_style;   // style words of the last font command
    bool m_hasFont = false;
    FontRequest m_lastCreated;
    bool m_createdAny = false;
    const TextFont* m_defaultFont = nullptr;
    const TextFont* m_currentFont = nullptr;
    const TextFont* m_selectedFont = nullptr;
    QColor m_selectedColor;
    QColor m_penColor;
    bool m_penKnown = false;

    // Every font made so far, and the glyphs of the piece being drawn.
    std::unique_ptr<TextFont> m_deviceDefault;
    std::vector<std::pair<FontRequest, std::unique_ptr<TextFont>>> m_fonts;
    std::vector<quint32> m_glyphIndexes;
    std::vector<QPointF> m_glyphPositions;
    double m_y = 0;
    double m_x = 0;
    double m_lineAdvance = 1;
};

} // namespace kardeno
