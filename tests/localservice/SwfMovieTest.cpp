/*
 * Checks the SWF writer byte by byte by reading its output back with SwfReader, which is written
 * separately from the writer. SwfReader keeps a single bit cursor: Bits reads most-significant bit
 * first, while Byte, U16, U32 and Rect first round the cursor up to a byte boundary. ReadTags
 * skips the fixed header and splits the rest into tags using their short or long record headers.
 * The tests then compare the order of tag codes, the exact bytes of single tags, the shape edge
 * records, the long-header cutoff, and whether adding text fields and actions leaves the earlier
 * tags unchanged.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

#include "localservice/Pages.h"
#include "localservice/SwfMovie.h"

namespace heronfarm {
namespace {

// The casts go through unsigned char so bytes above 0x7F become 128..255 instead of negative
// chars, which lets them match the hex literals in the expected vectors.
std::vector<int> Bytes(const std::string& text) {
    return {reinterpret_cast<const unsigned char*>(text.data()),
            reinterpret_cast<const unsigned char*>(text.data()) + text.size()};
}

// Reads SWF's fields back, independently of the writer.
class SwfReader {
  public:
    explicit SwfReader(std::string bytes) : bytes_(std::move(bytes)) {}

    // Each step shifts in the next bit, taken from the high end of the current byte. For count 5
    // and bits 1,0,1,1,0 the result is 0b10110 = 22. at() throws if the cursor runs past the end.
    std::uint32_t Bits(int count) {
        std::uint32_t value = 0;
        for (int i = 0; i < count; ++i) {
            const auto byte = static_cast<unsigned char>(bytes_.at(bit_ / 8));
            value = (value << 1) | ((byte >> (7 - bit_ % 8)) & 1U);
            ++bit_;
        }
        return value;
    }
    std::int32_t SignedBits(int count) {
        const std::uint32_t raw = Bits(count);
        // If the top bit of the field is set, the value is negative in two's complement. For count
        // 5, raw 30 (0b11110) gives 30 - 32 = -2. A count of 0 reads nothing and returns 0.
        if (count > 0 && (raw >> (count - 1)) != 0) {
            return static_cast<std::int32_t>(raw) - (std::int32_t{1} << count);
        }
        return static_cast<std::int32_t>(raw);
    }
    // Rounds up to the next multiple of 8, so bit 13 becomes 16 and bit 16 stays at 16.
    void Align() { bit_ = (bit_ + 7) / 8 * 8; }
    unsigned Byte() {
        Align();
        return Bits(8);
    }
    unsigned U16() {
        const unsigned low = Byte();
        // low is read in its own statement first, so the little-endian order does not depend on
        // the order in which the operands of | are evaluated.
        return low | (Byte() << 8);
    }
    std::uint32_t U32() {
        const std::uint32_t low = U16();
        return low | (static_cast<std::uint32_t>(U16()) << 16);
    }
    // The first 5 bits give the bit width shared by all four signed values (xmin, xmax, ymin,
    // ymax). The reader then aligns again, because whatever follows a RECT starts on a byte
    // boundary.
    std::vector<int> Rect() {
        Align();
        const int bits = static_cast<int>(Bits(5));
        std::vector<int> values(4);
        for (int& value : values) value = SignedBits(bits);
        Align();
        return values;
    }
    // Counts whole bytes only, so after a partly read byte it still points at that byte.
    std::size_t Position() const { return bit_ / 8; }
    void Skip(std::size_t bytes) { bit_ += bytes * 8; }

  private:
    std::string bytes_;
    std::size_t bit_ = 0;
};

// start is the offset of the tag body just after its record header, and length is the body size.
struct Tag {
    unsigned code;
    std::size_t start;
    std::size_t length;
};

// The tags after the header, read by their record headers.
std::vector<Tag> ReadTags(const std::string& movie) {
    // Skips 8 bytes (signature, version, 32-bit file length), then the frame RECT, then 4 bytes
    // (frame rate and frame count).
    SwfReader reader(movie);
    reader.Skip(8);
    reader.Rect();
    reader.Skip(4);
    std::vector<Tag> tags;
    while (reader.Position() < movie.size()) {
        // A record header is a little-endian 16-bit value: the code is in the top 10 bits and the
        // length in the low 6. A length of 0x3F means a 32-bit length follows.
        const unsigned header = reader.U16();
        std::size_t length = header & 0x3F;
        if (length == 0x3F) length = reader.U32();
        tags.push_back({header >> 6, reader.Position(), length});
        reader.Skip(length);
    }
    // Skip can move past the end, so this check makes sure the last tag ends exactly at the end of
    // the movie.
    EXPECT_EQ(reader.Position(), movie.size());
    return tags;
}

std::vector<unsigned> Codes(const std::vector<Tag>& tags) {
    std::vector<unsigned> codes(tags.size());
    std::transform(tags.begin(), tags.end(), codes.begin(), [](const Tag& t) { return t.code; });
    return codes;
}

// A tag's bytes with its record header.
std::vector<int> TagBytes(const std::string& movie, const Tag& tag) {
    // Follows the same rule as ReadTags: a body of 62 bytes had a 2-byte header, and one of 63 or
    // more had the 6-byte long form.
    const std::size_t header = tag.length < 0x3F ? 2 : 6;
    return Bytes(movie.substr(tag.start - header, tag.length + header));
}

TEST(SwfMovie, AnEmptyMovieIsTheHeaderABackgroundAndOneFrame) {
    SwfMovieModel model;
    model.width = 1;
    model.height = 1;
    model.framesPerSecond = 12;
    // The header's length field must count every byte, including the background and the frame. The
    // 1x1-pixel frame becomes 20 twips in each direction.
    model.background = {1, 2, 3};
    EXPECT_EQ(Bytes(SwfMovie(model)),
              (std::vector<int>{0x46, 0x57, 0x53, 0x0A, 0x19, 0x00, 0x00, 0x00,  // FWS 10, 25 bytes
                                0x30, 0x0A, 0x00, 0xA0,        // 6-bit frame: 0..20 by 0..20 twips
                                0x00, 0x0C, 0x01, 0x00,        // 12 frames a second, one frame
                                0x43, 0x02, 0x01, 0x02, 0x03,  // SetBackgroundColor
                                0x40, 0x00, 0x00, 0x00}));     // ShowFrame, End
}

TEST(SwfMovie, EachRectangleIsAShapeOfItsColourPlacedAtItsOwnDepth) {
    SwfMovieModel model;
    model.width = 760;
    model.height = 560;
    model.background = {0x10, 0x20, 0x30};
    model.rectangles = {{0, 0, 760, 200, {0xAA, 0xBB, 0xCC}}, {70, 320, 130, 46, {1, 2, 3}}};
    const std::string movie = SwfMovie(model);
    SwfReader reader(movie);
    EXPECT_EQ(movie.substr(0, 3), "FWS");
    reader.Skip(4);
    EXPECT_EQ(reader.U32(), movie.size());
    // Pixels become twips at 20 to a pixel, so 760 becomes 15200.
    EXPECT_EQ(reader.Rect(), (std::vector<int>{0, 760 * 20, 0, 560 * 20}));
    // The frame rate is 8.8 fixed point and read as a 16-bit value, so 12 frames a second is
    // stored as 12 << 8.
    EXPECT_EQ(reader.U16(), 12U << 8);
    EXPECT_EQ(reader.U16(), 1U);

    const std::vector<Tag> tags = ReadTags(movie);
    // The background tag comes first, then a shape and a placement for each rectangle in model
    // order, then the closing frame and end tags.
    EXPECT_EQ(Codes(tags), (std::vector<unsigned>{9, 2, 26, 2, 26, 1, 0}));

    for (std::size_t i = 0; i < model.rectangles.size(); ++i) {
        const SwfRectangle& r = model.rectangles[i];
        SCOPED_TRACE(i);
        // Rectangle i's shape is tag 1 + 2i and its placement is tag 2 + 2i. Character ids count
        // from 1.
        SwfReader shape(movie.substr(tags[1 + 2 * i].start, tags[1 + 2 * i].length));
        EXPECT_EQ(shape.U16(), i + 1);  // character id
        const int x = r.x * 20;
        const int y = r.y * 20;
        const int w = r.width * 20;
        const int h = r.height * 20;
        EXPECT_EQ(shape.Rect(), (std::vector<int>{x, x + w, y, y + h}));
        EXPECT_EQ(shape.Byte(), 1U);  // one fill style,
        EXPECT_EQ(shape.Byte(), 0U);  // solid,
        EXPECT_EQ((std::vector<unsigned>{shape.Byte(), shape.Byte(), shape.Byte()}),
                  (std::vector<unsigned>{r.color.red, r.color.green, r.color.blue}));
        EXPECT_EQ(shape.Byte(), 0U);  // no line styles
        // These are the bit widths used to index fill styles (1) and line styles (0) in the shape
        // records that follow.
        EXPECT_EQ(shape.Bits(4), 1U);
        EXPECT_EQ(shape.Bits(4), 0U);
        // Move to the corner with fill style 1, then four edges back to it, then the end.
        EXPECT_EQ(shape.Bits(6), 0b000101U);
        const int moveBits = static_cast<int>(shape.Bits(5));
        int penX = shape.SignedBits(moveBits);
        int penY = shape.SignedBits(moveBits);
        EXPECT_EQ(penX, x);
        EXPECT_EQ(penY, y);
        EXPECT_EQ(shape.Bits(1), 1U);
        std::vector<std::vector<int>> corners;
        for (int edge = 0; edge < 4; ++edge) {
            EXPECT_EQ(shape.Bits(2), 0b11U);  // a straight edge
            // The stored width is 2 less than the real one. The pen is advanced by each delta, so
            // corners holds absolute positions that can be compared with the rectangle.
            const int bits = static_cast<int>(shape.Bits(4)) + 2;
            ASSERT_EQ(shape.Bits(1), 0U);  // along an axis
            const bool vertical = shape.Bits(1) == 1;
            (vertical ? penY : penX) += shape.SignedBits(bits);
            corners.push_back({penX, penY});
        }
        // The edges go clockwise from the top-left corner: right, down, left, up, ending back at
        // the start.
        EXPECT_EQ(corners,
                  (std::vector<std::vector<int>>{{x + w, y}, {x + w, y + h}, {x, y + h}, {x, y}}));
        // Six zero bits form the end-of-shape record.
        EXPECT_EQ(shape.Bits(6), 0U);

        SwfReader place(movie.substr(tags[2 + 2 * i].start, tags[2 + 2 * i].length));
        EXPECT_EQ(place.Byte(), 0x06U);  // a character with a matrix
        EXPECT_EQ(place.U16(), i + 1);   // depth
        EXPECT_EQ(place.U16(), i + 1);   // character
        EXPECT_EQ(place.Byte(), 0U);     // identity
    }
    // The background tag's body is the model's red, green and blue bytes.
    EXPECT_EQ(movie.substr(tags[0].start, 3), "\x10\x20\x30");
}

TEST(SwfMovie, TheFarmsAreDifferentMovies) {
    const std::string friends = FarmMovie(FarmScene::kFriends);
    const std::string school = FarmMovie(FarmScene::kSchool);
    const std::string old = FarmMovie(FarmScene::kOldSchool);
    // Each scene must come out as an uncompressed movie ("FWS").
    for (const std::string* movie : {&friends, &school, &old})
        EXPECT_EQ(movie->substr(0, 3), "FWS");
    EXPECT_NE(friends, school);
    EXPECT_NE(school, old);
}

// One 3x4-pixel text field at (1, 2) with initial text "ab", plus two actions, so the text and
// action tags show up in a tiny movie.
SwfMovieModel TextAndCallsModel() {
    SwfMovieModel model;
    model.width = 1;
    model.height = 1;
    model.background = {1, 2, 3};
    model.textFields = {{1, 2, 3, 4, {0x11, 0x22, 0x33}, 10, "v", "ab"}};
    model.actions = {{SwfAction::Kind::kLoadMovieNum, "m", 1},
                     {SwfAction::Kind::kLoadVariablesNum, "u", 0}};
    return model;
}

TEST(SwfMovie, ATextFieldIsAnEditTextInTheDeviceSansFontPlacedAboveTheRectangles) {
    const std::string movie = SwfMovie(TextAndCallsModel());
    const std::vector<Tag> tags = ReadTags(movie);
    // Font 1 is defined before the edit text that uses it. With no rectangles, the field takes
    // character 2 and depth 1, and the single DoAction comes before the closing frame.
    ASSERT_EQ(Codes(tags), (std::vector<unsigned>{9, 48, 37, 26, 12, 1, 0}));
    EXPECT_EQ(TagBytes(movie, tags[1]),
              (std::vector<int>{0x0E, 0x0C,                     // DefineFont2, 14 bytes
                                0x01, 0x00,                     // font 1
                                0x04, 0x01,                     // wide codes, Latin
                                0x05, '_', 's', 'a', 'n', 's',  // the name without a NUL
                                0x00, 0x00, 0x00, 0x00}));      // no glyphs, no code table
    // The field's RECT is (1..1+3, 2..2+4) pixels, which is 20..80 by 40..120 in twips.
    EXPECT_EQ(TagBytes(movie, tags[2]),
              (std::vector<int>{0x56, 0x09,                    // DefineEditText, 22 bytes
                                0x02, 0x00,                    // character 2
                                0x40, 0xA2, 0x81, 0x43, 0xC0,  // 8-bit RECT: 20..80 by 40..120
                                0x8D,                          // text, read-only, colour, font
                                0x10,                          // not selectable, no outlines
                                0x01, 0x00,                    // font 1
                                0xC8, 0x00,                    // 10 pixels in twips
                                0x11, 0x22, 0x33, 0xFF,        // opaque colour
                                'v',  0x00, 'a',  'b',  0x00}));
    EXPECT_EQ(TagBytes(movie, tags[3]), (std::vector<int>{0x86, 0x06, 0x06, 0x01, 0x00, 0x02, 0x00,
                                                          0x00}));  // character 2 at depth 1

    // Without initial text there is neither the flag nor the string.
    SwfMovieModel empty = TextAndCallsModel();
    empty.textFields[0].initialText.clear();
    const std::string emptyMovie = SwfMovie(empty);
    const std::vector<Tag> emptyTags = ReadTags(emptyMovie);
    const std::vector<int> field = TagBytes(emptyMovie, emptyTags[2]);
    // Dropping "ab" and its terminator removes 3 bytes from the 22-byte body, leaving 19.
    EXPECT_EQ(field.size(), 2U + 19U);
    // Index 9 is the first flag byte (after the 2-byte header, 2-byte id and 5-byte RECT). It
    // differs from 0x8D only in the top bit, the has-text flag.
    EXPECT_EQ(field[9], 0x0D);
    // The body now ends with the variable name and its terminator.
    EXPECT_EQ((std::vector<int>(field.end() - 2, field.end())), (std::vector<int>{'v', 0x00}));
}

TEST(SwfMovie, CallsAreOneDoActionBeforeTheFrameShows) {
    const std::string movie = SwfMovie(TextAndCallsModel());
    const std::vector<Tag> tags = ReadTags(movie);
    ASSERT_EQ(tags.size(), 7U);
    EXPECT_EQ(TagBytes(movie, tags[4]),
              (std::vector<int>{
                  0x21, 0x03,  // DoAction, 33 bytes
                               // GetURL "m" into "_level1"
                  0x83, 0x0A, 0x00, 'm', 0x00, '_', 'l', 'e', 'v', 'e', 'l', '1', 0x00,
                  // Push the strings "u" and "_level0"
                  0x96, 0x0C, 0x00, 0x00, 'u', 0x00, 0x00, '_', 'l', 'e', 'v', 'e', 'l', '0', 0x00,
                  // GetURL2 loading variables, sending none
                  0x9A, 0x01, 0x00, 0x80, 0x00}));  // end of the actions

    SwfMovieModel unicode;
    unicode.actions = {{SwfAction::Kind::kLoadVariablesNum, "\xE7\x94\xB0.txt", 2}};
    const std::string unicodeMovie = SwfMovie(unicode);
    // With no text fields, the DoAction is the second tag, right after the background.
    const std::vector<int> action = TagBytes(unicodeMovie, ReadTags(unicodeMovie)[1]);
    // Offset 5 comes after the 2-byte record header, the Push code and its 2-byte length. It holds
    // the string-type byte and then the name's 7 bytes, copied without re-encoding.
    EXPECT_EQ((std::vector<int>(action.begin() + 5, action.begin() + 13)),
              (std::vector<int>{0x00, 0xE7, 0x94, 0xB0, '.', 't', 'x', 't'}))
        << "UTF-8 as it is";
    // The name and its terminator end at offset 13, then come a type byte and "_level". So offset
    // 21 is the digit for level 2.
    EXPECT_EQ(action[21], '2') << "the level named";
}

TEST(SwfMovie, LongTagsTakeTheLongRecordHeader) {
    // DefineEditText's body is 20 bytes and the initial text; DoAction's is 13 and the address.
    struct Case {
        std::size_t extra;
        bool longForm;
    };
    // An extra of 42 gives a 62-byte body, still short. An extra of 43 gives 63 (0x3F), the first
    // length that needs the long header.
    for (const Case c : {Case{42, false}, Case{43, true}, Case{300, true}}) {
        SCOPED_TRACE(c.extra);
        SwfMovieModel model = TextAndCallsModel();
        model.textFields[0].initialText.assign(c.extra, 'x');
        // The address gets 7 more characters than the text so that the DoAction body is also 20 +
        // extra bytes and switches form at the same point.
        model.actions = {{SwfAction::Kind::kLoadMovieNum, std::string(c.extra + 7, 'y'), 1}};
        const std::string movie = SwfMovie(model);
        const std::vector<Tag> tags = ReadTags(movie);
        ASSERT_EQ(Codes(tags), (std::vector<unsigned>{9, 48, 37, 26, 12, 1, 0}));
        for (const Tag& tag : {tags[2], tags[4]}) {
            EXPECT_EQ(tag.length, 20 + c.extra);
            const unsigned header =
                static_cast<unsigned char>(movie[tag.start - (c.longForm ? 6 : 2)]);
            // In the long form the low 6 bits of the header are all ones, and the real length
            // follows in the next four bytes.
            EXPECT_EQ(header & 0x3FU, c.longForm ? 0x3FU : 20 + c.extra);
        }
    }
}

TEST(SwfMovie, TextFieldsAndCallsLeaveTheRestOfTheMovieAsItWas) {
    SwfMovieModel plain;
    plain.width = 760;
    plain.height = 560;
    plain.background = {0x10, 0x20, 0x30};
    plain.rectangles = {{0, 0, 760, 200, {0xAA, 0xBB, 0xCC}}, {70, 320, 130, 46, {1, 2, 3}}};
    SwfMovieModel extended = plain;
    extended.textFields = {{10, 10, 300, 50, {4, 5, 6}, 40, "farmName", {}},
                           {10, 70, 300, 50, {7, 8, 9}, 20, "level", "1"}};
    extended.actions = {{SwfAction::Kind::kLoadVariablesNum, "farm.txt", 0}};
    const std::string before = SwfMovie(plain);
    const std::string after = SwfMovie(extended);
    const std::vector<Tag> tags = ReadTags(after);
    // The font, then an edit text and its placement for each field, are added after the
    // rectangles' tags and before the DoAction.
    ASSERT_EQ(Codes(tags), (std::vector<unsigned>{9, 2, 26, 2, 26, 48, 37, 26, 37, 26, 12, 1, 0}));
    // The same header but for the file length, the same tags up to the new ones.
    EXPECT_EQ(after.substr(0, 4), before.substr(0, 4));
    // The font tag's body is small enough for a 2-byte record header, so its record begins 2 bytes
    // before its body. Bytes from 8 up to there (after the file length, which is expected to
    // differ) must match.
    const std::size_t firstNew = tags[5].start - 2;
    EXPECT_EQ(after.substr(8, firstNew - 8), before.substr(8, firstNew - 8));
    // Both movies end with the same closing frame and end tags.
    EXPECT_EQ(after.substr(after.size() - 4), before.substr(before.size() - 4));
    // The fields take the characters after the font's (3) and the next depths.
    for (const std::size_t i : {7U, 9U}) {
        SwfReader place(after.substr(tags[i].start, tags[i].length));
        place.Byte();
        // Tags 7 and 9 are the placements. The rectangles used depths 1 and 2 and characters 1 and
        // 2, and the font used character 3, so the fields get depths 3 and 4 and characters 4 and
        // 5.
        EXPECT_EQ(place.U16(), (i - 1) / 2);  // depth 3, 4
        EXPECT_EQ(place.U16(), (i + 1) / 2);  // character 4, 5
    }
}

}  // namespace
}  // namespace heronfarm
