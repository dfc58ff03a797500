#include "localservice/SwfMovie.h"

#include <algorithm>
#include <cstdlib>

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

}  // namespace

std::string SwfMovie(const SwfMovieModel& model) {
    std::string tags;
    std::string background;
    Color(background, model.background);
    tags += Tag(9, background);
    unsigned id = 1;
    for (const SwfRectangle& rectangle : model.rectangles) {
        tags += DefineRectangle(id, rectangle);
        tags += Place(id, id);
        ++id;
    }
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
