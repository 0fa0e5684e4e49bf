/*
 * Finds the control whose caption marks a letter with "&", ignoring case. The overload for buttons
 * converts their UTF-8 captions to Windows-1252 and leaves the search to the other one.
 */
#include "gridform/GridButton.h"

#include "gridform/ControlIds.h"
#include "platform/CodePage.h"

#include <QString>

#include <algorithm>

namespace kardeno {

namespace {
char upperLetter(char c)
{
    const auto u = static_cast<unsigned char>(c);
    // In both ranges the capital differs only by bit 0x20: "ü" is 0xFC and becomes 0xDC, "Ü".
    if ((u >= 'a' && u <= 'z') || (u >= 0xE0 && u <= 0xFE))
        return static_cast<char>(u & ~0x20);
    return c;
}
} // namespace

std::optional<int> controlForMnemonic(char letter, std::vector<ControlCaption> captions)
{
    const char wanted = upperLetter(letter);
    // Sorted by id, so the lowest id wins when two captions mark the same letter, and the loop can
    // stop at the first id above the limit.
    std::stable_sort(captions.begin(), captions.end(), [](const auto& a, const auto& b) { return a.id < b.id; });
    for (const ControlCaption& caption : captions) {
        if (caption.id > ControlId::MaxMnemonicId)
            break;
        // Compared on the Windows-1252 bytes, where "Ü&b" has its letter right after the "&".
        const QByteArray& text = caption.text;
        for (int i = 0; i + 1 < text.size(); ++i) {
            if (text[i] == '&' && upperLetter(text[i + 1]) == wanted)
                return caption.id;
        }
    }
    return std::nullopt;
}

std::optional<int> controlForMnemonic(char letter, const std::vector<GridButton>& buttons)
{
    std::vector<ControlCaption> captions;
    for (const GridButton& button : buttons)
        captions.push_back({button.id, toAnsi(QString::fromUtf8(button.caption))});
    return controlForMnemonic(letter, std::move(captions));
}

} // namespace kardeno
