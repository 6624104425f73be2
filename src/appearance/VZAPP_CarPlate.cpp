#include "appearance/VZAPP_CarPlate.h"

#include <optional>
#include <string_view>

namespace Vz::vzapp {

VZ_REGISTER(VZAPP_CarPlate, "VZAPP_CarPlate", VZ_FIELDS(t, plates); VZ_FIELDS(t, plateTexts);
            VZ_OPS(t, updatePlate))

namespace {

constexpr size_t kInsidePair = std::string_view::npos;

// Bytes of the well-formed UTF-8 sequence that starts s; 0 when it is ill-formed (stray or
// missing continuation, overlong form, encoded surrogate, past U+10FFFF).
size_t sequenceLength(std::string_view s) {
    const auto byte = [&](size_t i) { return static_cast<unsigned char>(s[i]); };
    const unsigned lead = byte(0);
    if (lead < 0x80) return 1;
    size_t length = 0;
    unsigned low = 0x80, high = 0xBF;  // range of the second byte
    if (lead >= 0xC2 && lead <= 0xDF) {
        length = 2;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        length = 3;
        if (lead == 0xE0) low = 0xA0;
        if (lead == 0xED) high = 0x9F;
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        length = 4;
        if (lead == 0xF0) low = 0x90;
        if (lead == 0xF4) high = 0x8F;
    } else {
        return 0;
    }
    if (s.size() < length || byte(1) < low || byte(1) > high) return 0;
    for (size_t i = 2; i < length; ++i)
        if ((byte(i) & 0xC0) != 0x80) return 0;
    return length;
}

// For each UTF-16 code unit of the text, the byte where it starts (kInsidePair for the second
// unit of a surrogate pair), then the text's size; nothing for ill-formed UTF-8, which no label
// could show.
std::optional<std::vector<size_t>> unitStarts(std::string_view text) {
    std::vector<size_t> starts;
    for (size_t at = 0; at < text.size();) {
        const size_t length = sequenceLength(text.substr(at));
        if (length == 0) return std::nullopt;
        starts.push_back(at);
        if (length == 4) starts.push_back(kInsidePair);
        at += length;
    }
    starts.push_back(text.size());
    return starts;
}

}  // namespace

void VZAPP_CarPlate::updatePlate(const std::string& plateValue) {
    const auto starts = unitStarts(plateValue);
    // The printed parts are units 0, 1 and 2 to 7: a cut inside a pair would print half a
    // character.
    if (!starts || starts->size() != kPlateLength + 1 || (*starts)[1] == kInsidePair ||
        (*starts)[2] == kInsidePair) {
        showPlates(false);
        return;
    }
    showPlates(true);
    const std::string_view text = plateValue;
    const size_t second = (*starts)[1], third = (*starts)[2];
    for (auto& face : plateTexts) {
        face->province->text = text.substr(0, second);
        face->first->text = text.substr(second, third - second);
        face->rest->text = text.substr(third);
    }
}

void VZAPP_CarPlate::showPlates(bool show) {
    for (auto& plate : plates) plate->setActive(show);
}

}  // namespace Vz::vzapp
