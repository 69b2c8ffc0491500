/*
 * Writes PNG files into a temporary directory and loads them back, to pin down which faults are
 * found at which stage. LoadImageFile checks the file and returns an image with its size but no
 * pixels, or null with the reason in why. Realise decodes the pixels later, when there is no
 * caller left to refuse, so a failure there goes to the log and leaves a transparent picture. The
 * fixture captures the log so that both silence and messages can be checked.
 */
#include "platform/ui/image_file.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "platform/app/screenshot.h"
#include "platform/core/log.h"

namespace dd {
namespace {

namespace fs = std::filesystem;

struct ImageFileTest : testing::Test {
    // The process id keeps test processes running side by side out of each other's files.
    fs::path dir = fs::temp_directory_path() / ("dd-image-file-" + std::to_string(getpid()));
    std::vector<std::string> lines;

    void SetUp() override {
        fs::create_directories(dir);
        // The sink holds a pointer to this fixture, so TearDown has to remove it before the
        // fixture is destroyed.
        log::SetSink([this](log::Level, std::string_view text) { lines.emplace_back(text); });
    }
    void TearDown() override {
        log::SetSink(nullptr);
        fs::remove_all(dir);
    }

    // Width and height differ and the pixels vary along both axes, so swapped or shifted rows
    // would show. Alpha runs 255, 205, 155 across a row, so losing it would show as well.
    static Image Sample() {
        Image image = Image::Filled(3, 2, Rgba8(0));
        for (int y = 0; y < 2; ++y)
            for (int x = 0; x < 3; ++x) image.Set(x, y, Rgba8(40 * x, 100 * y, 7, 255 - 50 * x));
        return image;
    }

    std::vector<char> Bytes(const fs::path& file) {
        std::ifstream in(file, std::ios::binary);
        return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    }
    fs::path Write(const std::string& name, const std::vector<char>& bytes) {
        fs::path file = dir / name;
        // The stream is a temporary: it is closed at the end of this statement, so the file is
        // complete before its path is returned.
        std::ofstream(file, std::ios::binary).write(bytes.data(), std::streamsize(bytes.size()));
        return file;
    }
};

TEST_F(ImageFileTest, APngIsCheckedWhenLoadedAndDecodedWhenFirstDrawn) {
    const Image sample = Sample();
    ASSERT_TRUE(WritePng(sample, (dir / "sample.png").string()));
    std::string why;
    auto image = LoadImageFile(dir / "sample.png", why);
    ASSERT_NE(image, nullptr) << why;
    EXPECT_EQ(image->width, 3);
    EXPECT_EQ(image->height, 2);
    EXPECT_TRUE(image->pixels.empty());  // nothing decoded yet
    image->Realise();
    EXPECT_EQ(image->pixels, sample.pixels);
    EXPECT_TRUE(lines.empty());
}

TEST_F(ImageFileTest, ADamagedOrMissingFileIsRefusedNamingTheFileAndWhy) {
    ASSERT_TRUE(WritePng(Sample(), (dir / "sample.png").string()));
    const std::vector<char> good = Bytes(dir / "sample.png");
    std::vector<char> flipped = good;
    // One changed bit keeps the length as it was, so this damage must be found in the contents and
    // not by running out of bytes.
    flipped[good.size() / 2] ^= 0x20;
    struct Case {
        fs::path file;
        std::string reason;
    };
    for (const Case& c : {
             // Keeps the first half of the bytes only.
             Case{Write("cut.png", {good.begin(), good.begin() + std::ptrdiff_t(good.size() / 2)}),
                  "not a readable PNG (the file is cut short)"},
             Case{Write("flipped.png", flipped), "not a readable PNG (chunk "},
             Case{Write("text.png", {'h', 'e', 'l', 'l', 'o'}), ": "},
             Case{dir / "missing.png", "cannot open the file"},
         }) {
        std::string why;
        EXPECT_EQ(LoadImageFile(c.file, why), nullptr) << c.file;
        // A find from the end limited to position 0 tests the start of the text: the message must
        // begin with the file's path.
        EXPECT_EQ(why.rfind(c.file.string() + ": ", 0), 0u) << why;
        EXPECT_NE(why.find(c.reason), std::string::npos) << why;
    }
}

TEST_F(ImageFileTest, APngThatPassesTheCheckButDoesNotDecodeIsDrawnTransparent) {
    // 2 x 1 pixels, sound chunks and checksums, but its image data is not compressed data.
    const std::vector<char> bytes = {
        '\x89', 'P', 'N', 'G', '\r', '\n',   '\x1a', '\n',   0,      0,      0,   13,
        'I',    'H', 'D', 'R', 0,    0,      0,      2,      0,      0,      0,   1,
        8,      6,   0,   0,   0,    '\xf4', '\x22', '\x7f', '\x8a', 0,      0,   0,
        13,     'I', 'D', 'A', 'T',  'n',    'o',    't',    ' ',    'z',    'l', 'i',
        'b',    ' ', 'd', 'a', 't',  'a',    '\x19', '\x2f', '\x11', '\x6f', 0,   0,
        0,      0,   'I', 'E', 'N',  'D',    '\xae', '\x42', '\x60', '\x82'};
    const fs::path file = Write("undecodable.png", bytes);
    std::string why;
    auto image = LoadImageFile(file, why);
    // The image data is not decompressed by the check, so this file is accepted and its fault only
    // comes out in Realise.
    ASSERT_NE(image, nullptr) << why;
    image->Realise();
    // Two pixels of four bytes, all zero: the buffer has its full size even though nothing could
    // be decoded.
    EXPECT_EQ(image->pixels, std::vector<std::uint8_t>(2 * 1 * 4, 0));
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_NE(lines[0].find("IMAGE: " + file.string() + ": cannot decode the picture"),
              std::string::npos)
        << lines[0];
}

}  // namespace
}  // namespace dd
