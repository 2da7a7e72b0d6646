#include <algorithm>

#include "boxes/html/animated_gif.h"
#include "boxes/html/gif_data.h"
#include "gui/font.h"
#include "gui/gif_reader.h"
#include "tests/support/collected_test.h"
#include "tests/support/errors.h"
#include "tests/support/fuzz.h"
#include "tests/support/scratch_folder.h"

namespace vorn {
namespace {

class Gif : public CollectedTest {
protected:
    static std::string fixture(const std::string& name) {
        std::ifstream file(VORN_SOURCE_DIR "/tests/gui/fixtures/" + name, std::ios::binary);
        return {std::istreambuf_iterator<char>(file), {}};
    }

    static FPixmap* picture_of(Image* image) { return image->bits.as<FPixmap*>(); }

    ScratchFolder folder;
};

// The same image data in sub-blocks of one byte.
std::string in_tiny_blocks(const std::string& gif) {
    std::size_t at = gif.find(',', 13 + 768) + 11;
    std::string result = gif.substr(0, at);
    for (; gif[at]; at += gif[at] + 1)
        for (char byte : gif.substr(at + 1, gif[at])) result += {1, byte};
    return result + gif.substr(at);
}

TEST_F(Gif, BothDecodersSeeTheSamePicture) {
    for (const std::string& bytes :
         {fixture("plain.gif"), fixture("interlaced.gif"), in_tiny_blocks(fixture("plain.gif"))}) {
        Text* file = folder.write("picture.gif", bytes);
        EXPECT_TRUE(std::ranges::equal(*picture_of(LoadGif(file))->pixels, *LoadGIFFile(file)->pixels));
    }
    FPixmap* see_through = picture_of(LoadGif(folder.write("clear.gif", fixture("transparent.gif"))));
    EXPECT_EQ(see_through->GetPixel(0, 0), nullptr);
    EXPECT_NE(see_through->GetPixel(1, 0), nullptr);
}

TEST_F(Gif, SeveralImagesMakeAnAnimation) {
    Text* file = folder.write("two.gif", fixture("two_frames.gif"));
    auto* animation = cast<AnimatedGif>(LoadGif(file));
    FColor* second = picture_of(LoadGif(file, "ImageNumber"_key = 2))->GetPixel(0, 0);
    EXPECT_NE(picture_of(animation)->GetPixel(0, 0), second);
    animation->animation_step();
    EXPECT_EQ(picture_of(animation)->GetPixel(0, 0), second);
    EXPECT_EQ(error_of([&] { LoadGif(file, "ImageNumber"_key = 3); }),
              "Runtime Error: Cannot read GIF file " + std::string(file->view()) +
                  " at byte position 9182: Too few images in GIF file 2");
}

TEST_F(Gif, DamagedFilesNeverFault) {
    std::mt19937 random(2);
    testing::internal::CaptureStdout();
    for (int round = 0; round < fuzz_rounds(40); ++round) {
        Text* file = folder.write("damaged.gif", damaged(fixture("two_frames.gif"), 830, random));
        init_gui();
        EXPECT_EQ(fault_in(closure([=] { LoadGif(file); })), "") << round;
    }
    testing::internal::GetCapturedStdout();
}

}  // namespace
}  // namespace vorn
