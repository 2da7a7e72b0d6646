
#include <fstream>

#include "gui/color.h"
#include "gui/font.h"
#include "gui/gif_reader.h"
#include "host/primitives.h"
#include "kernel/string_buffer.h"
#include "tests/support/collected_test.h"
#include "tests/support/errors.h"
#include "tests/support/fuzz.h"

namespace vorn {
namespace {

using Images = CollectedTest;

std::string fixture(const std::string& name) {
    std::ifstream file(VORN_SOURCE_DIR "/tests/gui/fixtures/" + name, std::ios::binary);
    return {std::istreambuf_iterator<char>(file), {}};
}

InputPort* port_on(std::string_view bytes) {
    StringBuffer* buffer = get_string_buffer();
    buffer->append(bytes);
    return buffer;
}

FPixmap* from_gif(std::string_view bytes) { return LoadGIF(port_on(bytes), 0); }

FPixmap* from_ppm(std::string_view bytes) {
    auto* pixmap = make<FPixmap>();
    pixmap->LoadPPMFile(port_on(bytes));
    return pixmap;
}

// How many pixels, from the first, are those of the picture that all the fixtures show. Where n is 0, one of
// them has no pixel, for the page to show through.
int matching_pixels(FPixmap* image, bool is_see_through = false) {
    for (int i = 0; i < image->pixels->length; ++i) {
        const int x = i % 100, y = i / 100, n = (x * x * 7 + y * 13 + x * y * y) % 200;
        FColor* color = image->pixels->at(i);
        if (is_see_through && n == 0) {
            if (color) return i;
            continue;
        }
        if (!color || color->pixel != (n | (255 - n) << 8 | n * 5 % 256 << 16)) return i;
    }
    return image->pixels->length;
}

// The same file, with its colours moved from the global table to a local one behind a tiny global table.
std::string with_local_table(std::string gif) {
    const std::string table = gif.substr(13, 768);
    gif.replace(13, 768, 6, '\0');
    gif[10] = '\x80';
    const std::size_t flags = gif.find(',', 19) + 9;
    gif[flags] = '\x87';
    return gif.insert(flags + 1, table);
}

TEST_F(Images, GifsFromAnotherEncoderDecode) {
    for (const std::string& gif : {fixture("plain.gif"), fixture("interlaced.gif"), fixture("two_frames.gif"),
                                   with_local_table(fixture("plain.gif"))}) {
        FPixmap* image = from_gif(gif);
        ASSERT_TRUE(image);
        EXPECT_EQ(matching_pixels(image), 6100);
    }
    EXPECT_EQ(matching_pixels(from_gif(fixture("transparent.gif")), true), 6100);
}

TEST_F(Images, ATruncatedGifKeepsWhatWasThere) {
    FPixmap* image = from_gif(fixture("plain.gif").substr(0, 3000));
    const int decoded = matching_pixels(image);
    EXPECT_GT(decoded, 1000);
    EXPECT_EQ(image->pixels->at(decoded), nullptr);
    EXPECT_EQ(GIF2FPixmap("GIF89a"_text, 2, 6), nullptr);
    EXPECT_STREQ(why_gif_failed(), "GIF data read failed");
}

TEST_F(Images, PpmLoadsWholeOrNotAtAll) {
    FPixmap* text = from_ppm("P3 # two\n2 1 255 255 0 0 0 0 255");
    EXPECT_EQ(text->GetPixel(0, 0), FAllocColor(65535, 0, 0));
    EXPECT_EQ(text->GetPixel(1, 0), FAllocColor(0, 0, 65535));
    EXPECT_EQ(from_ppm("P6 1 1 255\n\12\24\36")->GetPixel(0, 0), FAllocColor(2570, 5140, 7710));
    for (const char* bad : {"P3 1 1 0 0 0 0", "P6 2 1 255\nabc", "P3 99999 99999 255", "P5 1 1 255\na"})
        EXPECT_EQ(from_ppm(bad)->width, 0) << bad;
}

TEST_F(Images, ASizeThatOutgrowsItsPixelsIsRefused) {
    auto* pixmap = make<FPixmap>("width"_key = 2, "height"_key = 2);
    pixmap->height = 3;
    EXPECT_EQ(error_of([&] { pixmap->make_host_bitmap(); }),
              "Runtime Error: Array index out of bounds in make-host-bitmap");
}

TEST_F(Images, DamagedFilesNeverFault) {
    const std::string seeds[] = {fixture("interlaced.gif"), fixture("two_frames.gif"),
                                 "P3 2 2 9 1 2 3 4 5 6 7 8 9 1 2 3", "P6 2 1 255\nabcdef"};
    std::mt19937 random(1);
    testing::internal::CaptureStderr();
    for (int round = 0; round < fuzz_rounds(200); ++round) {
        const std::string bytes = damaged(seeds[round % 4], 830, random);
        init_gui();
        EXPECT_EQ(fault_in(closure([&] { round % 4 < 2 ? from_gif(bytes) : from_ppm(bytes); })), "") << round;
    }
    testing::internal::GetCapturedStderr();
}

}  // namespace
}  // namespace vorn
