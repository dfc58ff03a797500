#include "localservice/SwfMovie.h"

#include <algorithm>
#include <cstdlib>
#include <string>
#include <vector>

namespace heronfarm {
namespace {

constexpr int kTwipsPerPixel = 20;

// SWF packs some fields as bit strings, most significant bit first, padded to whole bytes.
class BitWriter {
  public:
    void Unsigned(std::uint32_t value, int bits) {
        for (int i = bits - 1; i >= 0; --i) Bit((value >> i) & 1U);
    }
    void Signed(std::int32_t value, int bits) { Unsigned(static_cast<std::uint32_t>(value), bits); }
    // Bytes so far, the last one padded with zero bits.
    std::string Bytes() const {
        std::string bytes = bytes_;
        if (used_ > 0) bytes += static_cast<char>(current_ << (8 - used_));
        return bytes;
    }

  private:
    void Bit(std::uint32_t bit) {
        current_ = static_cast<std::uint8_t>((current_ << 1) | bit);
        if (++used_ == 8) {
            bytes_ += static_cast<char>(current_);
            current_ = 0;
            used_ = 0;
        }
    }

    std::string bytes_;
    std::uint8_t current_ = 0;
    int used_ = 0;
};

// Bits a signed field needs to hold `value` (with its sign bit).
int SignedBits(std::int32_t value) {
    std::uint32_t magnitude = static_cast<std::uint32_t>(value < 0 ? -(value + 1) : value);
    int bits = 1;
    while (magnitude != 0) {
        magnitude >>= 1;
        ++bits;
    }
    return bits;
}

void Uint16(std::string& out, unsigned value) {
    out += static_cast<char>(value & 0xFF);
    out += static_cast<char>((value >> 8) & 0xFF);
}

void Uint32(std::string& out, std::uint32_t value) {
    Uint16(out, value & 0xFFFF);
    Uint16(out, value >> 16);
}

void Color(std::string& out, SwfColor color) {
    out += static_cast<char>(color.red);
    out += static_cast<char>(color.green);
    out += static_cast<char>(color.blue);
}

// A RECT of twips, byte-aligned.
std::string Rect(int xMin, int xMax, int yMin, int yMax) {
    const int bits =
        std::max({SignedBits(xMin), SignedBits(xMax), SignedBits(yMin), SignedBits(yMax)});
    BitWriter writer;
    writer.Unsigned(static_cast<std::uint32_t>(bits), 5);
    for (const int value : {xMin, xMax, yMin, yMax}) writer.Signed(value, bits);
    return writer.Bytes();
}

// A tag with its record header: the short form for bodies under 63 bytes, else the long form.
std::string Tag(unsigned code, const std::string& body) {
    std::string out;
    if (body.size() < 0x3F) {
        Uint16(out, (code << 6) | static_cast<unsigned>(body.size()));
    } else {
        Uint16(out, (code << 6) | 0x3F);
        Uint32(out, static_cast<std::uint32_t>(body.size()));
    }
    return out + body;
}

// One straight edge along an axis.
void AxisEdge(BitWriter& writer, bool vertical, int delta) {
    const int bits = std::max(SignedBits(delta), 2);
    writer.Unsigned(1, 1);  // an edge record
    writer.Unsigned(1, 1);  // straight
    writer.Unsigned(static_cast<std::uint32_t>(bits - 2), 4);
    writer.Unsigned(0, 1);  // along one axis
    writer.Unsigned(vertical ? 1 : 0, 1);
    writer.Signed(delta, bits);
}

// DefineShape: a rectangle filled with one solid colour, no outline, drawn clockwise with the
// fill on its right.
std::string DefineRectangle(unsigned id, const SwfRectangle& r) {
    const int x = r.x * kTwipsPerPixel;
    const int y = r.y * kTwipsPerPixel;
    const int w = r.width * kTwipsPerPixel;
    const int h = r.height * kTwipsPerPixel;
    std::string body;
    Uint16(body, id);
    body += Rect(x, x + w, y, y + h);
    body += '\x01';  // one fill style
    body += '\x00';  // solid
    Color(body, r.color);
    body += '\x00';  // no line styles
    BitWriter shape;
    shape.Unsigned(1, 4);  // fill style index bits
    shape.Unsigned(0, 4);  // line style index bits
    // Style change: move to the top left corner and take fill style 1 on the right.
    const int moveBits = std::max(SignedBits(x), SignedBits(y));
    shape.Unsigned(0, 1);        // not an edge
    shape.Unsigned(0b00101, 5);  // new styles, line style, fill 1, fill 0, move to
    shape.Unsigned(static_cast<std::uint32_t>(moveBits), 5);
    shape.Signed(x, moveBits);
    shape.Signed(y, moveBits);
    shape.Unsigned(1, 1);  // fill style 1
    AxisEdge(shape, false, w);
    AxisEdge(shape, true, h);
    AxisEdge(shape, false, -w);
    AxisEdge(shape, true, -h);
    shape.Unsigned(0, 6);  // end of shape
    body += shape.Bytes();
    return Tag(2, body);
}

// PlaceObject2: the character at a depth, with the identity matrix.
std::string Place(unsigned id, unsigned depth) {
    std::string body;
    body += '\x06';  // has a matrix, has a character
    Uint16(body, depth);
    Uint16(body, id);
    body += '\x00';  // no scale, no rotation, no translation
    return Tag(26, body);
}

// A string field: its UTF-8 bytes and a terminating NUL.
void String(std::string& out, const std::string& text) {
    out += text;
    out += '\0';
}

// DefineFont2 without glyphs: a device font, here the player's own sans-serif, which the text
// fields need to carry a font height at all.
std::string DefineDeviceFont(unsigned id) {
    static constexpr char kName[] = "_sans";
    std::string body;
    Uint16(body, id);
    body += '\x04';  // wide codes, no layout, plain
    body += '\x01';  // Latin
    body += static_cast<char>(sizeof kName - 1);
    body += kName;    // counted, without a NUL
    Uint16(body, 0);  // no glyphs
    Uint16(body, 0);  // code table offset, written even when there is no table
    return Tag(48, body);
}

// DefineEditText: read-only, unselectable, one line, in the device font `fontId`.
std::string DefineTextField(unsigned id, unsigned fontId, const SwfTextField& field) {
    const int x = field.x * kTwipsPerPixel;
    const int y = field.y * kTwipsPerPixel;
    std::string body;
    Uint16(body, id);
    body += Rect(x, x + field.width * kTwipsPerPixel, y, y + field.height * kTwipsPerPixel);
    const bool hasText = !field.initialText.empty();
    body += static_cast<char>((hasText ? 0x80 : 0x00) | 0x0D);  // read-only, colour, font
    body += '\x10';                                             // not selectable, device font
    Uint16(body, fontId);
    Uint16(body, static_cast<unsigned>(field.fontHeight * kTwipsPerPixel));
    Color(body, field.color);
    body += '\xFF';  // opaque
    String(body, field.variableName);
    if (hasText) String(body, field.initialText);
    return Tag(37, body);
}

std::string LevelName(int level) { return "_level" + std::to_string(level); }

// DoAction: each call as the Flash authoring tool compiles it with constant arguments.
std::string DoAction(const std::vector<SwfAction>& actions) {
    std::string body;
    for (const SwfAction& action : actions) {
        if (action.kind == SwfAction::Kind::kLoadMovieNum) {
            // GetURL: the address and the target "_level<N>".
            std::string fields;
            String(fields, action.url);
            String(fields, LevelName(action.level));
            body += '\x83';
            Uint16(body, static_cast<unsigned>(fields.size()));
            body += fields;
        } else {
            // Push the address, then the target; GetURL2 loading variables, sending none.
            std::string values;
            for (const std::string& value : {action.url, LevelName(action.level)}) {
                values += '\x00';  // a string
                String(values, value);
            }
            body += '\x96';
            Uint16(body, static_cast<unsigned>(values.size()));
            body += values;
            body += '\x9A';
            Uint16(body, 1);
            body += '\x80';
        }
    }
    body += '\x00';  // end of the actions
    return Tag(12, body);
}

}  // namespace

std::string SwfMovie(const SwfMovieModel& model) {
    std::string tags;
    std::string background;
    Color(background, model.background);
    tags += Tag(9, background);
    unsigned id = 1;
    unsigned depth = 1;
    for (const SwfRectangle& rectangle : model.rectangles) {
        tags += DefineRectangle(id, rectangle);
        tags += Place(id++, depth++);
    }
    if (!model.textFields.empty()) {
        const unsigned fontId = id++;
        tags += DefineDeviceFont(fontId);
        for (const SwfTextField& field : model.textFields) {
            tags += DefineTextField(id, fontId, field);
            tags += Place(id++, depth++);
        }
    }
    if (!model.actions.empty()) tags += DoAction(model.actions);
    tags += Tag(1, {});  // ShowFrame
    tags += Tag(0, {});  // End

    std::string rest = Rect(0, model.width * kTwipsPerPixel, 0, model.height * kTwipsPerPixel);
    Uint16(rest, static_cast<unsigned>(model.framesPerSecond) << 8);  // 8.8 fixed point
    Uint16(rest, 1);                                                  // one frame
    rest += tags;
    std::string movie = "FWS";
    movie += '\x0A';
    Uint32(movie, static_cast<std::uint32_t>(8 + rest.size()));
    return movie + rest;
}

}  // namespace heronfarm
