#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

#include "localservice/Pages.h"
#include "localservice/SwfMovie.h"

namespace heronfarm {
namespace {

std::vector<int> Bytes(const std::string& text) {
    return {reinterpret_cast<const unsigned char*>(text.data()),
            reinterpret_cast<const unsigned char*>(text.data()) + text.size()};
}

// Reads SWF's fields back, independently of the writer.
class SwfReader {
  public:
    explicit SwfReader(std::string bytes) : bytes_(std::move(bytes)) {}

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
        if (count > 0 && (raw >> (count - 1)) != 0) {
            return static_cast<std::int32_t>(raw) - (std::int32_t{1} << count);
        }
        return static_cast<std::int32_t>(raw);
    }
    void Align() { bit_ = (bit_ + 7) / 8 * 8; }
    unsigned Byte() {
        Align();
        return Bits(8);
    }
    unsigned U16() {
        const unsigned low = Byte();
        return low | (Byte() << 8);
    }
    std::uint32_t U32() {
        const std::uint32_t low = U16();
        return low | (static_cast<std::uint32_t>(U16()) << 16);
    }
    std::vector<int> Rect() {
        Align();
        const int bits = static_cast<int>(Bits(5));
        std::vector<int> values(4);
        for (int& value : values) value = SignedBits(bits);
        Align();
        return values;
    }
    std::size_t Position() const { return bit_ / 8; }
    void Skip(std::size_t bytes) { bit_ += bytes * 8; }

  private:
    std::string bytes_;
    std::size_t bit_ = 0;
};

struct Tag {
    unsigned code;
    std::size_t start;
    std::size_t length;
};

TEST(SwfMovie, AnEmptyMovieIsTheHeaderABackgroundAndOneFrame) {
    SwfMovieModel model;
    model.width = 1;
    model.height = 1;
    model.framesPerSecond = 12;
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
    EXPECT_EQ(reader.Rect(), (std::vector<int>{0, 760 * 20, 0, 560 * 20}));
    EXPECT_EQ(reader.U16(), 12U << 8);
    EXPECT_EQ(reader.U16(), 1U);

    std::vector<Tag> tags;
    while (reader.Position() < movie.size()) {
        const unsigned header = reader.U16();
        std::size_t length = header & 0x3F;
        if (length == 0x3F) length = reader.U32();
        tags.push_back({header >> 6, reader.Position(), length});
        reader.Skip(length);
    }
    ASSERT_EQ(reader.Position(), movie.size());
    std::vector<unsigned> codes(tags.size());
    std::transform(tags.begin(), tags.end(), codes.begin(), [](const Tag& t) { return t.code; });
    EXPECT_EQ(codes, (std::vector<unsigned>{9, 2, 26, 2, 26, 1, 0}));

    for (std::size_t i = 0; i < model.rectangles.size(); ++i) {
        const SwfRectangle& r = model.rectangles[i];
        SCOPED_TRACE(i);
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
            const int bits = static_cast<int>(shape.Bits(4)) + 2;
            ASSERT_EQ(shape.Bits(1), 0U);  // along an axis
            const bool vertical = shape.Bits(1) == 1;
            (vertical ? penY : penX) += shape.SignedBits(bits);
            corners.push_back({penX, penY});
        }
        EXPECT_EQ(corners,
                  (std::vector<std::vector<int>>{{x + w, y}, {x + w, y + h}, {x, y + h}, {x, y}}));
        EXPECT_EQ(shape.Bits(6), 0U);

        SwfReader place(movie.substr(tags[2 + 2 * i].start, tags[2 + 2 * i].length));
        EXPECT_EQ(place.Byte(), 0x06U);  // a character with a matrix
        EXPECT_EQ(place.U16(), i + 1);   // depth
        EXPECT_EQ(place.U16(), i + 1);   // character
        EXPECT_EQ(place.Byte(), 0U);     // identity
    }
    EXPECT_EQ(movie.substr(tags[0].start, 3), "\x10\x20\x30");
}

TEST(SwfMovie, TheFarmsAreDifferentMovies) {
    const std::string friends = FarmMovie(FarmScene::kFriends);
    const std::string school = FarmMovie(FarmScene::kSchool);
    const std::string old = FarmMovie(FarmScene::kOldSchool);
    for (const std::string* movie : {&friends, &school, &old})
        EXPECT_EQ(movie->substr(0, 3), "FWS");
    EXPECT_NE(friends, school);
    EXPECT_NE(school, old);
}

}  // namespace
}  // namespace heronfarm
